// The page: an editor, the options of the command line, and what a run of
// the module (playground_api.js) gives back, shown and offered for
// download. Nothing leaves the page; only the editor's text is kept, in the
// browser's local storage.
'use strict';

(function () {
  const STORAGE_KEY = 'orvexasm.source';
  const DEFAULT_EXAMPLE = 'multiply.asm';
  const UNNAMED_SOURCE = 'program.asm';
  const TYPING_PAUSE_MS = 300;  // assemble once the typing stops for this long

  const byId = (id) => document.getElementById(id);
  const editor = byId('source');
  const gutter = byId('gutter');
  const decoder = new TextDecoder('utf-8');

  const examples = Array.from(document.querySelectorAll('script.example')).map((block) => ({
    name: block.dataset.name,
    text: block.textContent,
  }));

  let orvexasm = null;  // the module, once loaded
  let sourceName = UNNAMED_SOURCE;
  let typingTimer = 0;
  let firstResultShown = false;
  let lastAssembly = null;
  let lastDisassembly = null;

  // ------------------------------------------------------------ the editor

  let gutterLines = 0;
  function updateGutter() {
    const lines = editor.value.split('\n').length;
    if (lines === gutterLines) return;
    gutterLines = lines;
    const numbers = [];
    for (let line = 1; line <= lines; ++line) numbers.push(line);
    gutter.textContent = numbers.join('\n');
  }

  function setSource(text, name) {
    editor.value = text;
    sourceName = name;
    byId('source-name').textContent = name;
    updateGutter();
    keepSource();
  }

  function keepSource() {
    try {
      window.localStorage.setItem(STORAGE_KEY, editor.value);
    } catch (e) {
      // Storage can be off (a private window, a policy): the page works without.
    }
  }

  function keptSource() {
    try {
      return window.localStorage.getItem(STORAGE_KEY);
    } catch (e) {
      return null;
    }
  }

  // Puts the cursor on a line and column of a diagnostic. The column counts
  // bytes of the source as the assembler read it (UTF-8), the editor counts
  // characters.
  function goTo(line, column) {
    const lines = editor.value.split('\n');
    const target = Math.min(Math.max(line, 1), lines.length);
    let offset = 0;
    for (let i = 0; i < target - 1; ++i) offset += lines[i].length + 1;
    const text = lines[target - 1];
    let bytes = 1;
    let at = 0;
    while (at < text.length && bytes < column) {
      const code = text.codePointAt(at);
      bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
      at += code >= 0x10000 ? 2 : 1;
    }
    editor.focus();
    editor.setSelectionRange(offset + at, offset + at);
    const lineHeight = parseFloat(getComputedStyle(editor).lineHeight) || 18;
    const top = (target - 1) * lineHeight;
    if (top < editor.scrollTop || top > editor.scrollTop + editor.clientHeight - 2 * lineHeight) {
      editor.scrollTop = Math.max(0, top - editor.clientHeight / 3);
    }
  }

  // ------------------------------------------------------------ results

  function textOf(bytes) {
    return decoder.decode(bytes).replace(/\r\n/g, '\n');
  }

  // One line of standard error: "name:line:column: kind: message" (line and
  // column may be missing) becomes an item whose place is a link.
  function diagnosticItem(line, name) {
    const item = document.createElement('li');
    const place = line.startsWith(name + ':') ? line.slice(name.length + 1) : null;
    const match = place && /^(?:(\d+):(?:(\d+):)?)? ?(error|warning|note): (.*)$/.exec(place);
    if (!match) {
      item.className = 'error';
      item.textContent = line;
      return item;
    }
    const [, lineNumber, column, kind, message] = match;
    if (lineNumber) {
      const link = document.createElement('a');
      link.href = '#source';
      link.textContent = name + ':' + lineNumber + (column ? ':' + column : '');
      link.dataset.line = lineNumber;
      link.dataset.column = column || '1';
      link.addEventListener('click', (event) => {
        event.preventDefault();
        goTo(Number(link.dataset.line), Number(link.dataset.column));
      });
      item.append(link, ': ');
    } else {
      item.append(name + ': ');
    }
    const label = document.createElement('span');
    label.className = kind;
    label.textContent = kind + ':';
    item.append(label, ' ' + message);
    return item;
  }

  function showDiagnostics(list, bytes, name) {
    list.replaceChildren();
    const lines = textOf(bytes).split('\n').filter((line) => line !== '');
    lines.forEach((line) => list.append(diagnosticItem(line, name)));
    return lines;
  }

  function plural(count, word) {
    return count + ' ' + word + (count === 1 ? '' : 's');
  }

  function showAssembly(result, name) {
    lastAssembly = { result: result, name: name };
    const lines = showDiagnostics(byId('diagnostics'), result.diagnostics, name);
    const errors = lines.filter((line) => line.includes(' error: ')).length;
    const warnings = lines.filter((line) => line.includes(' warning: ')).length;
    const status = byId('status');
    status.textContent = result.status === 0
      ? (warnings ? plural(warnings, 'warning') : 'no errors')
      : errors ? plural(errors, 'error') + (warnings ? ', ' + plural(warnings, 'warning') : '')
      : 'nothing written';
    status.className = 'status ' + (result.status === 0 ? 'clean' : 'failed');

    const listingName = name.replace(/\.[^.]*$/, '') + '.txt';
    byId('listing').textContent = result.listing ? textOf(result.listing) : '';
    byId('listing-name').textContent = result.listing ? listingName : 'no listing';
    byId('download-listing').disabled = !result.listing;

    const file = result.memoryFiles[0];
    byId('memory').textContent = file ? textOf(file.bytes)
      : 'No program-memory file: ' + (result.status === 0 ? 'none was asked for.'
                                      : 'the source has errors, or the options do not fit it.');
    byId('memory-name').textContent = file ? file.name : '';
    byId('download-memory').disabled = !file;
    byId('download-memory').textContent = file ? 'Download ' + file.name : 'Download file';
  }

  function assemble() {
    if (!orvexasm) return;
    window.clearTimeout(typingTimer);
    const request = {
      source: editor.value,
      name: sourceName,
      formats: [byId('format').value],
      instance: byId('instance').value.trim(),
      module: byId('module').value.trim(),
      warnings: byId('warnings').value,
      extended: byId('language').value === 'extended',
    };
    let result;
    try {
      result = orvexasm.assemble(request);
    } catch (error) {
      // Only a fault of the module itself lands here (a source error never
      // does): say so where the diagnostics go, instead of going quiet.
      const item = document.createElement('li');
      item.className = 'error';
      item.textContent = 'The assembler stopped: ' + error + '. Reload the page to start it again.';
      byId('diagnostics').replaceChildren(item);
      return;
    }
    showAssembly(result, sourceName);
    if (!firstResultShown) {
      firstResultShown = true;
      const elapsed = Math.round(performance.now());
      byId('first-result').textContent = elapsed + ' ms after the page began to load';
      document.body.dataset.firstResultMs = String(elapsed);
    }
  }

  // ------------------------------------------------------------ files

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    window.setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  function stem(name) {
    return name.replace(/\.[^.]*$/, '');
  }

  async function readBack(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (/\.asm$/i.test(file.name)) {
      if (!mayReplaceSource(file.name)) return;
      setSource(decoder.decode(bytes), file.name);
      assemble();
      return;
    }
    if (!orvexasm) return;
    const result = orvexasm.disassemble({ name: file.name, bytes: bytes,
                                          instance: byId('instance').value.trim() });
    lastDisassembly = { result: result, name: stem(file.name) + '.asm' };
    showDiagnostics(byId('disassembly-diagnostics'), result.diagnostics, file.name);
    byId('disassembly').textContent = textOf(result.source);
    byId('disassembly-name').textContent = file.name;
    const readable = result.status === 0;
    byId('open-disassembly').disabled = !readable;
    byId('download-disassembly').disabled = !readable;
    selectTab(byId('tab-disassembly'));
  }

  // ------------------------------------------------------------ tabs

  const tabs = Array.from(document.querySelectorAll('[role="tab"]'));
  function selectTab(tab) {
    tabs.forEach((other) => {
      const selected = other === tab;
      other.setAttribute('aria-selected', String(selected));
      other.tabIndex = selected ? 0 : -1;
      byId(other.getAttribute('aria-controls')).hidden = !selected;
    });
  }
  tabs.forEach((tab, index) => {
    tab.addEventListener('click', () => selectTab(tab));
    tab.addEventListener('keydown', (event) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
      if (!step) return;
      const next = tabs[(index + step + tabs.length) % tabs.length];
      selectTab(next);
      next.focus();
    });
  });

  // ------------------------------------------------------------ wiring

  examples.forEach((example) => {
    const option = document.createElement('option');
    option.value = example.name;
    option.textContent = example.name;
    byId('example').append(option);
  });
  // Text of the user's own is replaced only when the user says so.
  function mayReplaceSource(name) {
    const text = editor.value;
    if (text.trim() === '' || examples.some((example) => example.text === text)) return true;
    return window.confirm('Replace the text in the editor with ' + name + '?');
  }

  let shownExample = '';
  byId('example').addEventListener('change', () => {
    const example = examples.find((candidate) => candidate.name === byId('example').value);
    if (!example) return;
    if (!mayReplaceSource(example.name)) {
      byId('example').value = shownExample;
      return;
    }
    shownExample = example.name;
    setSource(example.text, example.name);
    assemble();
  });

  editor.addEventListener('input', () => {
    updateGutter();
    keepSource();
    window.clearTimeout(typingTimer);
    typingTimer = window.setTimeout(assemble, TYPING_PAUSE_MS);
  });
  editor.addEventListener('scroll', () => {
    gutter.scrollTop = editor.scrollTop;
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      assemble();
    }
  });
  byId('controls').addEventListener('submit', (event) => {
    event.preventDefault();
    assemble();
  });
  ['format', 'warnings', 'language'].forEach((id) => byId(id).addEventListener('change', assemble));
  ['instance', 'module'].forEach((id) => byId(id).addEventListener('change', assemble));

  byId('download-source').addEventListener('click', () => {
    download(sourceName, new TextEncoder().encode(editor.value));
  });
  byId('download-listing').addEventListener('click', () => {
    if (lastAssembly && lastAssembly.result.listing) {
      download(stem(lastAssembly.name) + '.txt', lastAssembly.result.listing);
    }
  });
  byId('download-memory').addEventListener('click', () => {
    const file = lastAssembly && lastAssembly.result.memoryFiles[0];
    if (file) download(file.name, file.bytes);
  });
  byId('download-disassembly').addEventListener('click', () => {
    if (lastDisassembly) download(lastDisassembly.name, lastDisassembly.result.source);
  });
  byId('open-disassembly').addEventListener('click', () => {
    if (!lastDisassembly || !mayReplaceSource(lastDisassembly.name)) return;
    setSource(textOf(lastDisassembly.result.source), lastDisassembly.name);
    assemble();
    editor.focus();
  });

  const dropZone = byId('drop-zone');
  byId('choose-file').addEventListener('click', () => byId('upload').click());
  byId('upload').addEventListener('change', () => {
    const file = byId('upload').files[0];
    if (file) readBack(file);
    byId('upload').value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('over');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) dropZone.classList.remove('over');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('over');
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file) readBack(file);
  });

  // ------------------------------------------------------------ start

  const kept = keptSource();
  const first = examples.find((example) => example.name === DEFAULT_EXAMPLE) || examples[0];
  if (kept !== null) {
    setSource(kept, UNNAMED_SOURCE);
    byId('example').selectedIndex = -1;
  } else if (first) {
    setSource(first.text, first.name);
    byId('example').value = first.name;
    shownExample = first.name;
  }

  createOrvexasm().then((module) => {
    orvexasm = module;
    byId('version').textContent = module.version().replace(/^orvexasm /, '') + ', WebAssembly';
    const formatMenu = byId('format');
    const auto = document.createElement('option');
    auto.value = 'auto';
    auto.textContent = 'as PRAM selects (auto)';
    formatMenu.append(auto);
    module.formats().forEach((format) => {
      const option = document.createElement('option');
      option.value = format.name;
      option.textContent = format.name + ' (' + format.extension + ')';
      formatMenu.append(option);
    });
    const help = decoder.decode(module.runCommandLine(['--help'], {}).stdout);
    byId('language-control').hidden = !help.includes('--extended');
    assemble();
  });
})();
