#!/usr/bin/env bash
# The iCE40 program swap against a full rebuild, on the example of
# examples/ice40: a new program put into the placed design by
# `orvexasm -f mem` and icebram (and icepack for the bitstream), against
# synthesis, place and route and icepack of the design with the program in
# its ROM. Prints the medians and their ratio.
#
#   bench/ice40_swap.sh [ORVEXASM]   (default: build/default/orvexasm, built if missing)
#
# Environment: BENCH_RUNS (timed runs of the swap, default 30; the rebuild
# runs a third as often, at least 3). Needs yosys, nextpnr-ice40 and
# fpga-icestorm; hyperfine is installed from Debian with apt-get if missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
asm="${1:-$root/build/default/orvexasm}"
runs="${BENCH_RUNS:-30}"
rebuild_runs=$(( runs / 3 > 3 ? runs / 3 : 3 ))
if [ ! -x "$asm" ]; then
    cmake --preset default -S "$root" >/dev/null
    cmake --build --preset default --target orvexasm >/dev/null
fi
asm="$(cd "$(dirname "$asm")" && pwd)/$(basename "$asm")"
if ! command -v hyperfine >/dev/null 2>&1; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get install -y hyperfine >/dev/null
fi
for tool in yosys nextpnr-ice40 icebram icepack; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/ice40/." "$work"
cd "$work"
make -s ORVEXASM="$asm" rom.asc count.mem

# The rebuild: the ROM initialised from the program itself.
sed 's/placeholder.hex/count.mem/' rom.v > rebuild.v
swap="$asm -f mem count.asm && icebram placeholder.hex count.mem < rom.asc > count.asc && icepack count.asc count.bin"
rebuild="yosys -q -p 'synth_ice40 -top rom -json rebuild.json' rebuild.v && nextpnr-ice40 -q --hx1k --package tq144 --pcf rom.pcf --json rebuild.json --asc rebuild.asc && icepack rebuild.asc rebuild.bin"

hyperfine -N --style basic --warmup 2 --runs "$runs" --export-json times_swap.json "sh -c '$swap'" >/dev/null
hyperfine -N --style basic --warmup 1 --runs "$rebuild_runs" --export-json times_rebuild.json "sh -c \"$rebuild\"" >/dev/null
median() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['median'])" "$1"; }
s="$(median times_swap.json)"
r="$(median times_rebuild.json)"
awk -v s="$s" -v r="$r" 'BEGIN {
    printf "iCE40 program swap (orvexasm -f mem, icebram, icepack): %.1f ms\n", 1000 * s
    printf "full rebuild (yosys synth_ice40, nextpnr-ice40, icepack): %.1f ms\n", 1000 * r
    printf "the swap takes 1/%.0f of the rebuild\n", r / s
}'
