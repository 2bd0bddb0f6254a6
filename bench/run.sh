#!/usr/bin/env bash
# Measures the Release program against the floor, side by side in one run, and prints ratios:
#   throughput  a 256 MiB name and weapon through the longest path: to /dev/null against the
#               baseline (bench/baseline.cpp: the same required work in raw system calls), and
#               to a file against cat moving the program's own output bytes; against another
#               build of the program too, when one is named
#   scaling     time and peak memory for words of 32 to 256 MiB
#   start-up    instructions for a short run against a minimal C++ program printing one line
# Usage: bench/run.sh [runs [other-hero]]   (needs hyperfine, valgrind, GNU time and python3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
other=${2:-}
work=$(mktemp -d /tmp/hero-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

cmake --workflow --preset default >/dev/null
cmake --build --preset default --target hero_bench_baseline hero_bench_minimal >/dev/null
hero=$PWD/build/default/hero
cp build/default/bench/hero_bench_minimal "$work/minimal"
cp build/default/bench/hero_bench_baseline "$work/baseline"
# The program's own output with a marker for each word: the baseline's layout.
printf '\001 \002 1 1 1\n' | "$hero" > "$work/layout"

# Writes a word of N MiB (no whitespace in it) to the named file.
word() {
    python3 -c 'import sys
n = int(sys.argv[1]) << 20
pattern = bytes(range(0x21, 0x7f))
sys.stdout.buffer.write((pattern * (n // len(pattern) + 1))[:n])' "$1" > "$2"
}
# The input for the longest path with two words of N MiB.
story_input() {
    word "$1" "$work/word"
    { cat "$work/word"; echo; cat "$work/word"; echo ' 1 1 1'; } > "$work/in-$1"
    rm "$work/word"
}

echo "== throughput: 256 MiB name and weapon, answers 1 1 1 ($runs runs each)"
story_input 256
"$hero" < "$work/in-256" > "$work/expected-out"
"$work/baseline" "$work/layout" < "$work/in-256" | cmp - "$work/expected-out"
echo "input $(stat -c %s "$work/in-256") bytes, output $(stat -c %s "$work/expected-out") bytes; the baseline writes the same"
others=()
if [ -n "$other" ]; then
    others=(-n "other > /dev/null" "$other < $work/in-256 > /dev/null")
fi
# Each run starts with the previous run's output written back, so no run pays for another's.
hyperfine --runs "$runs" --warmup 1 --prepare sync --style none --export-json "$work/throughput.json" \
    -n "hero > /dev/null" "$hero < $work/in-256 > /dev/null" \
    -n "baseline > /dev/null" "$work/baseline $work/layout < $work/in-256 > /dev/null" \
    -n "hero > file" "$hero < $work/in-256 > $work/out" \
    -n "baseline > file" "$work/baseline $work/layout < $work/in-256 > $work/out" \
    -n "cat > file" "cat $work/expected-out > $work/out" \
    "${others[@]}" >/dev/null
rm -f "$work/out"
python3 - "$work/throughput.json" <<'PY'
import json, statistics, sys
results = {r["command"]: r["times"] for r in json.load(open(sys.argv[1]))["results"]}
def line(name):
    t = results[name]
    return f"{name:20} median {statistics.median(t):7.3f} s  spread {min(t):.3f}-{max(t):.3f} s"
# cat copies file to file inside the kernel (copy_file_range): the bytes never reach memory the
# program could write from, so against a file the baseline is shown too.
pairs = [("hero > /dev/null", "baseline > /dev/null", 1.3), ("hero > file", "cat > file", 1.2),
         ("hero > file", "baseline > file", 1.2)]
if "other > /dev/null" in results:
    pairs.append(("hero > /dev/null", "other > /dev/null", 1.0))
for mine, floor, goal in pairs:
    ratio = statistics.median(results[mine]) / statistics.median(results[floor])
    print(line(mine)); print(line(floor))
    print(f"  ratio {ratio:.2f}x (goal at most {goal}x): {'met' if ratio <= goal else 'MISSED'}")
PY

echo "== scaling: time and peak RSS against the size of each word"
for mib in 32 64 128; do story_input "$mib"; done
for mib in 32 64 128 256; do
    hyperfine --runs "$runs" --style none --export-json "$work/scale-$mib.json" \
        "$hero < $work/in-$mib > /dev/null" >/dev/null
    /usr/bin/time -f %M -o "$work/rss-$mib" "$hero" < "$work/in-$mib" > /dev/null
done
python3 - "$work" <<'PY'
import json, statistics, sys
work = sys.argv[1]
base = None
for mib in (32, 64, 128, 256):
    t = statistics.median(json.load(open(f"{work}/scale-{mib}.json"))["results"][0]["times"])
    rss = int(open(f"{work}/rss-{mib}").read()) / 1024
    limit = 2.1 * 2 * mib + 8
    base = base or t / mib
    print(f"{mib:4} MiB words: {t:7.3f} s ({t / mib / base:.2f}x the time per MiB at 32), "
          f"peak RSS {rss:7.1f} MiB (limit {limit:.0f}): {'met' if rss <= limit else 'MISSED'}")
PY

echo "== start-up: instructions for a whole short run"
printf 'Ann\naxe\n2\n' > "$work/short"
count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'; }
story=$(count "$hero" < "$work/short")
minimal=$(count "$work/minimal" < /dev/null)
python3 -c "
s, m = $story, $minimal
print(f'hero {s} instructions, minimal program {m}: ratio {s / m:.3f}x (goal at most 1.1x):',
      'met' if s / m <= 1.1 else 'MISSED')"
if command -v strace >/dev/null; then
    strace -f -qq -e trace=execve,fork,vfork,clone,clone3 -o "$work/trace" "$hero" < "$work/short" > /dev/null
    echo "processes started besides the program itself: $(($(wc -l < "$work/trace") - 1))"
fi
