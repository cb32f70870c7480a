#!/usr/bin/env bash
# CI: the way a new user gets the assembler. Install into a staging
# directory and assemble a small source with the installed program the way a
# script does (answers piped in, the summary line checked); then build the
# Debian package, check that it holds the program and the manual page, and
# run the program unpacked from it.
# PACKAGE_BUILD_DIR picks another build directory than build/default.
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${PACKAGE_BUILD_DIR:-build/default}"
cmake --preset default -B "$build"
cmake --build "$build"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

# Assembles a small source with the given program in a fresh directory and
# checks the console summary and the block RAM file.
assemble_with() {
  local program="$1" work
  work="$(mktemp -d "$stage/run.XXXXXX")"
  printf '%s\n' '; a small source' 'start:  LDL R1, 5' '        ADD R1, R2' \
    '        JMP start' > "$work/demo.asm"
  # One answer for the name, one for the exit prompt.
  (cd "$work" && printf 'demo\n\n' | "$program" > demo.log) || fail "$program ended with status $?"
  grep -q '0 errors, 1 symbols used, 3 instructions\.' "$work/demo.log" ||
    fail "unexpected summary from $program: $(tr -d '\r' < "$work/demo.log" | tail -n 2)"
  [ -f "$work/demo.txt" ] || fail "$program wrote no listing"
  # LDL R1, 5 = 8051, ADD R1, R2 = D221, JMP start = 41FD: low bytes 51 21 FD.
  grep -q "^INST \"pgmram0\" INIT_00 = 256'h0*FD2151 ;" "$work/demo.ucf" ||
    fail "$program wrote an unexpected block RAM file"
}

echo "-- cmake --install into a staging prefix"
cmake --install "$build" --prefix "$stage/prefix"
[ -x "$stage/prefix/bin/orvexasm" ] || fail "bin/orvexasm not installed"
[ -f "$stage/prefix/share/man/man1/orvexasm.1" ] || fail "share/man/man1/orvexasm.1 not installed"
if command -v groff >/dev/null; then
  warnings="$(groff -man -ww -z "$stage/prefix/share/man/man1/orvexasm.1" 2>&1)"
  [ -z "$warnings" ] || fail "the manual page does not render cleanly: $warnings"
fi
assemble_with "$stage/prefix/bin/orvexasm"

echo "-- cpack -G DEB"
rm -f "$build"/orvexasm_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/orvexasm_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no orvexasm package"
contents="$(dpkg-deb -c "${debs[0]}")"
echo "$contents"
grep -Eq ' \./usr/bin/orvexasm$' <<<"$contents" || fail "the package lacks usr/bin/orvexasm"
grep -Eq ' \./usr/share/man/man1/orvexasm\.1(\.gz)?$' <<<"$contents" ||
  fail "the package lacks usr/share/man/man1/orvexasm.1"
[ "$(dpkg-deb -f "${debs[0]}" Package)" = orvexasm ] || fail "the package is not named orvexasm"
dpkg-deb -x "${debs[0]}" "$stage/root"
assemble_with "$stage/root/usr/bin/orvexasm"
echo "package: ${debs[0]} is good"
