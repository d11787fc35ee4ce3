#!/usr/bin/env bash
# What the game costs while nobody touches it: the real program in a window (on Xvfb when there
# is no display) for a fixed wall time on each screen, with CPU seconds used per wall second,
# frames drawn and resident memory read from /proc. Tux Paint, when installed, idles in the same
# run for comparison. Asserts nothing; see bench/README.md for the budgets.
#
#   bench/idle_bench.sh [SECONDS]       (default 20 s a screen; run from the repository root)
#
# Environment: HB_PROGRAM (default build/release/huebrush), HB_CPUS (default 2-14: the cores the
# program may use), HB_SIZE (default 540x960), HB_SCREENS (default "Painter Main"), HB_WARMUP
# (default 12 s).
set -euo pipefail

seconds=${1:-20}
program=${HB_PROGRAM:-build/release/huebrush}
cpus=${HB_CPUS:-2-14}
size=${HB_SIZE:-540x960}
# Past decoration's ten-second rest after the last touch (or the start), so what is measured is a
# screen left alone.
warmup=${HB_WARMUP:-12}
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

[ -x "$program" ] || { echo "error: $program is not built (scripts/test builds it)" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ] && { ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; }; then
  source "$(dirname "$0")/../scripts/deps.sh"
  hb_install_idle_bench_deps
fi
source "$(dirname "$0")/window.sh"
hb_start_display 1280x1024x24 taskset -c "$cpus"

# CPU ticks (user + system, every thread) of a process; the name in field 2 may hold spaces.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
# Asks a process to end, then makes it (Tux Paint may stop to ask about saving).
stop() {
  kill -TERM "$1" 2>/dev/null || true
  for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Runs a started process for the warm-up, then measures it for $seconds; prints
# "cpu_per_wall rss_mib". With `report`, the program is asked for its frames line (SIGUSR1) at
# both ends of the measurement.
measure() {
  local pid=$1 report=${2:-}
  sleep "$warmup"
  local t0 w0 t1 w1
  [ -n "$report" ] && kill -USR1 "$pid"
  t0=$(cpu_ticks "$pid"); w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$pid"); w1=$(date +%s.%N)
  [ -n "$report" ] && kill -USR1 "$pid"
  awk -v a="$t0" -v b="$t1" -v s="$w0" -v e="$w1" -v hz="$ticks" -v rss="$(rss_mib "$pid")" \
    'BEGIN {printf "%.4f %s\n", (b - a) / hz / (e - s), rss}'
  sleep 0.5  # the second frames line is written within a quarter second
}

# Clicks the menu's "Let's  paint!" button once the title card has gone (the button sits at 76 %
# of the window's height, in its middle).
close_menu_tutorial() {
  sleep 5
  local win w h
  win=$(xdotool search --sync --pid "$1" --name Huebrush | head -1)
  read -r w h < <(xdotool getwindowgeometry "$win" | awk '/Geometry/ {split($2, g, "x"); print g[1], g[2]}')
  xdotool mousemove --window "$win" $((w / 2)) $((h * 76 / 100)) click 1
}

# A data folder where the first run's tutorial has been seen, so that the menu is what shows.
data="$work/data"
printf 'wait 3.5\ntap CloseTutorial\nwait 1\n' > "$work/prep.hbs"
taskset -c "$cpus" "$program" --headless --data-dir "$data" --script "$work/prep.hbs" 2>/dev/null

printf '%-10s %10s %14s %10s\n' screen "cpu/wall" "frames drawn/s" "RSS MiB"
for scene in ${HB_SCREENS:-Painter Main}; do
  log="$work/$scene.log"
  taskset -c "$cpus" "$program" --data-dir "$data" --scene "$scene" --size "$size" 2>"$log" &
  pid=$!
  # The menu shows its tutorial video on every start: a player closes it.
  [ "$scene" = Main ] && close_menu_tutorial "$pid"
  read -r cpu rss < <(measure "$pid" report)
  stop "$pid"
  # The program's frames lines, "frames: N drawn of M stepped in S s": the first two are the
  # measurement's ends, the last one the closing line.
  fps=$(sed -n 's/.*frames: \([0-9]*\) drawn of [0-9]* stepped in \([0-9.]*\) s.*/\1 \2/p' "$log" |
        awk 'NR == 1 {d0 = $1; t0 = $2} NR == 2 {d1 = $1; t1 = $2}
             END {if (t1 > t0) printf "%.2f", (d1 - d0) / (t1 - t0); else print "?"}')
  printf '%-10s %10s %14s %10s\n' "$scene" "$cpu" "$fps" "$rss"
  [ "$scene" = Painter ] && ours_painter_cpu=$cpu && ours_painter_rss=$rss
done

if command -v tuxpaint >/dev/null; then
  SDL_AUDIODRIVER=dummy taskset -c "$cpus" tuxpaint --windowed --nosound --nofancycursors >/dev/null 2>&1 &
  pid=$!
  read -r cpu rss < <(measure "$pid")
  stop "$pid"
  printf '%-10s %10s %14s %10s\n' tuxpaint "$cpu" "-" "$rss"
  awk -v a="$ours_painter_cpu" -v b="$cpu" -v r="$ours_painter_rss" -v q="$rss" \
    'BEGIN {if (b > 0) printf "painting screen / tuxpaint: cpu %.1f x, rss %.2f x\n", a / b, r / q}'
else
  echo "tuxpaint is not installed: no side-by-side figures"
fi
