#!/usr/bin/env bash
# The running program's CPU time as a share of one core, on a virtual display, in a window or
# full screen:
#   bench/window_cost.sh [--fullscreen] [--double=T] [--runs=N] [--warmup=W] [--seconds=S] [--pads=FILE] PROGRAM [PROGRAM ...]
# Each program runs N times (default 3); in a run the programs play side by side, each on a
# virtual display of its own, so that whatever else the machine does weighs on each alike (the
# host's speed drifts by a fifth from minute to minute). A run waits W seconds (default 45: the
# intro pictures and the title are over, a demonstration fight runs), then reads each process's
# run time over the same S seconds (default 20), every thread's time as the scheduler counts it.
# With --pads every program plays the same recorded game, so that they are measured over the same
# pictures (the demonstrations otherwise differ from run to run). With --double, T seconds after
# the start (the intro pictures over, the menu bar enabled) each window's Screen > Screen 2X is
# chosen, as a player would. A PROGRAM may carry its own arguments in the same word
# ("build/sdl_loop --scale=2": the bare SDL loop to compare with). Prints one line a run and each
# program's median. The data set is the one beside the first program (VZ_DATA overrides it).
set -euo pipefail

fullscreen=0 double=0 runs=3 warmup=45 seconds=20
programs=() args=()
for a in "$@"; do
  case "$a" in
    --fullscreen) fullscreen=1 ;;
    --double=*) double=${a#*=} ;;
    --runs=*) runs=${a#*=} ;;
    --warmup=*) warmup=${a#*=} ;;
    --seconds=*) seconds=${a#*=} ;;
    --pads=*) args+=("--pads=$(realpath "${a#*=}")") ;;
    *)
      read -r -a words <<<"$a"
      words[0]=$(realpath "${words[0]}")
      programs+=("${words[*]}")
      ;;
  esac
done
[ ${#programs[@]} -gt 0 ] || { sed -n 2,12p "$0" >&2; exit 2; }
# The tools it drives the displays with (Debian packages xvfb and xdotool).
needs=(Xvfb)
[ "$double" != 0 ] || [ "$fullscreen" = 1 ] && needs+=(xdotool)
for tool in "${needs[@]}"; do
  command -v "$tool" >/dev/null || { echo "window_cost.sh needs $tool (apt-get install ${tool,,})" >&2; exit 2; }
done
first=(${programs[0]})
export VZ_DATA=${VZ_DATA:-$(dirname "${first[0]}")/data}
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$work"' EXIT
# A display of its own for program `$1`: the server picks a free number and writes it once it
# takes connections (a number of our choosing may be another program's), and never resets.
start_display() {
  mkfifo "$work/display$1"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display$1" >/dev/null 2>&1 &
  servers+=($!)
  read -r "number$1" < "$work/display$1" || { echo "Xvfb did not start" >&2; exit 1; }
}
for i in "${!programs[@]}"; do start_display "$i"; mkdir -p "$work/run$i"; done
# Nanoseconds run by every thread of the process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# Chooses Screen > Screen 2X in the window of process $2 on display $1 until the window is at
# least 640 pixels wide (a window that already is is left alone). The Screen menu is at the left
# of the menu bar, its third item below; the pointer goes there in steps (the menus follow the
# pointer a frame later) and Enter takes the item. The item stays greyed until the intro pictures
# are over, later on a busy machine (another copy of this script, more programs), so it tries
# again for up to a minute rather than a fixed number of times.
double_window() {
  local window X Y WIDTH HEIGHT SCREEN WINDOW
  local -x DISPLAY=$1
  local give_up=$((SECONDS + 60))
  while :; do
    window=$(xdotool search --onlyvisible --pid "$2" | head -1)
    [ -n "$window" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -ge 640 ] && return 0
    [ "$SECONDS" -lt "$give_up" ] || return 1
    xdotool mousemove $((X + 67)) $((Y + 7)) sleep 0.3 mousedown 1 sleep 0.2 mouseup 1 sleep 0.5
    for dy in 26 36 46 56 63; do xdotool mousemove $((X + 88)) $((Y + dy)) sleep 0.2; done
    xdotool sleep 1 keydown Return sleep 0.2 keyup Return sleep 2 mousemove 0 0
  done
}

declare -A results
for ((r = 1; r <= runs; ++r)); do
  pids=()
  for i in "${!programs[@]}"; do
    number=number$i
    read -r -a command <<<"${programs[$i]}"
    (cd "$work/run$i" && DISPLAY=:${!number} exec "${command[@]}" "${args[@]}") >/dev/null 2>&1 &
    pids+=($!)
  done
  started=$SECONDS
  if [ "$double" != 0 ]; then
    sleep "$double"
    # Every window at once: one program's wait for its menu does not hold up the others'.
    doubling=()
    for i in "${!programs[@]}"; do
      number=number$i
      double_window ":${!number}" "${pids[$i]}" &
      doubling+=($!)
    done
    for i in "${!programs[@]}"; do
      wait "${doubling[$i]}" || echo "run $r ${programs[$i]}: no doubled window" >&2
    done
  fi
  sleep $((warmup > SECONDS - started ? warmup - (SECONDS - started) : 0))
  if [ "$fullscreen" = 1 ]; then
    for i in "${!programs[@]}"; do
      # Alt+Enter, as a player would switch (there is no window manager to activate it).
      number=number$i
      window=$(DISPLAY=:${!number} xdotool search --onlyvisible --pid "${pids[$i]}" | head -1)
      [ -n "$window" ] && DISPLAY=:${!number} xdotool windowfocus "$window" key alt+Return
    done
    sleep 3
  fi
  before=()
  for pid in "${pids[@]}"; do before+=("$(cpu_ns "$pid")"); done
  sleep "$seconds"
  for i in "${!programs[@]}"; do
    b=$(cpu_ns "${pids[$i]}")
    share=$(awk -v t=$((b - before[i])) -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / 1e9 / s }')
    echo "run $r ${programs[$i]}: $share% of a core"
    results[${programs[$i]}]+="$share "
  done
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
done
for p in "${programs[@]}"; do
  echo "median $p: $(tr ' ' '\n' <<<"${results[$p]}" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')% of a core"
done
