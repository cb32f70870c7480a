#!/usr/bin/env bash
# The suite wherever it is checked out: a clone in a folder that only its
# owner may enter (as root's home is, mode 0700), built and tested as root.
# The tests that run the program as an unprivileged user must not need to
# reach anything inside the checkout. Only the binary and the two test
# programs with such tests are built, so the step stays short.
#   ANYWHERE_BUILD_TYPE   the build type (default Release)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "checkout_anywhere: not root, so no test drops to another user; nothing to show here"
  exit 0
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chmod 0700 "$home"
git clone --quiet "$root" "$home/orvexasm"
build="$home/orvexasm/build"
cmake -S "$home/orvexasm" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ANYWHERE_BUILD_TYPE:-Release}" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DORVEXASM_REQUIRE_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target orvexasm test_dialogue test_faults >/dev/null
"$build/tests/test_dialogue" --gtest_filter='Dialogue.SourceThatDoesNotOpenSaysWhy'
"$build/tests/test_faults" --gtest_filter='OutputFaults.PermissionDeniedFailsTheRun'
echo "checkout_anywhere: the tests that drop to another user pass in a 0700 checkout"
