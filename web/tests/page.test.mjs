// The page in Chromium, headless, driven by puppeteer-core against the
// system's browser (the first chromium on PATH; none is downloaded): loaded
// from file://, it assembles the default example as the native program
// does, its downloads are the native program's files, a diagnostic puts the
// cursor where it points, a program-memory file reads back, and nothing
// leaves the page. The test also takes the README's screenshot and measures
// the time to the first result.
//
//   ORVEXASM_PAGE=orvexasm.html ORVEXASM_NATIVE=orvexasm ORVEXASM_SOURCE_DIR=. \
//     [ORVEXASM_SCREENSHOT=docs/playground.png] node --test web/tests/page.test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const VIEWPORT = { width: 1280, height: 860 };
const DOWNLOAD_WAIT_MS = 10000;

const pagePath = process.env.ORVEXASM_PAGE && path.resolve(process.env.ORVEXASM_PAGE);
const native = process.env.ORVEXASM_NATIVE && path.resolve(process.env.ORVEXASM_NATIVE);
const sourceDir = process.env.ORVEXASM_SOURCE_DIR && path.resolve(process.env.ORVEXASM_SOURCE_DIR);
const screenshot = process.env.ORVEXASM_SCREENSHOT ||
  (pagePath && path.join(path.dirname(pagePath), 'playground.png'));
for (const [name, value] of [['ORVEXASM_PAGE', pagePath], ['ORVEXASM_NATIVE', native],
                             ['ORVEXASM_SOURCE_DIR', sourceDir]]) {
  if (!value || !fs.existsSync(value)) {
    throw new Error(`${name} must name an existing file or folder (it is "${value || ''}")`);
  }
}

// What the test needs besides the page: Chromium and puppeteer-core. In CI a
// missing one fails the test; elsewhere the test says what is missing and
// skips.
function findOnPath(names) {
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}
const chromium = findOnPath(['chromium', 'chromium-browser']);
let puppeteer = null;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  puppeteer = null;
}
const missing = [!chromium && 'chromium on PATH (Debian: chromium)',
                 !puppeteer && 'puppeteer-core (npm ci in web/tests)'].filter(Boolean);
if (missing.length > 0 && process.env.CI === 'true') {
  throw new Error(`missing: ${missing.join(', ')}`);
}
const skip = missing.length > 0 ? `missing: ${missing.join(', ')}` : false;

function runNative(args, inputs) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvexasm-page-'));
  try {
    for (const [name, bytes] of Object.entries(inputs)) fs.writeFileSync(path.join(folder, name), bytes);
    const started = process.hrtime.bigint();
    const done = spawnSync(native, args, { cwd: folder, input: '', maxBuffer: 1 << 26 });
    const milliseconds = Number(process.hrtime.bigint() - started) / 1e6;
    if (done.error) throw done.error;
    const files = {};
    for (const name of fs.readdirSync(folder)) files[name] = fs.readFileSync(path.join(folder, name));
    return { status: done.status, stdout: done.stdout, stderr: done.stderr, files, milliseconds };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// What a <pre> shows of a file: its text with LF line ends.
function shownText(bytes) {
  return Buffer.from(bytes).toString('utf8').replace(/\r\n/g, '\n');
}

const multiply = fs.readFileSync(path.join(sourceDir || '.', 'examples', 'multiply.asm'));
let browser;
let page;
let downloads;
const requests = [];
const problems = [];

async function waitForDownload(name) {
  const file = path.join(downloads, name);
  const until = Date.now() + DOWNLOAD_WAIT_MS;
  while (Date.now() < until) {
    if (fs.existsSync(file)) return fs.readFileSync(file);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no download of ${name}`);
}

async function load() {
  await page.goto(pathToFileURL(pagePath).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.firstResultMs !== undefined);
}

before(async () => {
  if (skip) return;
  downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'orvexasm-downloads-'));
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  page.on('request', (request) => {
    const url = request.url();
    if (url !== pathToFileURL(pagePath).href && !/^(data|blob):/.test(url)) requests.push(url);
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') problems.push(message.text());
  });
  await load();
});

after(async () => {
  if (browser) await browser.close();
  if (downloads) fs.rmSync(downloads, { recursive: true, force: true });
});

test('from file://, the default example as the native program assembles it', { skip }, async (t) => {
  const firstResult = await page.evaluate(() => Number(document.body.dataset.firstResultMs));
  t.diagnostic(`first result ${firstResult} ms after the page began to load`);

  const theirs = runNative(['-f', 'auto', '--', 'multiply.asm'], { 'multiply.asm': multiply });
  assert.equal(theirs.status, 0);
  assert.equal(await page.$eval('#source-name', (element) => element.textContent), 'multiply.asm');
  assert.equal(await page.$eval('#listing', (element) => element.textContent),
               shownText(theirs.files['multiply.txt']));
  assert.equal(await page.$$eval('#diagnostics li', (items) => items.length), 0);
  assert.match(await page.$eval('#version', (element) => element.textContent),
               /^\d+\.\d+\.\d+, WebAssembly$/);

  await page.click('#download-source');
  assert.equal(Buffer.compare(await waitForDownload('multiply.asm'), multiply), 0);
  await page.click('#download-listing');
  assert.equal(Buffer.compare(await waitForDownload('multiply.txt'), theirs.files['multiply.txt']), 0);
  await page.click('#tab-memory');
  assert.equal(await page.$eval('#memory', (element) => element.textContent),
               shownText(theirs.files['multiply.ucf']));
  await page.click('#download-memory');
  assert.equal(Buffer.compare(await waitForDownload('multiply.ucf'), theirs.files['multiply.ucf']), 0);
  await page.click('#tab-listing');
  await page.screenshot({ path: screenshot });
  t.diagnostic(`screenshot: ${screenshot}`);
});

test('another example and another format, from the menus', { skip }, async () => {
  const echo = fs.readFileSync(path.join(sourceDir, 'examples', 'echo.asm'));
  await page.select('#example', 'echo.asm');
  await page.select('#format', 'vhdl');
  const theirs = runNative(['-f', 'vhdl', '--', 'echo.asm'], { 'echo.asm': echo });
  assert.equal(await page.$eval('#listing', (element) => element.textContent),
               shownText(theirs.files['echo.txt']));
  await page.click('#tab-memory');
  assert.equal(await page.$eval('#memory-name', (element) => element.textContent), 'echo.vhd');
  assert.equal(await page.$eval('#memory', (element) => element.textContent),
               shownText(theirs.files['echo.vhd']));
  await page.click('#download-memory');
  assert.equal(Buffer.compare(await waitForDownload('echo.vhd'), theirs.files['echo.vhd']), 0);
  await page.select('#format', 'auto');
  await page.select('#example', 'multiply.asm');
  await page.click('#tab-listing');
});

test('typed errors: the native diagnostics, each a link to its line and column', { skip }, async () => {
  const text = 'start:  LDL R1, 5\n        LDL R2, 300\n        JMP nowhere\n        FOO R1\n';
  await page.click('#source');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type(text);
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');

  const theirs = runNative(['-f', 'auto', '--', 'multiply.asm'], { 'multiply.asm': text });
  assert.equal(theirs.status, 1);
  const expected = theirs.stderr.toString('utf8').split('\n').filter((line) => line !== '');
  const shown = await page.$$eval('#diagnostics li', (items) => items.map((item) => item.textContent));
  assert.deepEqual(shown, expected);

  const links = await page.$$('#diagnostics a');
  assert.ok(links.length > 0, 'no diagnostic is a link');
  const lines = text.split('\n');
  for (const [index, link] of links.entries()) {
    const [line, column] = await link.evaluate((element) =>
      [Number(element.dataset.line), Number(element.dataset.column)]);
    // By mouse, and by keyboard: a link takes the focus and Enter follows it.
    if (index % 2 === 0) {
      await link.click();
    } else {
      await link.focus();
      await page.keyboard.press('Enter');
    }
    const cursor = await page.evaluate(() => {
      const editor = document.getElementById('source');
      return { focused: document.activeElement === editor, at: editor.selectionStart,
               end: editor.selectionEnd };
    });
    let offset = column - 1;
    for (let i = 0; i < line - 1; ++i) offset += lines[i].length + 1;
    assert.deepEqual(cursor, { focused: true, at: offset, end: offset }, `line ${line}, column ${column}`);
  }
});

test('an example replaces the user\'s own text only when the user says so', { skip }, async () => {
  const typed = await page.$eval('#source', (element) => element.value);
  const asked = [];
  const answer = (accept) => page.once('dialog', async (dialog) => {
    asked.push(dialog.message());
    await (accept ? dialog.accept() : dialog.dismiss());
  });
  answer(false);
  await page.select('#example', 'echo.asm');
  assert.equal(await page.$eval('#source', (element) => element.value), typed);
  answer(true);
  await page.select('#example', 'echo.asm');
  assert.deepEqual(asked, ['Replace the text in the editor with echo.asm?',
                           'Replace the text in the editor with echo.asm?']);
  assert.equal(await page.$eval('#source', (element) => element.value),
               fs.readFileSync(path.join(sourceDir, 'examples', 'echo.asm'), 'utf8'));
  await page.select('#example', 'multiply.asm');
});

test('the extended language, when the command line has it', { skip }, async (t) => {
  if (!runNative(['--help'], {}).stdout.includes('--extended')) {
    assert.equal(await page.$eval('#language-control', (element) => element.hidden), true);
    t.skip('this command line has no --extended');
    return;
  }
  const text = "BUF_LEN EQU 0x41\n_top:   ldl r1, 'A'\n        LDL R2, BUF_LEN\n        jmp _top\n";
  await page.$eval('#source', (element, value) => {
    element.value = value;
    element.dispatchEvent(new Event('input'));
  }, text);
  await page.select('#language', 'extended');
  const theirs = runNative(['-f', 'auto', '--extended', '--', 'multiply.asm'], { 'multiply.asm': text });
  assert.equal(theirs.status, 0, theirs.stderr.toString());
  assert.equal(await page.$eval('#listing', (element) => element.textContent),
               shownText(theirs.files['multiply.txt']));
  await page.select('#language', 'base');
  const base = runNative(['-f', 'auto', '--', 'multiply.asm'], { 'multiply.asm': text });
  assert.notEqual(base.status, 0);
  assert.deepEqual(await page.$$eval('#diagnostics li', (items) => items.map((item) => item.textContent)),
                   base.stderr.toString('utf8').split('\n').filter((line) => line !== ''));
});

test('a program-memory file read back to source, as the native disassembler does', { skip }, async () => {
  const made = runNative(['-f', 'auto', '--', 'multiply.asm'], { 'multiply.asm': multiply });
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvexasm-upload-'));
  try {
    const file = path.join(folder, 'multiply.ucf');
    fs.writeFileSync(file, made.files['multiply.ucf']);
    const theirs = runNative(['-d', '--', 'multiply.ucf'], { 'multiply.ucf': made.files['multiply.ucf'] });
    assert.equal(theirs.status, 0);
    const input = await page.$('#upload');
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById('disassembly').textContent !== '');
    assert.equal(await page.$eval('#disassembly', (element) => element.textContent),
                 shownText(theirs.stdout));
    assert.equal(await page.$eval('#open-disassembly', (element) => element.disabled), false);

    // Dropped on the page: a MIF this time.
    const mif = runNative(['-f', 'mif', '--', 'multiply.asm'], { 'multiply.asm': multiply })
      .files['multiply.mif'];
    const readMif = runNative(['-d', '--', 'multiply.mif'], { 'multiply.mif': mif });
    await page.evaluate((text) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([text], 'multiply.mif'));
      document.getElementById('drop-zone').dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, mif.toString('latin1'));
    await page.waitForFunction(() => document.getElementById('disassembly-name').textContent ===
                               'multiply.mif');
    assert.equal(await page.$eval('#disassembly', (element) => element.textContent),
                 shownText(readMif.stdout));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  await page.click('#tab-listing');
});

test('only the editor\'s text is kept, and it is there after a reload', { skip }, async () => {
  const text = await page.$eval('#source', (element) => element.value);
  const kept = await page.evaluate(() => Object.keys(window.localStorage));
  assert.deepEqual(kept, ['orvexasm.source']);
  await load();
  assert.equal(await page.$eval('#source', (element) => element.value), text);
  await page.evaluate(() => window.localStorage.clear());
});

test('readable: text keeps a contrast of 4.5:1 on its background', { skip }, async () => {
  await page.click('#tab-listing');
  const low = await page.evaluate(() => {
    const channels = (color) => color.match(/[\d.]+/g).map(Number);
    const luminance = ([r, g, b]) => {
      const linear = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
      return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const background = (element) => {
      for (let at = element; at; at = at.parentElement) {
        const color = channels(getComputedStyle(at).backgroundColor);
        if (color.length < 4 || color[3] > 0) return color.slice(0, 3);
      }
      return [255, 255, 255];
    };
    const found = [];
    for (const element of document.querySelectorAll('body *')) {
      if (!element.checkVisibility() || ![...element.childNodes].some(
        (node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '')) continue;
      const fore = luminance(channels(getComputedStyle(element).color));
      const back = luminance(background(element));
      const ratio = (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05);
      if (ratio < 4.5) found.push(`${element.tagName}#${element.id}.${element.className}: ${ratio.toFixed(2)}`);
    }
    return found;
  });
  assert.deepEqual(low, []);
});

test('every control has a name for assistive technology, and the tabs take the arrow keys', { skip }, async () => {
  const unnamed = await page.evaluate(() => {
    const nameless = [];
    for (const control of document.querySelectorAll('input, select, textarea, button')) {
      const label = control.labels && control.labels.length > 0;
      const named = label || control.getAttribute('aria-label') || control.textContent.trim();
      if (!named) nameless.push(control.id || control.outerHTML);
    }
    return nameless;
  });
  assert.deepEqual(unnamed, []);

  await page.focus('#tab-listing');
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await page.evaluate(() => [document.activeElement.id,
                                              document.getElementById('panel-memory').hidden,
                                              document.getElementById('panel-listing').hidden]),
                   ['tab-memory', false, true]);
  await page.keyboard.press('ArrowLeft');
});

test('the largest source, in the page and natively', { skip }, async (t) => {
  const generator = path.join(path.dirname(native), 'bench', 'generate_source');
  if (!fs.existsSync(generator)) {
    t.skip(`no ${generator} to make the largest source with`);
    return;
  }
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orvexasm-largest-'));
  let source;
  try {
    assert.equal(spawnSync(generator, [path.join(folder, 'prog.asm')]).status, 0);
    source = fs.readFileSync(path.join(folder, 'prog.asm'), 'latin1');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  const timesNative = [];
  for (let round = 0; round < 5; ++round) {
    timesNative.push(runNative(['-f', 'auto', '--', 'multiply.asm'], { 'multiply.asm': source }).milliseconds);
  }
  const inPage = await page.evaluate((text) => {
    const editor = document.getElementById('source');
    editor.value = text;
    const times = [];
    for (let round = 0; round < 5; ++round) {
      const started = performance.now();
      document.getElementById('assemble').click();
      times.push(performance.now() - started);
    }
    return { times, status: document.getElementById('status').textContent };
  }, source);
  assert.equal(inPage.status, 'no errors');
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  t.diagnostic(`largest source: ${median(inPage.times).toFixed(1)} ms in the page (shown), ` +
               `${median(timesNative).toFixed(1)} ms for the native process`);
  await page.evaluate(() => window.localStorage.clear());
});

test('from a static server, the same page', { skip }, async () => {
  const served = fs.readFileSync(pagePath);
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(served);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/orvexasm.html`;
  const other = await browser.newPage();
  const asked = [];
  other.on('request', (request) => asked.push(request.url()));
  other.on('pageerror', (error) => problems.push(String(error)));
  try {
    await other.goto(url, { waitUntil: 'load' });
    await other.waitForFunction(() => document.body.dataset.firstResultMs !== undefined);
    const theirs = runNative(['-f', 'auto', '--', 'multiply.asm'], { 'multiply.asm': multiply });
    assert.equal(await other.$eval('#listing', (element) => element.textContent),
                 shownText(theirs.files['multiply.txt']));
    assert.deepEqual(asked.filter((address) => !/^(data|blob):/.test(address)), [url]);
  } finally {
    await other.close();
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
});

test('nothing left the page, and nothing went wrong in it', { skip }, () => {
  assert.deepEqual(requests, []);
  assert.deepEqual(problems, []);
});
