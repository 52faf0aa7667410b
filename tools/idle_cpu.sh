#!/usr/bin/env bash
# Runs yrk idle for a while in each front-end (the window under xvfb-run,
# the terminal under tmux, headless) and reports the CPU it used, from
# utime + stime in /proc/PID/stat. Usage: tools/idle_cpu.sh [path/to/yrk] [seconds]
set -u
program=${1:-build/release/yrk}
seconds=${2:-10}
settle=2
# The start-up questions answered and the licence window closed: the title
# screen, where the game loop runs.
keys='K C ESC'
if [[ ! -x $program ]]; then
  echo "no program at $program (build it, or pass its path)" >&2
  exit 2
fi
program=$(realpath "$program")
hz=$(getconf CLK_TCK)
work=$(mktemp -d)
socket=
cleanup() {
  tmux -L yrk_idle kill-server 2>/dev/null
  [[ -n $socket ]] && rm -f "$socket"
  rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=detect_leaks=0

cpu_ticks() {  # utime + stime of a process, in clock ticks
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }  # fields after the command name, which may hold spaces
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))  # fields 14 and 15 of the full line
}

wait_for_pid() {
  for _ in $(seq 100); do
    [[ -s $1 ]] && { cat "$1"; return 0; }
    sleep 0.1
  done
  return 1
}

measure() {  # name pid: CPU per cent of one core over the measuring time
  local name=$1 pid=$2 before after
  sleep "$settle"
  before=$(cpu_ticks "$pid") || { echo "$name: the program ended early"; return 1; }
  sleep "$seconds"
  after=$(cpu_ticks "$pid") || { echo "$name: the program ended early"; return 1; }
  awk -v n="$name" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%-9s %5.2f%% of one core (%d ticks in %d s)\n", n, 100 * t / hz / s, t, s }'
  kill -TERM "$pid" 2>/dev/null
}

if command -v xvfb-run >/dev/null; then
  xvfb-run -a sh -c "echo \$\$ > '$work/window.pid'; exec '$program' --frontend window --mute --keys '$keys'" \
    >/dev/null 2>&1 &
  runner=$!
  if pid=$(wait_for_pid "$work/window.pid"); then measure window "$pid"; fi
  wait "$runner" 2>/dev/null
else
  echo "window:   skipped (no xvfb-run)"
fi

if command -v tmux >/dev/null; then
  tmux -L yrk_idle -f /dev/null new-session -d -x 100 -y 30 \
    "sh -c 'echo \$\$ > $work/terminal.pid; exec $program --frontend terminal --mute --keys \"$keys\" 2>/dev/null'"
  socket=$(tmux -L yrk_idle display-message -p '#{socket_path}' 2>/dev/null)
  if pid=$(wait_for_pid "$work/terminal.pid"); then measure terminal "$pid"; fi
else
  echo "terminal: skipped (no tmux)"
fi

# Headless time is virtual: the figure is the CPU it takes to run the same
# stretch of game time, which it does as fast as it can.
TIMEFORMAT='%U %S'
times=$({ time "$program" --frontend headless --mute --keys "$keys" --linger $((seconds * 100)) >/dev/null 2>&1; } 2>&1)
awk -v u="${times% *}" -v s="${times#* }" -v secs="$seconds" \
  'BEGIN { printf "%-9s %5.2f%% of one core (%.2f s CPU for %d s of game time)\n", "headless", 100 * (u + s) / secs, u + s, secs }'
