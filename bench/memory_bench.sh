#!/usr/bin/env bash
# Resident memory of the real program in a window (on Xvfb when there is no display): on the
# first start with the tutorial playing, on the menu, and on the menu again after ten pictures
# were opened, painted a little, finished and left. Tux Paint, when installed, runs in the same
# display at the same size and its resident memory is reported beside ours, as a ratio. Asserts
# nothing; see bench/README.md for the budget.
#
#   bench/memory_bench.sh               (run from the repository root)
#
# Environment: HB_PROGRAM (default build/release/huebrush), HB_SIZE (default 540x960).
set -euo pipefail

program=${HB_PROGRAM:-build/release/huebrush}
size=${HB_SIZE:-540x960}
work=$(mktemp -d)
xvfb_pid=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

[ -x "$program" ] || { echo "error: $program is not built (scripts/test builds it)" >&2; exit 1; }
if ! command -v sqlite3 >/dev/null || { [ -z "${DISPLAY:-}" ] && ! command -v Xvfb >/dev/null; }; then
  source "$(dirname "$0")/../scripts/deps.sh"
  hb_install_memory_bench_deps
fi

source "$(dirname "$0")/window.sh"
hb_start_display 1280x2048x24
# A dummy audio device: the clips are loaded as on a machine with sound.
export SDL_AUDIODRIVER=dummy

hwm_mib() { awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# The first ten pictures are open to play and the store says the game was rated, so no panel
# stands between the menu and the tiles. The first start still shows the tutorial.
data="$work/data"
mkdir -p "$data"
sqlite3 "$data/prefs.sqlite3" \
  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
   INSERT INTO prefs VALUES ('CurrentPuzzle', 11), ('rate_game', 1);"

# Each "screenshot" marks a moment: the script then waits while the memory is read.
mark() { echo "screenshot $work/$1.png"; echo "wait 2"; }
{
  echo "wait 5.5"
  mark tutorial
  echo "tap CloseTutorial"
  echo "wait 3"
  mark menu
  for i in $(seq 0 9); do
    echo "tap Normal:$i"
    echo "wait 1.5"
    echo "tap ColorButton4"
    for x in 80 160 240 320 400 480; do echo "stroke $x 320 $x 760 0.25"; done
    echo "wait 0.5"
    echo "tap DoneeButton"
    echo "wait 3"
    [ "$i" = 9 ] && mark painted
    echo "tap MenuButton"
    echo "wait 3"
  done
  mark after_ten
} > "$work/ten.hbs"

"$program" --data-dir "$data" --size "$size" --script "$work/ten.hbs" 2>"$work/run.log" &
pid=$!
declare -A rss
for moment in tutorial menu painted after_ten; do
  while [ ! -f "$work/$moment.png" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "error: the program stopped early:" >&2; cat "$work/run.log" >&2; exit 1; }
    sleep 0.1
  done
  sleep 1
  rss[$moment]=$(rss_mib "$pid")
done
peak=$(hwm_mib "$pid")
wait "$pid" || { echo "error: the script failed:" >&2; cat "$work/run.log" >&2; exit 1; }
pid=""
renderer=$(sed -n 's/.*video: \(.*\)$/\1/p' "$work/run.log" | head -1)

echo "huebrush $size ($renderer), resident MiB:"
printf '  %-34s %8s\n' "first start, tutorial playing" "${rss[tutorial]}" "menu" "${rss[menu]}" \
  "painting screen, tenth picture done" "${rss[painted]}" "menu after ten pictures" "${rss[after_ten]}" \
  "peak (VmHWM)" "$peak"

if command -v tuxpaint >/dev/null; then
  HOME="$work/tuxhome" tuxpaint --windowed "--$size" --nosound --nofancycursors >/dev/null 2>&1 &
  pid=$!
  sleep 10
  tux=$(rss_mib "$pid")
  kill -KILL "$pid"  # it asks about saving on a polite stop
  wait "$pid" 2>/dev/null || true
  pid=""
  printf '  %-34s %8s\n' "tuxpaint, same display and size" "$tux"
  awk -v m="${rss[menu]}" -v a="${rss[after_ten]}" -v t="$tux" \
    'BEGIN {printf "  ratio to tuxpaint: menu %.2f x, after ten pictures %.2f x\n", m / t, a / t}'
else
  echo "tuxpaint is not installed: no side-by-side figure"
fi
