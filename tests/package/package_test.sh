#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: builds the .deb with CPack, checks its control data and
# contents, unpacks it into a scratch root and runs the installed program headless from there.
# The program must find its assets through its own ../share/huebrush: HB_ASSET_DIR is unset and
# the scratch root has no path back to the build tree.
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/hbpkg-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$scratch"/out/huebrush_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no huebrush_${version}_*.deb in $scratch/out: $(ls "$scratch/out")"
deb=${debs[0]}

# Control data: the name and version, and dependencies from the linked libraries (the SDL
# libraries among them), none of them a -dev package.
[ "$(dpkg-deb -f "$deb" Package)" = huebrush ] || fail "package name is $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0; do
  [[ ",$depends," == *", $lib ("* || ",$depends," == *",$lib ("* ]] || fail "Depends lacks $lib: $depends"
done
[[ $depends != *-dev* ]] || fail "Depends names a development package: $depends"

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$scratch/contents"
id=io.github.huebrush.huebrush
expected=(./usr/bin/huebrush ./usr/share/huebrush/palette.json ./usr/share/huebrush/Fonts/game.ttf
  ./usr/share/huebrush/UI/game_icon.png ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/man/man6/huebrush.6.gz
  ./usr/share/icons/hicolor/scalable/apps/$id.svg ./usr/share/doc/huebrush/screenshots/menu.png)
for size in 16 22 24 32 48 64 128 256 512; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do grep -qxF "$f" "$scratch/contents" || fail "the package lacks $f"; done
! grep -q '\.baked$' "$scratch/contents" || fail "the package holds the baker's stamp file"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
exe=$root/usr/bin/huebrush
run() { (cd "$scratch" && env -u HB_ASSET_DIR "$exe" "$@"); }
[ "$(run --version)" = "huebrush $version" ] || fail "--version says: $(run --version)"
zcat "$root/usr/share/man/man6/huebrush.6.gz" | grep -q -- 'version' || fail "the man page has no --version"

# The first run's menu: every asset it asks for must load, so the log stays empty.
cat >"$scratch/menu.hbs" <<HBS
wait 3.3
tap CloseTutorial
wait 0.3
dump $scratch/dump.json
HBS
status=0
run --headless --data-dir "$scratch/data" --script "$scratch/menu.hbs" --screenshot "$scratch/menu.png" \
  2>"$scratch/stderr" || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/stderr" >&2; fail "the installed program exited with $status"; }
[ ! -s "$scratch/stderr" ] || { cat "$scratch/stderr" >&2; fail "the installed program wrote warnings"; }
grep -q '"name": "Main"' "$scratch/dump.json" || fail "the dump does not show the menu"
grep -q '"lines": \[\]' "$scratch/dump.json" || fail "the log is not empty: $(grep -A3 '"lines"' "$scratch/dump.json")"
[ "$(head -c 8 "$scratch/menu.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG screenshot"
echo "ok: $(basename "$deb") unpacked and run from $root"
