#!/usr/bin/env bash
# Checks the catalogues against the sources: each <lang>.po passes msgfmt --check and translates
# every text the sources mark (extracted afresh, so a new text without translation fails), and
# huebrush.pot holds the same texts as the sources.
# Usage: po/check.sh LANG...
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$root/po/extract.sh" "$tmp/fresh.pot" || exit 1
status=0
if ! msgcmp --use-untranslated "$root/po/huebrush.pot" "$tmp/fresh.pot" ||
   ! msgcmp --use-untranslated "$tmp/fresh.pot" "$root/po/huebrush.pot"; then
  echo "po/huebrush.pot is out of date with the sources: build the hb_pot target and translate the new texts" >&2
  status=1
fi
for lang in "$@"; do
  po="$root/po/$lang.po"
  if ! msgfmt --check --output-file=/dev/null "$po"; then
    echo "po/$lang.po: msgfmt --check fails" >&2
    status=1
  fi
  # Untranslated and fuzzy entries count as missing.
  if ! msgcmp "$po" "$tmp/fresh.pot"; then
    echo "po/$lang.po: some texts of the game have no translation" >&2
    status=1
  fi
done
exit $status
