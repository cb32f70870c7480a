// The WebAssembly module against the native program: the same command line
// on the same files must give the same exit status, the same bytes on
// standard output and standard error, and the same files, byte for byte.
// The module is driven through the functions the page calls (assemble,
// disassemble, runCommandLine); the native program runs in a temporary
// folder holding the same files.
//
// Sources: every example, every source among the tests and the fuzz corpus,
// a few hundred made by the model's generator; memory files: those the
// sources give and the readers' fuzz corpus.
//
//   ORVEXASM_MODULE=orvexasm.js ORVEXASM_NATIVE=orvexasm ORVEXASM_SOURCE_DIR=. \
//     node --test web/tests/same_as_native.test.mjs
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import zlib from 'node:zlib';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const GENERATED_SOURCES = 300;
const GENERATOR_SEED = 20261224;
const ALL_FORMATS = ['ucf', 'orx', 'xdc', 'mem', 'coe', 'mif', 'verilog', 'vhdl'];

const sourceDir = process.env.ORVEXASM_SOURCE_DIR && path.resolve(process.env.ORVEXASM_SOURCE_DIR);
const native = process.env.ORVEXASM_NATIVE && path.resolve(process.env.ORVEXASM_NATIVE);
const modulePath = process.env.ORVEXASM_MODULE;
for (const [name, value] of [['ORVEXASM_SOURCE_DIR', sourceDir], ['ORVEXASM_NATIVE', native],
                             ['ORVEXASM_MODULE', modulePath]]) {
  if (!value || !fs.existsSync(value)) {
    throw new Error(`${name} must name an existing file or folder (it is "${value || ''}"); ` +
                    'the native program is built by the default preset');
  }
}

let orvexasm;
let nativeHasExtended = false;
before(async () => {
  orvexasm = await createRequire(import.meta.url)(path.resolve(modulePath))();
  nativeHasExtended = runNative(['--help'], {}).stdout.includes('--extended');
});

function filesIn(folder) {
  const files = {};
  for (const name of fs.readdirSync(folder).sort()) {
    const file = path.join(folder, name);
    if (fs.statSync(file).isFile()) files[name] = fs.readFileSync(file);
  }
  return files;
}

function runNative(args, inputs) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvexasm-web-'));
  try {
    for (const [name, bytes] of Object.entries(inputs)) fs.writeFileSync(path.join(folder, name), bytes);
    const done = spawnSync(native, args, { cwd: folder, input: '', maxBuffer: 1 << 26 });
    if (done.error) throw done.error;
    return { status: done.status, stdout: done.stdout, stderr: done.stderr, files: filesIn(folder) };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Bytes shown as Latin-1 text, so that a difference reads as a diff of lines.
function shown(bytes) {
  return Buffer.from(bytes).toString('latin1');
}

function assertSameRun(ours, theirs, what) {
  assert.equal(ours.status, theirs.status, `${what}: exit status`);
  assert.equal(shown(ours.stderr), shown(theirs.stderr), `${what}: standard error`);
  assert.equal(shown(ours.stdout), shown(theirs.stdout), `${what}: standard output`);
  assert.deepEqual(Object.keys(ours.files).sort(), Object.keys(theirs.files).sort(), `${what}: files`);
  for (const name of Object.keys(theirs.files)) {
    assert.equal(shown(ours.files[name]), shown(theirs.files[name]), `${what}: ${name}`);
  }
}

// An assembly request through the page's own function, and the native
// program on the command line that the request stands for.
function assertSameAssembly(request) {
  const args = orvexasm.assemblyArguments(request);
  const theirs = runNative(args, { [request.name]: request.source });
  const ours = orvexasm.assemble(request);
  const what = `orvexasm ${args.join(' ')}`;
  assert.equal(ours.status, theirs.status, `${what}: exit status`);
  assert.equal(shown(ours.diagnostics), shown(theirs.stderr), `${what}: diagnostics`);
  const stem = request.name.replace(/\.asm$/, '');
  const listing = theirs.files[`${stem}.txt`];
  assert.equal(ours.listing === null ? null : shown(ours.listing),
               listing === undefined ? null : shown(listing), `${what}: listing`);
  const memoryNames = Object.keys(theirs.files).filter((name) => name !== request.name &&
                                                                 name !== `${stem}.txt`);
  assert.deepEqual(ours.memoryFiles.map((file) => file.name).sort(), memoryNames.sort(),
                   `${what}: program-memory files`);
  for (const file of ours.memoryFiles) {
    assert.equal(shown(file.bytes), shown(theirs.files[file.name]), `${what}: ${file.name}`);
  }
  return ours;
}

function assertSameDisassembly(name, bytes, instance) {
  const theirs = runNative(['-d', ...(instance ? [`--instance=${instance}`] : []), '--', name],
                           { [name]: bytes });
  const ours = orvexasm.disassemble({ name, bytes, instance });
  const what = `orvexasm -d ${name}`;
  assert.equal(ours.status, theirs.status, `${what}: exit status`);
  assert.equal(shown(ours.diagnostics), shown(theirs.stderr), `${what}: diagnostics`);
  assert.equal(shown(ours.source), shown(theirs.stdout), `${what}: source text`);
}

function sourcesUnder(folder, keep) {
  if (!fs.existsSync(folder)) return [];
  return fs.readdirSync(folder, { recursive: true })
    .map((name) => path.join(folder, name))
    .filter((file) => fs.statSync(file).isFile() && keep(file))
    .sort();
}

// The option sets every named source is assembled with: what the page
// offers (formats, instance, module, warnings, the language).
function requestsFor(name, source) {
  const requests = [
    { name, source, formats: ['auto'] },
    { name, source, formats: ALL_FORMATS, instance: 'top/core/pgm', module: 'boot_rom' },
    { name, source, formats: ['auto', 'mem'], warnings: 'off' },
    { name, source, formats: ['auto'], warnings: 'error' },
  ];
  if (nativeHasExtended) {
    requests.push({ name, source, formats: ALL_FORMATS, extended: true });
  }
  return requests;
}

const examples = sourcesUnder(path.join(sourceDir, 'examples'), (file) => file.endsWith('.asm'));
const testSources = [
  ...sourcesUnder(path.join(sourceDir, 'tests'), (file) => file.endsWith('.asm')),
  ...sourcesUnder(path.join(sourceDir, 'fuzz', 'corpus'), () => true),
];
const readerInputs = sourcesUnder(path.join(sourceDir, 'fuzz', 'corpus_readers'), () => true);

test('every example, in every option set the page offers, and its files read back', async (t) => {
  assert.ok(examples.length > 0, 'no examples found');
  for (const file of examples) {
    await t.test(path.basename(file), () => {
      const name = path.basename(file);
      const source = fs.readFileSync(file);
      for (const request of requestsFor(name, source)) {
        const result = assertSameAssembly(request);
        for (const memory of result.memoryFiles) {
          assertSameDisassembly(memory.name, memory.bytes);
          assertSameDisassembly(memory.name, memory.bytes, request.instance);
        }
      }
    });
  }
});

test('every source of the tests and the fuzz corpus', async (t) => {
  assert.ok(testSources.length > 0, 'no test sources found');
  for (const file of testSources) {
    await t.test(path.relative(sourceDir, file), () => {
      const source = fs.readFileSync(file);
      for (const request of requestsFor('case.asm', source)) assertSameAssembly(request);
    });
  }
});

test(`${GENERATED_SOURCES} sources of the model's generator`, async (t) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvexasm-generated-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  const python = process.env.PYTHON || 'python3';
  const made = spawnSync(python, [path.join(sourceDir, 'tools', 'model', 'generate.py'), folder,
                                  String(GENERATED_SOURCES), String(GENERATOR_SEED)]);
  assert.equal(made.status, 0, `the generator failed: ${made.stderr}`);
  const warnings = ['on', 'off', 'error'];
  const files = fs.readdirSync(folder).sort();
  assert.equal(files.length, GENERATED_SOURCES);
  for (const [index, name] of files.entries()) {
    await t.test(name, () => {
      const source = fs.readFileSync(path.join(folder, name));
      // Every other one in the extended language, where the command line has it.
      const result = assertSameAssembly({ name, source, formats: ['auto', ...ALL_FORMATS],
                                          warnings: warnings[index % warnings.length],
                                          extended: nativeHasExtended && index % 2 === 1 });
      // A few of the files they give, read back.
      if (index % 10 === 0) {
        for (const memory of result.memoryFiles) assertSameDisassembly(memory.name, memory.bytes);
      }
    });
  }
});

test('every input of the readers\' fuzz corpus, read back', async (t) => {
  assert.ok(readerInputs.length > 0, 'no reader inputs found');
  await t.test('all of them', () => {
    for (const file of readerInputs) {
      assertSameDisassembly(path.basename(file), fs.readFileSync(file));
    }
  });
});

// Many command lines run in one module, as in one page: nothing of one run
// may reach the next. getopt keeps its place in bundled options (-wf) across
// calls unless it is restarted the way its C library wants.
test('one module, many command lines', async (t) => {
  const source = fs.readFileSync(path.join(sourceDir, 'examples', 'multiply.asm'));
  const cases = [
    ['-wfxdc', '--', 'p.asm'],
    ['-wfxdc', '--', 'p.asm'],
    ['-Werror', '-f', 'coe,mif', '--module=second', 'p.asm'],
    ['-f', 'nonsense', 'p.asm'],
    ['--instance=', 'p.asm'],
    ['--module=entity', 'p.asm'],
    ['--frobnicate', 'p.asm'],
    ['-f'],
    ['-d', '-f', 'ucf', 'p.asm'],
    ['p.asm', 'missing.asm'],
    ['--', '-dash.asm'],
    ['--help'],
    ['--version'],
    ['-wfxdc', '-o', 'out', 'p.asm'],
    ['-v', 'control.asm'],
  ];
  // Echoed and quoted as they are: no stream of the page is a terminal.
  const control = 'start:\x01 LDL R1, 5\x00\n\tFOO\x07 R1\n\x1b[2J\n';
  for (const args of cases) {
    await t.test(args.join(' '), () => {
      const inputs = { 'p.asm': source, '-dash.asm': source, 'control.asm': control };
      assertSameRun(orvexasm.runCommandLine(args, inputs), runNative(args, inputs), args.join(' '));
    });
  }
});

test('a file the user names never leaves the run folder', () => {
  const source = fs.readFileSync(path.join(sourceDir, 'examples', 'multiply.asm'));
  const result = orvexasm.assemble({ name: '../../etc/evil.asm', source, formats: ['auto'] });
  assert.equal(result.status, 0);
  assert.ok(result.listing !== null);
  assert.deepEqual(result.memoryFiles.map((file) => file.name), ['evil.ucf']);
  const read = orvexasm.disassemble({ name: '/run-stdout', bytes: result.memoryFiles[0].bytes });
  assert.equal(read.status, 0, new TextDecoder().decode(read.diagnostics));
});

// The module travels inside the page: at most this much, compressed as a
// server or an archive sends it.
const MODULE_BUDGET_BYTES = 150 * 1024;

test('the module within its size budget', (t) => {
  const script = fs.readFileSync(modulePath, 'latin1');
  const inlined = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(script);
  assert.ok(inlined, 'the module holds no inlined WebAssembly');
  const wasm = Buffer.from(inlined[1], 'base64');
  const compressed = zlib.gzipSync(wasm, { level: 9 }).length;
  const scriptCompressed = zlib.gzipSync(script, { level: 9 }).length;
  t.diagnostic(`WebAssembly ${(wasm.length / 1024).toFixed(1)} KB, ${(compressed / 1024).toFixed(1)} KB ` +
               `compressed; the module's script with it ${(scriptCompressed / 1024).toFixed(1)} KB compressed`);
  assert.ok(compressed <= MODULE_BUDGET_BYTES, `${compressed} bytes compressed`);
});
