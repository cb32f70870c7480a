// The language server under vscode-languageserver-protocol, the library VS
// Code's own client is built on: a main file and a file it includes are
// opened, the included file changes without being saved, and new
// diagnostics come for both. Run by ctest (ServerClients.Node) with the
// binary's path in ORVEXASM.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  createProtocolConnection, StreamMessageReader, StreamMessageWriter,
  InitializeRequest, InitializedNotification, ShutdownRequest, ExitNotification,
  DidOpenTextDocumentNotification, DidChangeTextDocumentNotification,
  PublishDiagnosticsNotification,
} from 'vscode-languageserver-protocol/node.js';

const binary = process.env.ORVEXASM;
assert.ok(binary, 'ORVEXASM names the binary');

function start() {
  const child = spawn(binary, ['--lsp'], { stdio: ['pipe', 'pipe', 'pipe'] });
  const connection = createProtocolConnection(
    new StreamMessageReader(child.stdout), new StreamMessageWriter(child.stdin));
  const published = new Map();
  const waiters = [];
  connection.listen();
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const counts = new Map();
  connection.onNotification(PublishDiagnosticsNotification.type, (params) => {
    published.set(params.uri, params.diagnostics);
    counts.set(params.uri, (counts.get(params.uri) ?? 0) + 1);
    for (const waiter of waiters.splice(0)) waiter();
  });
  // Resolves once each of `uris` has been published `times` times since the call.
  function next(uris, times = 1) {
    const from = new Map(uris.map((uri) => [uri, counts.get(uri) ?? 0]));
    return new Promise((resolve) => {
      const check = () => {
        if (uris.every((uri) => (counts.get(uri) ?? 0) - from.get(uri) >= times)) resolve(); else waiters.push(check);
      };
      waiters.push(check);
    });
  }
  return { child, connection, published, next, exited };
}

test('an unsaved change of an included file reaches both files', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'orvexasm-lsp-'));
  try {
    const mainPath = join(dir, 'main.asm');
    const incPath = join(dir, 'inc.asm');
    writeFileSync(mainPath, '.EXTENDED\n.INCLUDE "inc.asm"\n\tLDL R1, 5\n\tJMP done\n');
    writeFileSync(incPath, 'done: NOP\n');
    const main = pathToFileURL(mainPath).href;
    const inc = pathToFileURL(incPath).href;
    const server = start();
    const init = await server.connection.sendRequest(InitializeRequest.type, {
      processId: process.pid, rootUri: null, initializationOptions: { arguments: [] },
      capabilities: { textDocument: { publishDiagnostics: { relatedInformation: true } } },
    });
    assert.equal(init.capabilities.positionEncoding, 'utf-16');
    server.connection.sendNotification(InitializedNotification.type, {});

    // Each open is a run of the main file: two publications of each file.
    let both = server.next([main, inc], 2);
    server.connection.sendNotification(DidOpenTextDocumentNotification.type, {
      textDocument: { uri: main, languageId: 'orvexasm', version: 1, text: readFileSync(mainPath, 'utf8') } });
    server.connection.sendNotification(DidOpenTextDocumentNotification.type, {
      textDocument: { uri: inc, languageId: 'orvexasm', version: 1, text: readFileSync(incPath, 'utf8') } });
    await both;
    assert.deepEqual(server.published.get(main), []);
    assert.deepEqual(server.published.get(inc), []);

    // The label goes, and a fault comes, in the editor only.
    both = server.next([main, inc]);
    server.connection.sendNotification(DidChangeTextDocumentNotification.type, {
      textDocument: { uri: inc, version: 2 }, contentChanges: [{ text: 'gone: NOP\n\tLDL R1, 300\n' }] });
    await both;
    const incDiagnostics = server.published.get(inc);
    assert.equal(incDiagnostics.length, 1, JSON.stringify(incDiagnostics));
    assert.equal(incDiagnostics[0].range.start.line, 1);
    assert.equal(incDiagnostics[0].severity, 1);
    assert.equal(incDiagnostics[0].source, 'orvexasm');
    const mainDiagnostics = server.published.get(main);
    assert.equal(mainDiagnostics.length, 1, JSON.stringify(mainDiagnostics));
    assert.equal(mainDiagnostics[0].range.start.line, 3);
    assert.match(mainDiagnostics[0].message, /done/);
    assert.equal(readFileSync(incPath, 'utf8'), 'done: NOP\n', 'nothing is saved');

    // An edit of a range puts the label back: both files clear.
    both = server.next([main, inc]);
    server.connection.sendNotification(DidChangeTextDocumentNotification.type, {
      textDocument: { uri: inc, version: 3 },
      contentChanges: [
        { range: { start: { line: 0, character: 0 }, end: { line: 0, character: 4 } }, text: 'done' },
        { range: { start: { line: 1, character: 9 }, end: { line: 1, character: 12 } }, text: '30' },
      ] });
    await both;
    assert.deepEqual(server.published.get(inc), []);
    assert.deepEqual(server.published.get(main), []);

    await server.connection.sendRequest(ShutdownRequest.type);
    server.connection.sendNotification(ExitNotification.type);
    assert.equal(await server.exited, 0);
    server.connection.dispose();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('an unknown request gets MethodNotFound and the session goes on', async () => {
  const server = start();
  await server.connection.sendRequest(InitializeRequest.type, { processId: null, rootUri: null, capabilities: {} });
  await assert.rejects(server.connection.sendRequest('orvexasm/unknown', {}), (error) => error.code === -32601);
  await server.connection.sendRequest(ShutdownRequest.type);
  server.connection.sendNotification(ExitNotification.type);
  assert.equal(await server.exited, 0);
  server.connection.dispose();
});
