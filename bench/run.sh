#!/usr/bin/env bash
# Speed and memory of the whole program on the largest legal source.
#
#   bench/run.sh            (from anywhere; builds with the default preset)
#
# Environment: BENCH_BUILD_DIR (default build/bench in the source tree),
# BENCH_RUNS (timed runs per command, default 300), BENCH_RSS_RUNS (runs per
# memory measurement, default 21; the median is taken).
#
# 1. Builds the assembler, the source generator, the floor program and the
#    empty program, and the Google Benchmark when Google Benchmark is there.
# 2. Generates the source and checks that it assembles with 0 errors, 999
#    symbols and 4095 lines.
# 3. Times the whole orvexasm process and the floor program side by side in
#    one hyperfine run and prints the ratio of the medians (target <= 1.25);
#    counts the instructions of both with callgrind, a figure that does not
#    depend on the load of the machine; runs the in-process benchmark (a
#    whole run; the listing, each program-memory format and all of them
#    written on the state of one run; the disassembly of the largest image,
#    4096 words, against the whole run: target a ratio of at most 1); counts
#    the instructions of the same source read in the extended language,
#    which must give the same files; times the largest extended source (an
#    expression for every value and target, jumps and calls to later labels
#    kept as forward references) against the base source (target <= 1.5);
#    and counts the instructions of 4000 rows from files included 8 deep,
#    and of 4000 rows expanded from macros of a library included 8 deep,
#    against the same lines in one file (target: at most 2 times each).
# 4. Measures the peak resident set of orvexasm and of the empty program and
#    prints the ratio of the medians (target <= 1.2).
# 5. Runs valgrind on an empty source and on the largest source and prints
#    both "total heap usage" lines (target: the same allocation count).
# 6. Times a new program put into the placed iCE40 design of examples/ice40
#    against a full rebuild (bench/ice40_swap.sh), when Yosys, nextpnr and
#    IceStorm are installed.
#
# The console is driven as a user would: the name, then Enter at the exit
# prompt. Missing tools (hyperfine, GNU time, valgrind) are installed from
# Debian with apt-get.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD_DIR:-$root/build/bench}"
runs="${BENCH_RUNS:-300}"
rss_runs="${BENCH_RSS_RUNS:-21}"

install_package() {
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "installing $1 with apt-get" >&2
    $sudo apt-get install -y "$1" >/dev/null 2>&1 ||
        { $sudo apt-get update >/dev/null 2>&1 && $sudo apt-get install -y "$1" >/dev/null; }
}
command -v hyperfine >/dev/null 2>&1 || install_package hyperfine
[ -x /usr/bin/time ] || install_package time
command -v valgrind >/dev/null 2>&1 || install_package valgrind

echo "== build ($build)"
cmake --preset default -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target orvexasm generate_source bench_floor bench_empty >/dev/null
have_gbench=no
if cmake --build "$build" -j"$(nproc)" --target bench_assembly >/dev/null 2>&1; then
    have_gbench=yes
fi

asm="$build/orvexasm"
floor="$build/bench/bench_floor"
empty="$build/bench/bench_empty"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() {  # value, limit
    awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l ? "target met" : "TARGET MISSED") }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "== source"
"$build/bench/generate_source" prog.asm >summary.expected
printf 'prog\n\n' >answers
status=0
"$asm" <answers >console.txt || status=$?
summary="$(tr -d '\r' <console.txt | grep -a ' errors, ' || true)"
lines="$(tr -d '\r' <console.txt | grep -a -c -E '[0-9]+: .* \([0-9]+\)$' || true)"  # the echo lines
echo "$(wc -c <prog.asm) bytes, $lines lines echoed; console summary: $summary"
if [ "$status" -ne 0 ] || [ "$summary" != "$(cat summary.expected)" ] || [ "$lines" -ne 4095 ]; then
    echo "the largest source did not assemble as expected (status $status)" >&2
    exit 1
fi
listing_bytes="$(stat -c %s prog.txt)"
echo "listing $listing_bytes bytes, block RAM file $(wc -l <prog.ucf) lines"

echo "== time: whole process vs the floor ($runs runs each)"
echo "$(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 20 --runs "$runs" --export-json times.json \
    -n orvexasm "$asm < answers" \
    -n floor "$floor $listing_bytes < answers" 2>&1 | grep -v -E 'Warning: Command took less than 5 ms'
medians="$(grep -o '"median": *[0-9.eE+-]*' times.json | sed 's/.*: *//')"
t_asm="$(echo "$medians" | sed -n 1p)"
t_floor="$(echo "$medians" | sed -n 2p)"
t_ratio="$(ratio "$t_asm" "$t_floor")"
printf 'median: orvexasm %.2f ms, floor %.2f ms, ratio %s (<= 1.25: %s)\n' \
    "$(awk -v t="$t_asm" 'BEGIN { print t * 1000 }')" \
    "$(awk -v t="$t_floor" 'BEGIN { print t * 1000 }')" "$t_ratio" "$(verdict "$t_ratio" 1.25)"

# Instructions do not depend on what else the machine is doing.
instructions() {  # answers file, command and arguments
    local input="$1"
    shift
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$@" <"$input" 2>&1 >/dev/null |
        grep -a -o 'Collected : [0-9]*' | grep -o '[0-9]*$'
}
i_asm="$(instructions answers "$asm")"
i_floor="$(instructions answers "$floor" "$listing_bytes")"
echo "instructions (callgrind): orvexasm $i_asm, floor $i_floor, ratio $(ratio "$i_asm" "$i_floor")"

echo "== the command line vs the dialogue, and 100 sources in one command"
for i in $(seq -w 1 100); do cp prog.asm "copy$i.asm"; done
hyperfine --warmup 20 --runs "$runs" --export-json modes.json \
    -n dialogue "$asm < answers" \
    -n "command line" "$asm prog.asm" 2>&1 | grep -v -E 'Warning: Command took less than 5 ms'
medians="$(grep -o '"median": *[0-9.eE+-]*' modes.json | sed 's/.*: *//')"
m_ratio="$(ratio "$(echo "$medians" | sed -n 2p)" "$(echo "$medians" | sed -n 1p)")"
echo "median time: command line / dialogue = $m_ratio"
i_dialogue="$i_asm"
i_cli="$(instructions /dev/null "$asm" prog.asm)"
echo "instructions (callgrind): dialogue $i_dialogue, command line $i_cli," \
    "ratio $(ratio "$i_cli" "$i_dialogue") (<= 1: $(verdict "$(ratio "$i_cli" "$i_dialogue")" 1.00))"
hyperfine --warmup 3 --runs 20 --export-json copies.json \
    -n "1 source" "$asm prog.asm" -n "100 sources" "$asm copy*.asm" 2>&1 |
    grep -v -E 'Warning: Command took less than 5 ms'
medians="$(grep -o '"median": *[0-9.eE+-]*' copies.json | sed 's/.*: *//')"
c_ratio="$(ratio "$(echo "$medians" | sed -n 2p)" "$(echo "$medians" | sed -n 1p)")"
echo "100 sources take $c_ratio times as long as one (linear: about 100)"
i_copies="$(instructions /dev/null "$asm" copy*.asm)"
echo "instructions: 100 sources $i_copies, 100 x one source $((100 * i_cli))," \
    "ratio $(ratio "$i_copies" "$((100 * i_cli))")"
rm -f copy*.asm copy*.txt copy*.ucf

echo "== the extended language on the same source"
"$asm" prog.asm && cp prog.ucf base.ucf && tail -n +2 prog.txt >base.rows
i_extended="$(instructions /dev/null "$asm" --extended prog.asm)"
if cmp -s base.ucf prog.ucf && tail -n +2 prog.txt | cmp -s - base.rows; then same=yes; else same=NO; fi
echo "instructions (callgrind): --extended $i_extended, command line $i_cli," \
    "ratio $(ratio "$i_extended" "$i_cli"); the same listing and block RAM file: $same"
rm -f base.ucf base.rows

echo "== the largest extended source: an expression for every value and target"
"$build/bench/generate_source" --extended ext.asm >/dev/null
"$asm" --extended ext.asm && "$asm" prog.asm
if cmp -s ext.ucf prog.ucf; then same=yes; else same=NO; fi
hyperfine -N --warmup 20 --runs "$runs" --export-json extended.json \
    -n base "$asm prog.asm" -n extended "$asm --extended ext.asm" 2>&1 |
    grep -v -E 'Warning: Command took less than 5 ms'
medians="$(grep -o '"median": *[0-9.eE+-]*' extended.json | sed 's/.*: *//')"
e_ratio="$(ratio "$(echo "$medians" | sed -n 2p)" "$(echo "$medians" | sed -n 1p)")"
i_ext_source="$(instructions /dev/null "$asm" --extended ext.asm)"
echo "median time: extended source / base source = $e_ratio (<= 1.5: $(verdict "$e_ratio" 1.5));" \
    "instructions $i_ext_source against $i_cli, ratio $(ratio "$i_ext_source" "$i_cli");" \
    "the same block RAM file: $same"
rm -f ext.asm ext.txt ext.ucf

echo "== included files 8 deep: 4000 rows from them, against the same 4000 lines in one file"
# Each of l1.inc ... l8.inc holds 500 lines of code and comments and includes
# the next; flat.asm holds the same lines in the same order.
: >flat.asm
for depth in 1 2 3 4 5 6 7 8; do
    {
        for n in $(seq 1 125); do
            # A label every 16 blocks keeps each jump in reach.
            label="        "
            if [ "$((n % 16))" -eq 1 ]; then label="l${depth}_$((n / 16)): "; fi
            printf '%sLDL R1, %d\n        ADD R1, R2  ; sum\n        JNZ l%d_%d\n; a comment line\n' \
                "$label" "$((n % 200))" "$depth" "$((n / 16))"
        done
    } >"body$depth.txt"
done
for depth in 1 2 3 4 5 6 7 8; do
    {
        head -n 499 "body$depth.txt"
        if [ "$depth" -lt 8 ]; then printf '.INCLUDE "l%d.inc"\n' "$((depth + 1))"; else tail -n 1 "body$depth.txt"; fi
    } >"l$depth.inc"
done
printf '.EXTENDED\nPRAM 4\n.INCLUDE "l1.inc"\n' >nested.asm
{
    printf '.EXTENDED\nPRAM 4\n'
    for depth in 1 2 3 4 5 6 7 8; do head -n 499 "body$depth.txt"; done
    tail -n 1 body8.txt
} >flat.asm
"$asm" -Werror nested.asm && "$asm" -Werror flat.asm
if cmp -s nested.ucf flat.ucf; then same=yes; else same=NO; fi
i_nested="$(instructions /dev/null "$asm" nested.asm)"
i_flat="$(instructions /dev/null "$asm" flat.asm)"
echo "instructions (callgrind): 8 deep $i_nested, one file $i_flat," \
    "ratio $(ratio "$i_nested" "$i_flat") (<= 2: $(verdict "$(ratio "$i_nested" "$i_flat")" 2.00)); the same block RAM file: $same"
rm -f body?.txt l?.inc nested.* flat.*

echo "== macros: 4000 rows expanded from a library included 8 deep, against the same 4000 lines in one file"
# m1.inc ... m7.inc each include the next; m8.inc defines BLOCK, whose four
# body lines make one block of the lines above. calls.asm calls it 1000
# times; expanded.asm holds the lines the calls make.
for depth in 1 2 3 4 5 6 7; do printf '; library level %d\n.INCLUDE "m%d.inc"\n' "$depth" "$((depth + 1))" >"m$depth.inc"; done
printf '.MACRO BLOCK value, target\n        LDL R1, \\value\n        ADD R1, R2  ; sum\n        JNZ \\target\n; a comment line\n.ENDM\n' >m8.inc
{
    printf '.EXTENDED\nPRAM 4\n.INCLUDE "m1.inc"\n'
    for n in $(seq 1 1000); do
        label="        "
        if [ "$((n % 16))" -eq 1 ]; then label="b_$((n / 16)): "; fi
        printf '%sBLOCK %d, b_%d\n' "$label" "$((n % 200))" "$((n / 16))"
    done
} >calls.asm
{
    printf '.EXTENDED\nPRAM 4\n'
    for n in $(seq 1 1000); do
        label="        "
        if [ "$((n % 16))" -eq 1 ]; then label="b_$((n / 16)): "; fi
        printf '%sLDL R1, %d\n        ADD R1, R2  ; sum\n        JNZ b_%d\n; a comment line\n' \
            "$label" "$((n % 200))" "$((n / 16))"
    done
} >expanded.asm
"$asm" -Werror calls.asm && "$asm" -Werror expanded.asm
if cmp -s calls.ucf expanded.ucf; then same=yes; else same=NO; fi
i_calls="$(instructions /dev/null "$asm" calls.asm)"
i_expanded="$(instructions /dev/null "$asm" expanded.asm)"
echo "instructions (callgrind): macros $i_calls, one file $i_expanded," \
    "ratio $(ratio "$i_calls" "$i_expanded") (<= 2: $(verdict "$(ratio "$i_calls" "$i_expanded")" 2.00)); the same block RAM file: $same"
rm -f m?.inc calls.* expanded.*

if [ "$have_gbench" = yes ]; then
    echo "== in-process run (Google Benchmark)"
    "$build/bench/bench_assembly" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        2>/dev/null >gbench.txt
    grep -E '(serverEdit|wholeRun|listingAlone|oneFormat/[0-9]+|allFormats|disassembleLargestImage)_(median|stddev)' \
        gbench.txt
    # The median wall times, in milliseconds (both are reported in ms).
    t_whole="$(awk '$1 == "wholeRun_median" { print $2 }' gbench.txt)"
    t_dis="$(awk '$1 == "disassembleLargestImage_median" { print $2 }' gbench.txt)"
    d_ratio="$(ratio "$t_dis" "$t_whole")"
    echo "disassembling the largest image / assembling the largest source: $d_ratio" \
        "(<= 1: $(verdict "$d_ratio" 1))"
    # The language server: a didChange of the largest source's whole text to
    # its publishDiagnostics written.
    t_edit="$(awk '$1 == "serverEdit_median" { print $2 }' gbench.txt)"
    echo "language server, didChange to publishDiagnostics of the largest source: $t_edit ms" \
        "(<= 2: $(verdict "$t_edit" 2))"
fi

echo "== peak memory: orvexasm vs an empty program (median of $rss_runs runs)"
rss() {  # answers file, command and arguments
    local input="$1"
    shift
    for _ in $(seq "$rss_runs"); do
        /usr/bin/time -f %M -o rss.txt "$@" <"$input" >/dev/null
        cat rss.txt
    done | median
}
: >empty.asm
printf 'empty\n\n' >answers.empty
r_asm="$(rss answers "$asm")"
r_empty="$(rss answers "$empty")"
r_ratio="$(ratio "$r_asm" "$r_empty")"
echo "orvexasm $r_asm KiB, empty program $r_empty KiB, ratio $r_ratio (<= 1.2: $(verdict "$r_ratio" 1.2))"
echo "for comparison: orvexasm on an empty source $(rss answers.empty "$asm") KiB," \
    "the floor program $(rss answers "$floor" "$listing_bytes") KiB"

echo "== heap allocations (valgrind)"
heap() {  # source name
    printf '%s\n\n' "$1" | valgrind "$asm" 2>&1 >/dev/null | grep -a 'total heap usage' | sed 's/^==[0-9]*== *//'
}
h_empty="$(heap empty)"
h_large="$(heap prog)"
echo "empty source:   $h_empty"
echo "largest source: $h_large"
a_empty="$(echo "$h_empty" | awk '{ print $4 }')"
a_large="$(echo "$h_large" | awk '{ print $4 }')"
if [ "$a_empty" = "$a_large" ]; then
    echo "allocations: $a_empty and $a_large (the same: target met)"
else
    echo "allocations: $a_empty and $a_large (TARGET MISSED)"
fi

echo "== iCE40 program swap against a rebuild"
if command -v yosys >/dev/null && command -v nextpnr-ice40 >/dev/null && command -v icebram >/dev/null; then
    "$root/bench/ice40_swap.sh" "$asm"
else
    echo "skipped: yosys, nextpnr-ice40 and fpga-icestorm are not all installed"
fi
