#!/usr/bin/env bash
# CI: the way a new user gets the assembler. Install into a staging prefix
# and with the configured prefix, and check what lands where: the program,
# the gzipped manual page naming the documents under that prefix, the
# documents, the editor files. Then build the Debian package, check it with
# lintian (no error, no warning; informational tags are printed), install it
# with dpkg into a clean root, and assemble the examples with each installed
# program: the files must be those of the program in the build tree.
# PACKAGE_BUILD_DIR picks another build directory than build/default.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir="$PWD"

build="${PACKAGE_BUILD_DIR:-build/default}"
cmake --preset default -B "$build"
cmake --build "$build"
built_program="$source_dir/$build/orvexasm"

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

# A client this step needs: under CI its absence fails the step, elsewhere
# the check is skipped with a note.
have() {
  command -v "$1" >/dev/null && return 0
  [ "${CI:-}" != true ] || fail "$1 is not installed (.ci/run installs it)"
  echo "package: $1 is not installed: its check is skipped" >&2
  return 1
}

# Assembles a small source with the given program in a fresh directory the
# way a script does (answers piped in, the summary line checked), then every
# example, whose files must be byte for byte those of the built program.
assemble_with() {
  local program="$1" work expected example name file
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

  expected="$(mktemp -d "$stage/expected.XXXXXX")"
  cp "$source_dir"/examples/*.asm "$work/"
  cp "$source_dir"/examples/*.asm "$expected/"
  for example in "$source_dir"/examples/*.asm; do
    name="$(basename "$example" .asm)"
    (cd "$work" && printf '%s\n' "$name" | "$program" > "$name.log") || fail "$program failed on $name"
    (cd "$expected" && printf '%s\n' "$name" | "$built_program" > "$name.log")
  done
  for file in "$expected"/*; do
    cmp -s "$file" "$work/$(basename "$file")" ||
      fail "$program wrote $(basename "$file") unlike the program in the build tree"
  done
}

# Checks an installed tree: $1 the root of the files, $2 the prefix that the
# files must name (the same, or / when installed under DESTDIR).
check_tree() {
  local root="$1" prefix="$2" page docdir file
  docdir="$prefix/share/doc/orvexasm"
  for file in bin/orvexasm share/man/man1/orvexasm.1.gz share/doc/orvexasm/README.md \
    share/doc/orvexasm/language.md share/doc/orvexasm/files.md share/doc/orvexasm/editors.md \
    share/doc/orvexasm/copyright share/doc/orvexasm/changelog.gz \
    share/orvexasm/editors/vim/syntax/orvex.vim share/orvexasm/editors/vscode/package.json \
    share/orvexasm/editors/vscode/language-configuration.json \
    share/orvexasm/editors/vscode/syntaxes/orvex.tmLanguage.json \
    share/vim/vimfiles/syntax/orvex.vim; do
    [ -f "$root/$file" ] || fail "$file is not installed under $root"
  done
  page="$(gzip -dc "$root/share/man/man1/orvexasm.1.gz")"
  for file in language.md files.md editors.md README.md; do
    grep -qxF ".I \\%$docdir/$file" <<<"$page" ||
      fail "the manual page under $root does not name $docdir/$file"
  done
  ! grep -q '@ORVEXASM_' <<<"$page" || fail "the manual page under $root is not filled in"
  if command -v groff >/dev/null; then
    warnings="$(groff -man -ww -z <<<"$page" 2>&1)"
    [ -z "$warnings" ] || fail "the manual page does not render cleanly: $warnings"
  fi
  # The editor files are the ones of the source tree.
  diff -r "$source_dir/editors" "$root/share/orvexasm/editors" >/dev/null ||
    fail "share/orvexasm/editors under $root differs from editors/"
}

echo "-- cmake --install into a staging prefix"
cmake --install "$build" --prefix "$stage/prefix"
check_tree "$stage/prefix" "$stage/prefix"
assemble_with "$stage/prefix/bin/orvexasm"

echo "-- cmake --install with the configured prefix, under DESTDIR"
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
DESTDIR="$stage/destdir" cmake --install "$build"
check_tree "$stage/destdir$configured" "$configured"

echo "-- cpack -G DEB"
rm -f "$build"/orvexasm_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/orvexasm_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "cpack made no orvexasm package"
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"
[ "$(dpkg-deb -f "$deb" Package)" = orvexasm ] || fail "the package is not named orvexasm"
[ "$(dpkg-deb -f "$deb" Version)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
  fail "the package's version is not the project's"

if have lintian; then
  echo "-- lintian"
  # Fails on errors and warnings; shows every other tag with its explanation.
  lintian --fail-on error,warning --display-info --pedantic --info "$deb" ||
    fail "lintian found errors or warnings in $deb"
fi

echo "-- dpkg --install into a clean root"
root="$stage/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
# The clean root has no C library package: the program runs with this
# machine's, which dpkg cannot know.
dpkg --root="$root" --force-depends --force-not-root --install "$deb"
dpkg --root="$root" --status orvexasm | grep -q '^Status: install ok installed$' ||
  fail "dpkg did not install the package"
check_tree "$root/usr" /usr
assemble_with "$root/usr/bin/orvexasm"
if have vim; then
  # Vim finds the syntax file where the package put it.
  syntax="$(vim -es -N -u NONE -i NONE --cmd "set rtp^=$root/usr/share/vim/vimfiles" \
    --cmd 'syntax on' -c 'set filetype=orvex' \
    -c 'call writefile([get(b:, "current_syntax", "none")], "/dev/stdout")' -c 'qa!' \
    "$root/usr/share/doc/orvexasm/README.md" < /dev/null)"
  [ "$syntax" = orvex ] || fail "Vim did not load the installed syntax file: $syntax"
fi
echo "package: $deb is good"
