#!/usr/bin/env bash
# The builds users and distributions make, without a preset:
# 1. a plain Release build (-O3, which no preset builds) with g++ and with
#    clang++, warnings as errors, and its tests (but those of the real
#    clients, which the default preset runs);
# 2. a machine without GoogleTest and Google Benchmark: the configure names
#    both and what it leaves out, and the program builds and runs;
# 3. -DBUILD_TESTING=OFF: no tests, the program builds;
# 4. the presets, where a missing GoogleTest must stop the configure.
# BUILDS_DIR picks another parent directory than build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
builds="${BUILDS_DIR:-build}"
jobs="$(nproc)"

fail() {
  echo "builds: $*" >&2
  exit 1
}

for compiler in g++ clang++; do
  dir="$builds/plain-$compiler-release"
  echo "-- $compiler Release, warnings as errors ($dir)"
  CXX="$compiler" cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build "$dir" -j"$jobs" >/dev/null || {
    cmake --build "$dir" -j1 2>&1 | grep -E -A5 'warning|error' >&2 || true
    fail "the $compiler Release build failed"
  }
  # The real clients (label real_client) have run in the default preset already.
  (cd "$dir" && ctest -j"$jobs" -LE real_client --output-on-failure --no-tests=error >/dev/null) ||
    fail "the tests of the $compiler Release build failed"
done

dir="$builds/plain-without-test-libraries"
echo "-- without GoogleTest and Google Benchmark ($dir)"
rm -rf "$dir"
log="$(cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON 2>&1)" || fail "the configure failed: $log"
grep -q 'GoogleTest (GTest) not found: the GoogleTest suites are left out' <<<"$log" ||
  fail "the configure did not say that it leaves out the GoogleTest suites: $log"
grep -q 'Google Benchmark not found: bench_assembly' <<<"$log" ||
  fail "the configure did not say that it leaves out the benchmark: $log"
cmake --build "$dir" -j"$jobs" >/dev/null || fail "the program did not build without the test libraries"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp examples/multiply.asm "$work/"
program="$(cd "$dir" && pwd)/orvexasm"
(cd "$work" && printf 'multiply\n\n' | "$program" >console.txt) ||
  fail "the program built without the test libraries failed"
[ -f "$work/multiply.ucf" ] || fail "the program built without the test libraries wrote no block RAM file"

dir="$builds/plain-without-tests"
echo "-- BUILD_TESTING=OFF ($dir)"
rm -rf "$dir"
cmake -S . -B "$dir" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j"$jobs" --target orvexasm >/dev/null
[ -x "$dir/orvexasm" ] || fail "no program with BUILD_TESTING=OFF"
[ -z "$(cd "$dir" && ctest -N | grep 'Test *#' || true)" ] || fail "tests registered with BUILD_TESTING=OFF"

echo "-- the default preset without GoogleTest"
dir="$builds/preset-without-gtest"
rm -rf "$dir"
if cmake --preset default -B "$dir" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null 2>&1; then
  fail "the default preset configured without GoogleTest"
fi
rm -rf "$dir"
echo "builds: plain builds good"
