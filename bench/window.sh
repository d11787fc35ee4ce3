# Shared by the benches that run the program in a real window; sourced, not run.

# Starts a virtual display of the given screen size (as Xvfb -screen takes it, e.g. 1280x1024x24)
# when there is no display, with any command words before Xvfb (such as taskset -c 2-14), and
# exports DISPLAY; sets xvfb_pid to stop it with (empty when a display was there already).
hb_start_display() {
  local screen=$1 display=""
  shift
  xvfb_pid=""
  [ -n "${DISPLAY:-}" ] && return 0
  for n in $(seq 90 180); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  "$@" Xvfb "$display" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
}

# Resident memory of a process, in MiB.
rss_mib() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
