#!/usr/bin/env bash
# The running program's CPU time as a share of one core, on a virtual display, in a window or
# full screen:
#   bench/window_cost.sh [--fullscreen] [--runs=N] [--warmup=W] [--seconds=S] [--pads=FILE] PROGRAM [PROGRAM ...]
# Each program runs N times (default 3), the programs taking turns, so that a loaded machine
# weighs on each alike. A run waits W seconds (default 45: the intro pictures and the title are
# over, a demonstration fight runs), then reads the process's user and system time from /proc
# over S seconds (default 20), every thread's time as the scheduler counts it. With --pads every
# run plays the same recorded game, so that the programs are measured over the same pictures (the
# demonstrations otherwise differ from run to run). Prints one line a run and each program's
# median. The data set is the one beside the first program (VZ_DATA overrides it).
set -euo pipefail

fullscreen=0 runs=3 warmup=45 seconds=20
programs=() args=()
for a in "$@"; do
  case "$a" in
    --fullscreen) fullscreen=1 ;;
    --runs=*) runs=${a#*=} ;;
    --warmup=*) warmup=${a#*=} ;;
    --seconds=*) seconds=${a#*=} ;;
    --pads=*) args+=("--pads=$(realpath "${a#*=}")") ;;
    *) programs+=("$(realpath "$a")") ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || { sed -n 2,9p "$0" >&2; exit 2; }
export VZ_DATA=${VZ_DATA:-$(dirname "${programs[0]}")/data}
export SDL_AUDIODRIVER=dummy

# A display of its own: the server picks a free number and writes it once it takes connections
# (a number of our choosing may be another program's), and never resets between the runs.
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r number < "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$number
# Nanoseconds run by every thread of the process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

declare -A results
for ((r = 1; r <= runs; ++r)); do
  for p in "${programs[@]}"; do
    (cd "$work" && exec "$p" "${args[@]}") >/dev/null 2>&1 &
    pid=$!
    sleep "$warmup"
    if [ "$fullscreen" = 1 ]; then
      # Alt+Enter, as a player would switch (there is no window manager to activate it).
      window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
      [ -n "$window" ] && xdotool windowfocus "$window" key alt+Return
      sleep 3
    fi
    a=$(cpu_ns "$pid")
    sleep "$seconds"
    b=$(cpu_ns "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    share=$(awk -v t=$((b - a)) -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / 1e9 / s }')
    echo "run $r $p: $share% of a core"
    results[$p]+="$share "
  done
done
for p in "${programs[@]}"; do
  echo "median $p: $(tr ' ' '\n' <<<"${results[$p]}" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')% of a core"
done
