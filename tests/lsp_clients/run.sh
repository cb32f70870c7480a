#!/usr/bin/env bash
# Runs the protocol clients' tests against the binary $1: node's (always,
# when node and the packages of package-lock.json are there), Neovim's (when
# nvim is there), Vim's ALE (when a Vim with jobs and ALE are there: ALE's
# folder is $ALE_DIR, Debian's vim-ale by default) and Emacs's eglot (when
# emacs and eglot are there). A missing client skips (status 77), and under
# CI=true fails: .ci/steps/lsp_clients.sh installs them.
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "$0")" && pwd)"

missing() {
  if [ "${CI:-}" = true ]; then
    echo "$1 is missing (CI=true: .ci/steps/lsp_clients.sh installs it)" >&2
    exit 1
  fi
  echo "$1 is missing: skipped" >&2
  exit 77
}

case "${2:-node}" in
node)
  command -v node >/dev/null || missing node
  [ -d "$here/node_modules/vscode-languageserver-protocol" ] ||
    missing "vscode-languageserver-protocol (npm ci in tests/lsp_clients)"
  cd "$here"
  ORVEXASM="$binary" node --test session.test.mjs
  ;;
neovim)
  command -v nvim >/dev/null || missing nvim
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' EXIT
  ORVEXASM="$binary" TEST_DIR="$dir" timeout 60 nvim --headless -u NONE -i NONE -n -c "luafile $here/neovim.lua"
  ;;
ale)
  vim --version 2>/dev/null | grep -q '+job' || missing "vim with +job (vim-nox)"
  ale="${ALE_DIR:-/usr/share/vim-ale}"
  [ -f "$ale/plugin/ale.vim" ] || missing "ALE (vim-ale)"
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' EXIT
  # Ex mode reads no terminal, and its sleep still runs the jobs' callbacks;
  # the script writes what it found to a file, as Ex mode shows nothing.
  status=0
  ORVEXASM="$binary" TEST_DIR="$dir" ALE_DIR="$ale" timeout 30 \
    vim -N -u NONE -i NONE -n -es -S "$here/ale.vim" </dev/null || status=$?
  cat "$dir/result" 2>/dev/null || echo "ale: the script stopped before its end (status $status)"
  [ "$status" = 0 ] && grep -q '^ale: both files' "$dir/result"
  ;;
eglot)
  command -v emacs >/dev/null || missing emacs
  emacs --batch -q --eval "(unless (locate-library \"eglot\") (kill-emacs 1))" 2>/dev/null ||
    missing "eglot (elpa-eglot)"
  dir="$(mktemp -d)"
  trap 'rm -rf "$dir"' EXIT
  ORVEXASM="$binary" TEST_DIR="$dir" timeout 30 emacs --batch -q -l "$here/eglot.el"
  ;;
esac
