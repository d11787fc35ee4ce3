#!/usr/bin/env bash
# Extracts the game's texts from the sources into a gettext template: every N_("..."), and the
# second argument of tr(engine, "...") and trWith(engine, "...", value).
# Usage: po/extract.sh OUTPUT.pot [VERSION]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
version="${2:-}"
cd "$root"
mapfile -t sources < <(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=N_ --keyword=tr:2 --keyword=trWith:2 \
  --add-comments=TRANSLATORS: --package-name=Huebrush ${version:+--package-version="$version"} \
  --sort-by-file --output="$out" "${sources[@]}"
