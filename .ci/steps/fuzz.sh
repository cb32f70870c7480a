#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer targets with the sanitizers (preset "fuzz")
# and runs each for a bounded time on its seed corpus: the assembly for
# about a minute and a half, the readers of program-memory files for about
# 45 seconds, so that the whole step stays near three minutes. Any finding
# (a crash, a sanitizer report, a broken promise of a target, a hang, a leak
# or too much memory) fails the step; the input is left under the build
# directory's fuzz-findings/, to be kept in tests/regressions/ (assembly)
# or fuzz/corpus_readers/ (readers). The assembly starts from fuzz/corpus,
# the regression inputs, the test cases and the examples.
#
#   FUZZ_SECONDS          how long to fuzz the assembly (default 90)
#   FUZZ_READER_SECONDS   how long to fuzz the readers (default 45)
#   FUZZ_BUILD            build directory (default build/fuzz, as the preset says)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-90}
reader_seconds=${FUZZ_READER_SECONDS:-45}
build=${FUZZ_BUILD:-build/fuzz}

cmake --preset fuzz -B "$build"
cmake --build "$build" -j"$(nproc)"

# The target changes its current directory on the first input, so every
# path handed to libFuzzer is absolute.
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/fuzz-findings"
rm -rf "$findings"
mkdir -p "$work/corpus" "$findings"

seeds=("$root/fuzz/corpus")
for folder in tests/regressions tests/cases examples; do
  [ -d "$root/$folder" ] && seeds+=("$root/$folder")
done

status=0
"$build/fuzz/fuzz_assembly" \
  -dict="$root/fuzz/orvex.dict" \
  -max_total_time="$seconds" \
  -max_len=20000 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$findings/" \
  "$work/corpus" "${seeds[@]}" || status=$?

if [ "$status" -eq 0 ]; then
  mkdir -p "$work/readers"
  "$build/fuzz/fuzz_readers" \
    -dict="$root/fuzz/readers.dict" \
    -max_total_time="$reader_seconds" \
    -max_len=30000 \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -print_final_stats=1 \
    -artifact_prefix="$findings/" \
    "$work/readers" "$root/fuzz/corpus_readers" || status=$?
fi

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  echo "fuzzing found a fault (status $status); inputs in $findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "fuzzing found nothing in $seconds + $reader_seconds seconds"
