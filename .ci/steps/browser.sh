#!/usr/bin/env bash
# CI: the browser page. Installs what it needs when missing (emscripten,
# Chromium, node and npm from Debian; puppeteer-core from web/tests's
# package-lock.json, which downloads no browser), builds the native program
# the module is compared with, then builds the page with the preset "web"
# and runs its two tests: the module against the native program under node,
# and the page in headless Chromium. Under CI=true a missing piece fails
# the tests instead of skipping them. Ends with the count of node's tests.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() {
  echo "browser: $*" >&2
  exit 1
}

need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi

cmake --preset default >/dev/null
cmake --build --preset default --target orvexasm generate_source >/dev/null
(cd web/tests && npm ci --no-audit --no-fund >/dev/null)

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
cmake --workflow --preset web 2>&1 | tee "$log" || status=$?

# node's runner closes each test file with "# pass N" and "# fail N" (TAP;
# "ℹ pass N" in its human-readable form, taken too); a file
# that ran no test at all is a failure too.
read -r files passed failed < <(awk '
  function count(word,  found) {
    match($0, "(ℹ|#) " word " [0-9]+")
    found = substr($0, RSTART, RLENGTH)
    sub(/.* /, "", found)
    return found + 0
  }
  /(ℹ|#) tests [0-9]+/ { files++; if (count("tests") == 0) empty++ }
  /(ℹ|#) pass [0-9]+/ { passed += count("pass") }
  /(ℹ|#) fail [0-9]+/ { failed += count("fail") }
  END { print files + 0, passed + 0, failed + empty }' "$log")
echo "browser: $passed node tests passed, $failed failed, in $files test files"
[ "$status" -eq 0 ] || fail "the web workflow failed"
[ "$files" -eq 2 ] && [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ] ||
  fail "expected both test files to run and pass"
echo "browser: page and module good"
