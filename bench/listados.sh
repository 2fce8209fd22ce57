#!/usr/bin/env bash
# Runs the listing benchmark (bench_listados) and prints, for each engine and
# listing, the time on the small and on the large demo database and their
# ratio large/small. The large one is a longer history at the small one's
# daily volume (its span in days is shown). The demo databases are made on first use and kept in
# BUILD/bench-data (the one of 1,000,000 analyses takes about ten minutes).
# Usage: bench/listados.sh [BUILDDIR]
#   VW_BENCH_PG=CONNECTION   also PostgreSQL (or VW_TEST_PG)
#   VW_BENCH_PEQUENA=N VW_BENCH_GRANDE=N   sizes (10000 and 1000000)
set -euo pipefail
BUILD="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
OUT="$BUILD/bench-data/listados.json"
mkdir -p "$BUILD/bench-data"
"$BUILD/bench/bench_listados" --benchmark_out="$OUT" --benchmark_out_format=json
python3 - "$OUT" <<'PY'
import json, sys
# The program's messages are in its own character set.
datos = json.load(open(sys.argv[1], encoding="cp1252", errors="replace"))
t = {}
for b in datos["benchmarks"]:
    if b.get("error_occurred"):
        print("error:", b["name"], b.get("error_message", ""))
        continue
    _, motor, que, n = b["name"].split("/")[:4]
    t.setdefault((motor, que), []).append((int(n), b["real_time"], b.get("filas", 0), b.get("dias", 0)))
print("%-9s %-9s %12s %12s %7s" % ("motor", "listado", "pequeña ms", "grande ms", "razón"))
for (motor, que), v in t.items():
    v.sort()
    if len(v) < 2:
        continue
    (n1, a, f1, d1), (n2, b, f2, d2) = v[0], v[-1]
    print("%-9s %-9s %12.1f %12.1f %7.2f   (%d/%d análisis en %d/%d días, %d/%d filas)" %
          (motor, que, a, b, b / a, n1, n2, d1, d2, f1, f2))
PY
