#!/usr/bin/env bash
# Builds Release with the benchmarks, builds the benchmark worlds and times
# whole headless runs of yrk on them (median of 5), then runs yrk_bench
# (median of 5 repetitions of each benchmark).
# Prints one table (figure, today, goal, pass) and writes it as JSON.
#
#   tools/bench.sh [OUT.json]      (default build/bench/bench.json)
# YRK_BENCH_RUNS (default 5) sets the number of runs a figure is the median of,
# YRK_BENCH_REPS (default 5) the repetitions of each yrk_bench benchmark.
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/../build/bench/bench.json}")
cd "$(dirname "$0")/.."
source tools/setup.sh
yrk_install_packages
yrk_build build/bench Release -DYRK_TESTS=OFF -DYRK_BENCH=ON
bin=$(pwd)/build/bench
runs=${YRK_BENCH_RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/make_bench_worlds_tool" "$work"
printf '\nACCESSIBLE\nSKIPTOTITLE\n' >"$work/kelpoyrk.cfg"
cd "$work"

# median_us CMD...: the median wall time of CMD in microseconds.
median_us() {
  local times=() start end
  for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

# play WORLD HUNDREDTHS: starts play, unpauses and runs that much virtual time.
play() {
  "$bin/yrk" --headless --seed 1 --keys 'WAIT:20 P WAIT:20 UP' --linger "$2" --max-time "$2" "$1.YRK"
}

rows=()
# row NAME VALUE UNIT GOAL OP: OP is ge or le.
row() {
  local pass=no
  if awk -v v="$2" -v g="$4" -v op="$5" 'BEGIN { exit !((op == "ge") ? v >= g : v <= g) }'; then
    pass=yes
  fi
  rows+=("$1|$2|$3|$4|$5|$pass")
}

# times real time: virtual seconds over wall seconds.
x_real() { awk -v h="$1" -v us="$2" 'BEGIN { printf "%.0f", h * 10000 / us }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

worst=$(median_us play WORST 20000)
typical=$(median_us play TYPICAL 3600000)
empty=$(median_us play EMPTY 3600000)
row "worst case: 150 counter-loop objects" "$(x_real 20000 "$worst")" "x real time" 200 ge
row "worst case, ticks per second" "$(awk -v x="$(x_real 20000 "$worst")" 'BEGIN { printf "%.0f", x * 12.5 }')" \
  "ticks/s" 2500 ge
row "typical: 40 creatures, 10 objects, 260 items" "$(x_real 3600000 "$typical")" "x real time" 80000 ge
row "nearly empty: player and one object" "$(x_real 3600000 "$empty")" "x real time" 200000 ge

# medians_us N CMD_1 -- CMD_2 [-- CMD_3 ...]: runs the commands in turn N
# times and prints their medians in microseconds. A difference of two whole
# runs a few milliseconds long is taken this way: run one after the other in
# blocks, the medians drift apart with the machine's load.
medians_us() {
  local n=$1 cmds=() times=() k
  shift
  local cmd=""
  for arg in "$@"; do
    if [ "$arg" = -- ]; then cmds+=("$cmd"); cmd=""; else cmd+="$(printf '%q ' "$arg")"; fi
  done
  cmds+=("$cmd")
  for ((k = 0; k < ${#cmds[@]}; ++k)); do times[k]=""; done
  for ((i = 0; i < n; ++i)); do
    for ((k = 0; k < ${#cmds[@]}; ++k)); do
      start=$(date +%s%N); eval "${cmds[k]}" >/dev/null 2>&1; end=$(date +%s%N)
      times[k]+="$(((end - start) / 1000)) "
    done
  done
  for ((k = 0; k < ${#cmds[@]}; ++k)); do
    printf '%s\n' ${times[k]} | sort -n | sed -n "$(((n + 1) / 2))p"
  done | tr '\n' ' '
  echo
}

# The load's own cost: the big world to the title less the empty start, over
# the same difference for a process that only reads the file into fresh
# memory (got the way the engine gets its pool) and copies it once: both
# whole processes, timed the same way in 21 interleaved rounds
# (YRK_BENCH_LOAD_RUNS to change). The copy between warm buffers inside one
# process is shown beside it.
read -r start_empty start_big copy_empty copy_big < <(medians_us "${YRK_BENCH_LOAD_RUNS:-21}" \
  "$bin/yrk" --headless --max-time 1 -- "$bin/yrk" --headless --max-time 1 BIG.YRK -- \
  "$bin/make_bench_worlds_tool" --copy-once EMPTY.YRK -- "$bin/make_bench_worlds_tool" --copy-once BIG.YRK)
row "load of the 10 MB world, own cost over a process's read+copy" \
  "$(ratio $((start_big - start_empty)) $((copy_big - copy_empty)))" "x" 2 le
warm_copy=$("$bin/make_bench_worlds_tool" --copy BIG.YRK)
row "load of the 10 MB world, own cost over a warm read+copy" "$(ratio $((start_big - start_empty)) "$warm_copy")" \
  "x" 0 ge
# A real process: the shell's built-in true would spawn nothing.
spawn=$(median_us /bin/true)
row "start-up to the title, empty world, over spawning true" "$(ratio "$start_empty" "$spawn")" "x" 3 le
/usr/bin/time -o rss.txt -f '%M' "$bin/yrk" --headless --seed 1 --keys 'WAIT:20 P WAIT:20 UP' \
  --linger 2000 --max-time 2000 BIG.YRK >/dev/null 2>&1
rss=$(tail -1 rss.txt)
row "peak RSS, 10 MB world" "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "MiB" 64 le

# Google Benchmark ratios and rates (counters named *_ratio are goals of at most the given value).
bench_json="$work/bench.json"
# Each benchmark runs YRK_BENCH_REPS times (default 5) and its median is shown, as for the
# whole runs above: one repetition of a ratio moves by 20% with the machine's load.
reps=${YRK_BENCH_REPS:-5}
"$bin/bench/yrk_bench" --benchmark_format=json --benchmark_min_time=0.2 --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true >"$bench_json" 2>/dev/null
medians='.benchmarks[] | select(.aggregate_name == "median") | .name |= sub("_median$"; "")'
while IFS='|' read -r name value goal; do
  row "$name" "$value" "x" "$goal" le
done < <(jq -r "$medians"' | select(.ratio_goal != null)
  | "\(.name)|\(.ratio * 100 | round / 100)|\(.ratio_goal)"' "$bench_json")
while IFS='|' read -r name value unit; do
  row "$name" "$value" "$unit" 0 ge
done < <(jq -r "$medians"' | select(.ratio_goal == null)
  | "\(.name)|\(.real_time * 100 | round / 100)|\(.time_unit) a run"' "$bench_json")

printf '%-58s %14s %-12s %8s %s\n' figure today unit goal pass
json="["
for r in "${rows[@]}"; do
  IFS='|' read -r name value unit goal op pass <<<"$r"
  shown_goal=$([ "$op" = ge ] && echo ">= $goal" || echo "<= $goal")
  [ "$goal" = 0 ] && shown_goal="-" && pass="-"
  printf '%-58s %14s %-12s %8s %s\n' "$name" "$value" "$unit" "$shown_goal" "$pass"
  json+=$(printf '{"figure":"%s","value":%s,"unit":"%s","goal":"%s","pass":"%s"},' \
    "$name" "$value" "$unit" "$shown_goal" "$pass")
done
printf '%s]\n' "${json%,}" >"$out"
echo "written: $out"
