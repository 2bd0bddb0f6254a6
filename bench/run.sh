#!/usr/bin/env bash
# Measures the Release program against its yardsticks, side by side in one run, and prints ratios:
#   long words  a 64 MiB name and weapon through the longest path (answers 1 1 1), to /dev/null:
#               time against a plain reading of the same words (bench/plain.cpp), and peak
#               resident memory of each against the two words
#   start-up    instructions for a short run against a minimal C++ program printing one line
# Usage: bench/run.sh [runs]   (needs hyperfine, valgrind, GNU time and python3)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
work=$(mktemp -d /tmp/hero-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

cmake --workflow --preset default >/dev/null
cmake --build --preset default --target hero_bench_plain hero_bench_minimal >/dev/null
hero=$PWD/build/default/hero
plain=$PWD/build/default/bench/hero_bench_plain
minimal=$PWD/build/default/bench/hero_bench_minimal

# Two words of 64 MiB of every printable byte but the blank, and the answers.
python3 -c 'import sys
n = 64 << 20
word = (bytes(range(0x21, 0x7f)) * (n // 94 + 1))[:n]
sys.stdout.buffer.write(word + b"\n" + word + b" 1 1 1\n")' > "$work/in"

echo "== long words: 64 MiB name and weapon, answers 1 1 1, to /dev/null ($runs runs each)"
hyperfine --runs "$runs" --warmup 1 --style none --export-json "$work/times.json" \
    -n hero "$hero < $work/in > /dev/null" \
    -n plain "$plain < $work/in > /dev/null" >/dev/null
for program in hero plain; do
    /usr/bin/time -f %M -o "$work/rss-$program" "${!program}" < "$work/in" > /dev/null
done
python3 - "$work" <<'PY'
import json, statistics, sys
work = sys.argv[1]
times = {r["command"]: r["times"] for r in json.load(open(f"{work}/times.json"))["results"]}
for name in ("hero", "plain"):
    t = times[name]
    print(f"{name:6} median {statistics.median(t):6.3f} s, spread {min(t):.3f}-{max(t):.3f} s")
ratio = statistics.median(times["hero"]) / statistics.median(times["plain"])
print(f"  time against the plain reading: {ratio:.2f}x (goal at most 1.3x):",
      "met" if ratio <= 1.3 else "MISSED")
words = 2 * 64 * 1024  # KiB
for name in ("hero", "plain"):
    rss = int(open(f"{work}/rss-{name}").read())
    line = f"  peak RSS of {name}: {rss / 1024:.1f} MiB, {rss / words:.2f}x the two words"
    print(line + (f" (goal at most 2.5x): {'met' if rss / words <= 2.5 else 'MISSED'}"
                  if name == "hero" else ""))
PY

echo "== start-up: instructions for a whole short run"
printf 'Ann\naxe\n2\n' > "$work/short"
count() { valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | sed -n 's/.*Collected : //p'; }
story=$(count "$hero" < "$work/short")
least=$(count "$minimal" < /dev/null)
python3 -c "
s, m = $story, $least
print(f'hero {s} instructions, minimal program {m}: ratio {s / m:.3f}x (goal at most 1.1x):',
      'met' if s / m <= 1.1 else 'MISSED')"
if command -v strace >/dev/null; then
    strace -f -qq -e trace=execve,fork,vfork,clone,clone3 -o "$work/trace" "$hero" < "$work/short" > /dev/null
    echo "processes started besides the program itself: $(($(wc -l < "$work/trace") - 1))"
fi
