#!/usr/bin/env bash
# Fuzzing: builds the libFuzzer target with the sanitizers (preset "fuzz")
# and runs it for a bounded time, about two minutes, on the seed corpus. Any
# finding (a crash, a sanitizer report, a broken promise of the target, a
# hang, a leak or too much memory) fails the step; the input is left under
# the build directory's fuzz-findings/, to be kept in tests/regressions/.
#
#   FUZZ_SECONDS   how long to fuzz (default 120)
#   FUZZ_BUILD     build directory (default build/fuzz, as the preset says)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-120}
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
for folder in tests/regressions examples; do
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

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  echo "fuzzing found a fault (status $status); inputs in $findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "fuzzing found nothing in $seconds seconds"
