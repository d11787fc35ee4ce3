#!/usr/bin/env bash
# The browser build's libraries, built with Emscripten from Debian's own source packages of the
# versions the desktop build uses; sourced by scripts/web and scripts/test after scripts/deps.sh.
#   hb_web_env    installs what the web build needs, exports Emscripten's environment and
#                 HB_WEB_PREFIX (include/, lib/, lib/pkgconfig/, lib/cmake/ of static libraries)
#   hb_web_deps   hb_web_env, then builds every library missing from the cache
# The cache is ${XDG_CACHE_HOME:-~/.cache}/huebrush/web-<key>/, the key naming the sources' and the
# compiler's versions: a library is built once, and an interrupted build resumes at the library it
# stopped in. HB_WEB_JOBS sets the number of parallel jobs (default: every core).
# shellcheck disable=SC2164  # the build steps run with errexit (see hb_web_step)

HB_WEB_SCRIPT=$(realpath "${BASH_SOURCE[0]}")

HB_WEB_PACKAGES=(
  emscripten node-acorn tcl dpkg-dev build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libfmt-dev libcli11-dev libfast-float-dev libstb-dev
)

# Debian source packages, in build order (zlib before FreeType and libspng, SDL2 and FreeType
# before SDL2_ttf). Each version is given in full: the archive's newest may come from the security
# suite, which serves no sources.
HB_WEB_SOURCES=(
  zlib=1:1.2.13.dfsg-1
  libsdl2=2.26.5+dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  libspng=0.7.3-3
  sqlite3=3.40.1-2+deb12u2
)

# Raised whenever a build below changes what it installs, so that caches built before are rebuilt.
HB_WEB_RECIPE=1

# The header-only libraries the game uses, linked from Debian's /usr/include into the prefix.
HB_WEB_HEADERS=(nlohmann fmt CLI fast_float stb)

hb_web_env() {
  hb_install_deps "${HB_WEB_PACKAGES[@]}" || return 1
  # Debian's emcc needs Debian's acorn, which another node on PATH would not find.
  case ":${NODE_PATH:-}:" in *:/usr/share/nodejs:*) ;; *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;; esac
  local key
  key=$(hb_web_key) || { echo "error: emcc does not run; see: emcc -v" >&2; return 1; }
  export HB_WEB_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/huebrush/web-$key
  export HB_WEB_PREFIX=$HB_WEB_CACHE/prefix
  # Debian's emcc keeps a frozen cache of system libraries under /usr; ours is writable and
  # filled as libraries are needed (an empty value unfreezes it).
  export EM_CACHE=$HB_WEB_CACHE/emscripten
  export EM_FROZEN_CACHE=
  mkdir -p "$HB_WEB_PREFIX"/{include,lib/pkgconfig,lib/cmake} "$EM_CACHE"
}

# A short hash of everything the built libraries depend on.
hb_web_key() {
  local compiler
  # Debian's own frozen cache, so that no note about a cache of ours gets into the key.
  compiler=$(env -u EM_CACHE -u EM_FROZEN_CACHE emcc -v 2>&1) || return 1
  printf '%s\n' "recipe $HB_WEB_RECIPE" "${HB_WEB_SOURCES[@]}" "$compiler" \
    "$(dpkg-query -W -f='${Package} ${Version}\n' emscripten)" | sha256sum | cut -c1-12
}

hb_web_deps() {
  hb_web_env || return 1
  local lock status=0
  exec {lock}>"$HB_WEB_CACHE/lock"
  flock "$lock"
  hb_web_build_all || status=$?
  exec {lock}>&-
  return $status
}

hb_web_build_all() {
  local entry missing=()
  mkdir -p "$HB_WEB_CACHE"/{stamps,logs,downloads,work}
  for entry in "${HB_WEB_SOURCES[@]}"; do
    [ -f "$HB_WEB_CACHE/stamps/${entry%%=*}" ] || missing+=("$entry")
  done
  hb_web_link_headers || return 1
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Building the web libraries into $HB_WEB_PREFIX (logs in $HB_WEB_CACHE/logs)"
  hb_web_step sources hb_web_fetch "${missing[@]}" || return 1
  [ -f "$HB_WEB_CACHE/stamps/emscripten" ] || hb_web_step emscripten hb_web_build_system_libs || return 1
  for entry in "${missing[@]}"; do
    hb_web_step "${entry%%=*}" hb_web_build "$entry" || return 1
  done
  # Everything is built: what it was built from is no longer needed.
  rm -rf "$HB_WEB_CACHE"/{apt,downloads,work}
}

hb_web_link_headers() {
  local name
  for name in "${HB_WEB_HEADERS[@]}"; do
    if [ ! -d "/usr/include/$name" ]; then
      echo "error: /usr/include/$name is missing; install its Debian package (see HB_WEB_PACKAGES)" >&2
      return 1
    fi
    ln -sfn "/usr/include/$name" "$HB_WEB_PREFIX/include/$name"
  done
}

# Runs one step in a bash of its own (so that any failing command stops it), its output in a log;
# prints a line with the time it took, and the log's tail when it fails.
hb_web_step() {
  local name=$1 log=$HB_WEB_CACHE/logs/$1.log start=$SECONDS status=0 jobs=${HB_WEB_JOBS:-$(nproc)}
  shift
  printf '  %-14s ' "$name"
  HB_WEB_JOBS=$jobs EMCC_CORES=$jobs bash -euo pipefail -c 'source "$0"; "$@"' "$HB_WEB_SCRIPT" "$@" \
    >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    echo "FAILED after $((SECONDS - start)) s; the end of $log:"
    tail -n 30 "$log" | sed 's/^/    /'
    return $status
  fi
  [ "$name" = sources ] || touch "$HB_WEB_CACHE/stamps/$name"
  echo "done in $((SECONDS - start)) s"
}

# --- The steps below run in the bash that hb_web_step starts. ---

# Runs apt-get or apt-cache with a sources list and state of the cache's own, leaving the
# machine's alone.
hb_web_apt() {
  local tool=$1 dir=$HB_WEB_CACHE/apt
  shift
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial"
  cat >"$dir/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
EOF
  "$tool" -q -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1 "$@"
}

# The source package's .dsc file in the cache's downloads (its name has no epoch).
hb_web_dsc() {
  local name=${1%%=*} version=${1#*=}
  echo "$HB_WEB_CACHE/downloads/${name}_${version#*:}.dsc"
}

# Downloads the source packages not downloaded before.
hb_web_fetch() {
  local entry wanted=()
  for entry in "$@"; do
    [ -f "$(hb_web_dsc "$entry")" ] || wanted+=("$entry")
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  hb_web_apt apt-get update
  cd "$HB_WEB_CACHE/downloads"
  if ! hb_web_apt apt-get source --download-only "${wanted[@]}"; then
    echo "error: the archive does not serve one of: ${wanted[*]}"
    echo "It serves (put the versions in HB_WEB_SOURCES in scripts/webdeps.sh):"
    for entry in "${wanted[@]}"; do
      echo "  ${entry%%=*}=$(hb_web_apt apt-cache showsrc --only-source "${entry%%=*}" | sed -n 's/^Version: //p' | sort -V | tail -n 1)"
    done
    return 1
  fi
}

# Unpacks one source package (with Debian's patches applied) and builds it with its builder.
hb_web_build() {
  local name=${1%%=*} version=${1#*=}
  version=${version#*:}
  export HB_WEB_UPSTREAM=${version%%[-+]*}
  # dpkg-source puts the original tarballs beside the tree it unpacks: both go in one folder.
  local work=$HB_WEB_CACHE/work/$name
  rm -rf "$work"
  mkdir -p "$work/build"
  dpkg-source -x "$(hb_web_dsc "$1")" "$work/src"
  export PKG_CONFIG_LIBDIR=$HB_WEB_PREFIX/lib/pkgconfig PKG_CONFIG_PATH=
  "hb_web_build_${name//-/_}" "$work/src" "$work/build"
  rm -rf "$work"
}

# Builds Emscripten's own libraries into its cache first: zlib's configure takes any output of the
# compiler, such as the note that emcc is building them, for a failed check.
hb_web_build_system_libs() {
  local probe=$HB_WEB_CACHE/work/probe
  mkdir -p "$probe"
  printf '#include <cstdio>\n#include <string>\nint main() { std::puts(std::to_string(1).c_str()); }\n' >"$probe/probe.cpp"
  em++ -O2 "$probe/probe.cpp" -o "$probe/probe.js"
  rm -rf "$probe"
  # Emscripten's system folder has an SDL2 package of its own that names its SDL2 port (which
  # downloads, and is not the version the game is built with); CMake would find it before ours.
  rm -rf "$EM_CACHE/sysroot/lib/cmake/SDL2" "$EM_CACHE/sysroot/bin/sdl2-config"
}

# Configures, builds and installs a CMake project as static libraries into the prefix.
hb_web_cmake() {
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$HB_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$HB_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$HB_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build" -j "$HB_WEB_JOBS"
  cmake --install "$build"
}

# Writes an SDL library's pkg-config file from its own template, as its CMake build does only for
# shared builds. Every library here is static, so what it needs is required openly (a plain
# pkg_check_modules then links everything), and the library is named by its link name.
hb_web_sdl_pc() {
  local src=$1 name=$2 link_name=$3 requires=$4 sdl_version
  sdl_version=$(sed -n 's/^set(SDL_REQUIRED_VERSION \([0-9.]*\))$/\1/p' "$src/CMakeLists.txt")
  sed -e "s|@prefix@|$HB_WEB_PREFIX|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
    -e "s|@includedir@|\${prefix}/include|; s|@VERSION@|$HB_WEB_UPSTREAM|" \
    -e "s|^Requires: sdl2 >= @SDL_VERSION@|Requires: sdl2 >= $sdl_version${requires:+, $requires}|; s|-l$name\$|-l$link_name|" \
    -e "s|@PC_REQUIRES@||; s|@PC_LIBS@||" "$src/$name.pc.in" >"$HB_WEB_PREFIX/lib/pkgconfig/$name.pc"
}

hb_web_build_zlib() {
  cd "$2"
  emconfigure "$1/configure" --static --prefix="$HB_WEB_PREFIX"
  emmake make -j "$HB_WEB_JOBS" libz.a
  emmake make install
}

# No threads: the page runs on the browser's main thread (pthreads would need cross-origin isolation).
hb_web_build_libsdl2() {
  hb_web_cmake "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

hb_web_build_freetype() {
  hb_web_cmake "$1" "$2" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

hb_web_build_libsdl2_ttf() {
  hb_web_cmake "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  hb_web_sdl_pc "$1" SDL2_ttf SDL2_ttf freetype2
}

# WAV only: every other codec is off. emcc takes "-lSDL2_mixer" for its own SDL2_mixer port (which
# downloads), so pkg-config links the library by a name of its own, as that port also does.
hb_web_build_libsdl2_mixer() {
  hb_web_cmake "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=
  ln -sfn libSDL2_mixer.a "$HB_WEB_PREFIX/lib/libSDL2_mixer_wav.a"
  hb_web_sdl_pc "$1" SDL2_mixer SDL2_mixer_wav ""
}

# One C file; built directly as Debian does (without SIMD paths), named and described as Debian's
# (with zlib required openly, as above).
hb_web_build_libspng() {
  cd "$2"
  emcc -O2 -DSPNG_DISABLE_OPT=1 -I"$HB_WEB_PREFIX/include" -c "$1/spng/spng.c" -o spng.o
  emar rcs "$HB_WEB_PREFIX/lib/libspng.a" spng.o
  install -m 644 "$1/spng/spng.h" "$HB_WEB_PREFIX/include/"
  cat >"$HB_WEB_PREFIX/lib/pkgconfig/spng.pc" <<EOF
prefix=$HB_WEB_PREFIX
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: spng
Description: PNG decoding and encoding library
Version: $HB_WEB_UPSTREAM
Requires: zlib
Libs: -L\${libdir} -lspng -lm
Cflags: -I\${includedir}
EOF
}

# The amalgamation is made natively (it needs tclsh), then compiled for the browser: one thread,
# no extensions to load, and no write-ahead log (its shared memory does not exist there; a
# "journal_mode=WAL" pragma keeps the rollback journal).
hb_web_build_sqlite3() {
  cd "$2"
  "$1/configure" --disable-tcl
  make sqlite3.c sqlite3.h
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
    -DSQLITE_ENABLE_MATH_FUNCTIONS -DSQLITE_DEFAULT_MEMSTATUS=0 -c sqlite3.c -o sqlite3.o
  emar rcs "$HB_WEB_PREFIX/lib/libsqlite3.a" sqlite3.o
  install -m 644 sqlite3.h "$1/src/sqlite3ext.h" "$HB_WEB_PREFIX/include/"
  cat >"$HB_WEB_PREFIX/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$HB_WEB_PREFIX
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: SQLite
Description: SQL database engine
Version: $HB_WEB_UPSTREAM
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF
}
