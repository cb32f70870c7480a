// The module's side of the page, appended to the WebAssembly module by the
// build (emcc --post-js), so that it sees the module's file system and
// memory. Every request is one command line run on files in a fresh folder
// of the in-memory file system, through playgroundRun (the same command line
// as the native program), and the files the run leaves are read back.
//
// The page and the node tests call the same four functions on the module:
//   runCommandLine(args, inputs)  any command line, for the tests
//   assemble(request)             a source text with the command line's options
//   disassemble(request)          a program-memory file back to source text
//   version(), formats()          what the page shows and offers

var RUN_FOLDER = '/run';
var OUT_FILE = '/run-stdout';
var ERR_FILE = '/run-stderr';

function playgroundBytes(data) {
  return typeof data === 'string' ? new TextEncoder().encode(data) : data;
}

// The folder of a run holds only what the run is given: what an earlier run
// left there would otherwise be read back as this run's result.
function playgroundFreshFolder() {
  if (!FS.analyzePath(RUN_FOLDER).exists) FS.mkdir(RUN_FOLDER);
  FS.readdir(RUN_FOLDER).forEach(function (name) {
    if (name !== '.' && name !== '..') FS.unlink(RUN_FOLDER + '/' + name);
  });
}

function playgroundStackString(text) {
  var size = lengthBytesUTF8(text) + 1;
  var at = stackAlloc(size);
  stringToUTF8(text, at, size);
  return at;
}

// Runs `orvexasm ...args` in the run folder holding `inputs` (name to text or
// bytes). Returns the exit status, what it printed on standard output and
// standard error (bytes), and every file in the folder afterwards.
Module['runCommandLine'] = function (args, inputs) {
  playgroundFreshFolder();
  Object.keys(inputs || {}).forEach(function (name) {
    FS.writeFile(RUN_FOLDER + '/' + name, playgroundBytes(inputs[name]));
  });
  FS.chdir(RUN_FOLDER);
  var argv = ['orvexasm'].concat(args);
  var stack = stackSave();
  var status;
  try {
    var pointers = stackAlloc(4 * (argv.length + 1));
    argv.forEach(function (arg, i) {
      HEAPU32[(pointers >> 2) + i] = playgroundStackString(arg);
    });
    HEAPU32[(pointers >> 2) + argv.length] = 0;
    status = _playgroundRun(argv.length, pointers, playgroundStackString(OUT_FILE),
                            playgroundStackString(ERR_FILE));
  } finally {
    stackRestore(stack);
  }
  var files = {};
  FS.readdir(RUN_FOLDER).forEach(function (name) {
    var path = RUN_FOLDER + '/' + name;
    if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
  });
  return {
    status: status,
    stdout: FS.readFile(OUT_FILE),
    stderr: FS.readFile(ERR_FILE),
    files: files,
  };
};

// The program-memory formats: the name -f takes, the extension of the file.
Module['formats'] = function () {
  var list = [];
  for (var format = 0; ; ++format) {
    var name = _playgroundFormatName(format);
    if (name === 0) return list;
    list.push({ name: UTF8ToString(name), extension: UTF8ToString(_playgroundFormatExtension(format)) });
  }
};

// "orvexasm 1.2.0": what --version prints, without its line end.
Module['version'] = function () {
  var run = Module['runCommandLine'](['--version'], {});
  return new TextDecoder().decode(run.stdout).trim();
};

// The command line of an assembly request:
//   name      the source's file name, "program.asm" when none
//   formats   the -f list, ["auto"] when none
//   instance  --instance, module --module (left out when empty)
//   warnings  "on" (the default), "off" (-w) or "error" (-Werror)
//   extended  --extended
function playgroundAssemblyArguments(request) {
  var args = ['-f', (request.formats && request.formats.length ? request.formats : ['auto']).join(',')];
  if (request.instance) args.push('--instance=' + request.instance);
  if (request.module) args.push('--module=' + request.module);
  if (request.warnings === 'off') args.push('-w');
  if (request.warnings === 'error') args.push('-Werror');
  if (request.extended) args.push('--extended');
  args.push('--', playgroundFileName(request.name, 'program.asm'));
  return args;
}

// A name from the user (an uploaded file's) names a file in the run folder,
// never another place: its last component only.
function playgroundFileName(name, fallback) {
  var base = String(name || '').split(/[\\/]/).pop();
  return base === '' || base === '.' || base === '..' ? fallback : base;
}

function playgroundStem(name) {
  var dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

// Assembles request.source (text or bytes). Returns the exit status, the
// diagnostics (bytes), the listing (bytes, or null when none was written)
// and each program-memory file written, in the order of the formats.
Module['assemble'] = function (request) {
  var name = playgroundFileName(request.name, 'program.asm');
  var inputs = {};
  inputs[name] = request.source;
  var run = Module['runCommandLine'](playgroundAssemblyArguments(request), inputs);
  var stem = playgroundStem(name);
  var memoryFiles = [];
  Module['formats']().forEach(function (format) {
    var file = stem + format.extension;
    if (file !== name && run.files[file]) {
      memoryFiles.push({ format: format.name, name: file, bytes: run.files[file] });
    }
  });
  return {
    status: run.status,
    diagnostics: run.stderr,
    listing: run.files[stem + '.txt'] || null,
    memoryFiles: memoryFiles,
  };
};

// Reads request.bytes, a program-memory file named request.name, back to
// source text; request.instance as --instance. Returns the exit status, the
// diagnostics and the source text (bytes; empty when it could not be read).
Module['disassemble'] = function (request) {
  var args = ['-d'];
  if (request.instance) args.push('--instance=' + request.instance);
  var name = playgroundFileName(request.name, 'program.ucf');
  args.push('--', name);
  var inputs = {};
  inputs[name] = request.bytes;
  var run = Module['runCommandLine'](args, inputs);
  return { status: run.status, diagnostics: run.stderr, source: run.stdout };
};

Module['assemblyArguments'] = playgroundAssemblyArguments;
