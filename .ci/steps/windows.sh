#!/usr/bin/env bash
# Windows: cross-builds the program with MinGW-w64 (cmake/mingw-w64-x86_64.cmake,
# warnings as errors, no tests), then assembles every example and every seed
# source of the fuzz corpus (errors and their pauses, the line rules, every
# memory size) twice through the console dialogue: with orvexasm.exe under
# Wine and with the native program, and once more with a name that has no
# source. The console bytes, standard error, the exit status and every
# written file (listing, block RAM file, hex image) must be the same,
# byte for byte; any difference, or a missing tool, fails the step.
#
# On Windows the dialogue's "C:\" name is used as it stands, so under Wine the
# sources sit at the root of drive C: of a private Wine prefix.
#
#   WINDOWS_BUILD   cross build directory (default build/windows)
#   NATIVE_BUILD    native build directory (default build/default, the preset's)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${WINDOWS_BUILD:-build/windows}
native_build=${NATIVE_BUILD:-build/default}

fail() {
  echo "windows: $*" >&2
  exit 1
}

# Debian's wine64 puts its loader under /usr/lib/wine; the wine package adds
# the launcher on PATH.
find_wine() {
  local candidate
  for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}
find_wineserver() {
  local candidate
  for candidate in "$(command -v wineserver || true)" /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
find_wine >/dev/null || need+=(wine64)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi
command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "x86_64-w64-mingw32-g++-posix is missing"
wine=$(find_wine) || fail "no Wine loader (wine64) found"
wineserver=$(find_wineserver) || fail "no wineserver found"

echo "-- cross build ($build)"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" --target orvexasm
exe="$root/$build/orvexasm.exe"
[ -f "$exe" ] || fail "the cross build made no orvexasm.exe"

echo "-- native build ($native_build)"
cmake --preset default -B "$native_build" >/dev/null
cmake --build "$native_build" --target orvexasm
native="$root/$native_build/orvexasm"

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINELOADER="$wine"
# No Mono and no Gecko: the program needs neither, and their installers
# would only slow the prefix's first start.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "-- Wine prefix"
"$wine" wineboot --init >"$work/wineboot.log" 2>&1 || {
  cat "$work/wineboot.log" >&2
  fail "wineboot could not create the prefix"
}
"$wineserver" -w
drive_c="$WINEPREFIX/drive_c"
[ -d "$drive_c" ] || fail "the Wine prefix has no drive_c"

mkdir -p "$work/native" "$work/out"
sources=("$root"/examples/*.asm "$root"/fuzz/corpus/*.asm)
names=()
for source in "${sources[@]}"; do
  name=$(basename "$source" .asm)
  [ -e "$work/native/$name.asm" ] && fail "two sources are named $name.asm"
  cp "$source" "$work/native/"
  cp "$source" "$drive_c/"
  names+=("$name")
done
# A name without a source: the dialogue asks again until the input ends,
# and the failure report goes to standard error.
names+=(no_such_source)

differences=0
differ() {
  echo "windows: $*" >&2
  differences=$((differences + 1))
}

for name in "${names[@]}"; do
  # The name, then Enter for the first pause or the exit prompt; at the end
  # of input the remaining pauses return at once.
  printf '%s\n\n' "$name" >"$work/out/$name.answers"
  status=0
  (cd "$work/native" && "$native" <"$work/out/$name.answers" \
    >"$work/out/$name.native.console" 2>"$work/out/$name.native.stderr") || status=$?
  wine_status=0
  "$wine" "$exe" <"$work/out/$name.answers" \
    >"$work/out/$name.wine.console" 2>"$work/out/$name.wine.stderr" || wine_status=$?
  [ "$status" -eq "$wine_status" ] || differ "$name: exit status $wine_status under Wine, $status natively"
  cmp "$work/out/$name.native.console" "$work/out/$name.wine.console" ||
    differ "$name: the console differs"
  # A file name in a report is the host's: "C:\name" there, "./name" here.
  sed 's|C:\\|./|g' "$work/out/$name.wine.stderr" >"$work/out/$name.wine.stderr.mapped"
  cmp "$work/out/$name.native.stderr" "$work/out/$name.wine.stderr.mapped" ||
    differ "$name: standard error differs"
done

# Every file either program wrote, each compared with its twin.
written() {
  (cd "$1" && find . -maxdepth 1 -type f ! -name '*.asm' -printf '%f\n' | sort)
}
written "$work/native" >"$work/native.files"
written "$drive_c" >"$work/wine.files"
[ -s "$work/native.files" ] || differ "the native program wrote no file"
diff "$work/native.files" "$work/wine.files" >&2 ||
  differ "the two programs wrote different sets of files (< native, > Wine)"
count=0
while read -r file; do
  [ -f "$drive_c/$file" ] || continue
  cmp "$work/native/$file" "$drive_c/$file" || differ "$file differs"
  count=$((count + 1))
done <"$work/native.files"

# The command line: every source on one command, with the echo (-v), and a
# missing one; standard output, standard error, the status and every file.
mkdir -p "$work/native/cli" "$drive_c/cli"
for name in "${names[@]}"; do
  [ "$name" = no_such_source ] && continue
  cp "$work/native/$name.asm" "$work/native/cli/"
  cp "$work/native/$name.asm" "$drive_c/cli/"
done
arguments=(-v)
for name in "${names[@]}"; do arguments+=("$name.asm"); done
status=0
(cd "$work/native/cli" && "$native" "${arguments[@]}" >"$work/out/cli.native.out" \
  2>"$work/out/cli.native.err") || status=$?
wine_status=0
(cd "$drive_c/cli" && "$wine" "$exe" "${arguments[@]}" >"$work/out/cli.wine.out" \
  2>"$work/out/cli.wine.err") || wine_status=$?
[ "$status" -eq "$wine_status" ] ||
  differ "command line: exit status $wine_status under Wine, $status natively"
cmp "$work/out/cli.native.out" "$work/out/cli.wine.out" || differ "command line: standard output differs"
cmp "$work/out/cli.native.err" "$work/out/cli.wine.err" || differ "command line: standard error differs"
written "$work/native/cli" >"$work/native.cli.files"
written "$drive_c/cli" >"$work/wine.cli.files"
diff "$work/native.cli.files" "$work/wine.cli.files" >&2 ||
  differ "the command lines wrote different sets of files (< native, > Wine)"
while read -r file; do
  [ -f "$drive_c/cli/$file" ] || continue
  cmp "$work/native/cli/$file" "$drive_c/cli/$file" || differ "command line: $file differs"
  count=$((count + 1))
done <"$work/native.cli.files"

# The language server, a session piped through the .exe: a document on
# drive C: (its URI file:///C:/...), whose diagnostics must be the native
# server's for the same text but for the URI, and status 0 after shutdown.
frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
session() {  # URI
  frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
  frame '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"'"$1"'","languageId":"orvexasm","version":1,"text":"\tNOP\r\nfoo: bogus\r\n"}}}'
  frame '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
  frame '{"jsonrpc":"2.0","method":"exit"}'
}
mkdir -p "$drive_c/lsp" "$work/native/lsp"
lsp_status=0
session "file:///C:/lsp/prog.asm" | (cd "$drive_c/lsp" && "$wine" "$exe" --lsp >"$work/out/lsp.wine.out" \
  2>"$work/out/lsp.wine.err") || lsp_status=$?
[ "$lsp_status" -eq 0 ] || differ "language server: exit status $lsp_status under Wine"
session "file://$work/native/lsp/prog.asm" | (cd "$work/native/lsp" && "$native" --lsp >"$work/out/lsp.native.out")
sed "s|file:///C:/lsp/|URI/|g; s|Content-Length: [0-9]*||" "$work/out/lsp.wine.out" >"$work/out/lsp.wine.text"
sed "s|file://$work/native/lsp/|URI/|g; s|Content-Length: [0-9]*||" "$work/out/lsp.native.out" >"$work/out/lsp.native.text"
grep -q MSG_INVALID_OPCODE "$work/out/lsp.wine.text" || differ "language server: no diagnostic under Wine"
cmp "$work/out/lsp.native.text" "$work/out/lsp.wine.text" || differ "language server: the answers differ"

[ "$differences" -eq 0 ] || fail "$differences differences between the Windows and the native program"
echo "windows: ${#names[@]} dialogue runs, one command line and a language server session, $count files, every console byte and exit status the same as natively"
