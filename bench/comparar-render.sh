#!/usr/bin/env bash
# Times, as whole commands side by side, vornaweb-render against WeasyPrint and
# wkhtmltopdf on the report fixtures given to them as HTML (to them the layout
# directives are comments, so their page counts differ: the ratio is context,
# not a like-for-like measure).
# Usage: bench/comparar-render.sh [--instala] [RUNS]
#   --instala  installs weasyprint, wkhtmltopdf and xvfb (Debian) first; they
#              are never part of scripts/install-deps.
set -euo pipefail
SRC="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$SRC/build}"
if [ "${1:-}" = "--instala" ]; then
  shift
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    weasyprint wkhtmltopdf xvfb xauth >/dev/null
fi
RUNS="${1:-10}"
RENDER="$BUILD/vornaweb-render"
[ -x "$RENDER" ] || { echo "build vornaweb-render first" >&2; exit 1; }
TMP="$(mktemp -d)"; trap 'rm -rf "$TMP"' EXIT

# Wall-clock milliseconds per run of a command, averaged over RUNS.
tiempo() {
  local t0 t1
  "$@" >/dev/null 2>&1 || { echo "fallo"; return; }   # warm-up, and check it works
  t0=$(date +%s%N)
  for ((i = 0; i < RUNS; i++)); do "$@" >/dev/null 2>&1; done
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / RUNS / 1000000 ))
}
paginas() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }

printf '%-16s %-14s %8s %7s\n' fixture motor "ms/run" paginas
for f in informe documento50; do
  markup="$SRC/tests/fixtures/report/$f.htm"
  # The fixtures are Windows-1252; the HTML engines read it declared as such.
  html="$TMP/$f.html"
  { echo '<meta charset="windows-1252">'; cat "$markup"; } > "$html"
  ms=$(tiempo "$RENDER" "$markup" "$TMP/$f-vw.pdf")
  printf '%-16s %-14s %8s %7s\n' "$f" vornaweb-render "$ms" "$(paginas "$TMP/$f-vw.pdf")"
  if command -v weasyprint >/dev/null; then
    ms=$(tiempo weasyprint "$html" "$TMP/$f-wp.pdf")
    printf '%-16s %-14s %8s %7s\n' "$f" weasyprint "$ms" "$(paginas "$TMP/$f-wp.pdf")"
  fi
  if command -v wkhtmltopdf >/dev/null; then
    ms=$(tiempo xvfb-run -a wkhtmltopdf -q "$html" "$TMP/$f-wk.pdf")
    printf '%-16s %-14s %8s %7s\n' "$f" wkhtmltopdf "$ms" "$(paginas "$TMP/$f-wk.pdf")"
  fi
done
