#!/usr/bin/env bash
# The Debian packages Huebrush builds and runs with; sourced by scripts/play and scripts/test.
# Installs only what is missing, as root or through sudo.
HB_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libspng-dev libstb-dev zlib1g-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libfmt-dev libfast-float-dev
  librsvg2-dev libcairo2-dev fonts-comfortaa
  libgtest-dev libgmock-dev libbenchmark-dev
  xdg-utils xdg-user-dirs locales gettext
  # the man page, the desktop files' validators, and what CPack needs for the package's dependencies
  help2man desktop-file-utils appstream dpkg-dev file
)

# Runs a command as root: directly when we are root, else through sudo.
hb_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "error: need root or sudo to run: $*" >&2
    return 1
  fi
}

# The tests check that stored numbers do not follow a comma-decimal locale; they need one.
hb_install_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  echo "Adding the locale de_DE.UTF-8 for the tests"
  hb_sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "warning: could not add de_DE.UTF-8; its test will be skipped" >&2
}

hb_install_deps() {
  local missing=()
  for p in "${HB_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  hb_sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || return 1
  hb_sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The browser story's tools: Debian's chromium, and node with npm for its driver (puppeteer-core
# from the npm registry, pinned in tests/web/package-lock.json).
hb_install_browser_test_deps() {
  local extra=(chromium)
  command -v node >/dev/null || extra+=(nodejs)
  command -v npm >/dev/null || extra+=(npm)
  hb_install_deps "${extra[@]}"
}

# The idle measurement (bench/idle_bench.sh) runs the program in a window: on a machine without
# a display it starts a virtual one.
hb_install_idle_bench_deps() {
  hb_install_deps xvfb xdotool
}

# The memory measurement (bench/memory_bench.sh): a window on Xvfb where there is no display,
# sqlite3 to prepare its data folder, and Tux Paint as the side-by-side peer.
hb_install_memory_bench_deps() {
  hb_install_deps xvfb sqlite3 tuxpaint
}
