#!/usr/bin/env bash
# Runs one reader's libFuzzer target (made by build_fuzzers.sh) from its seed corpus with a fixed
# seed and run count, so a CI run is repeatable; the time limit only guards a slow machine.
# Usage: run_fuzzer.sh <fuzz build folder> <reader> <runs> [seconds] [libFuzzer options...].
# Exits 77 (skipped) where the target was not built (no clang or libFuzzer); any crash, leak,
# undefined behaviour, broken property, input slower than 10 s or above 2 GB fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:?fuzz build folder}"
reader="${2:?reader}"
runs="${3:?runs}"
seconds="${4:-60}"
shift $(($# < 4 ? $# : 4))
target="$(cd "$build" 2>/dev/null && pwd)/tests/fuzz/${reader}_fuzzer"
if [ ! -x "$target" ]; then
  echo "$target was not built: fuzzing skipped"
  exit 77
fi

# New inputs go to a scratch corpus, so the seeds in the tree stay as they are. libFuzzer's own
# failure code is 77, the skip code: failures are made to exit with 1.
work="$(dirname "$(dirname "$(dirname "$target")")")/run/$reader"
rm -rf "$work"
mkdir -p "$work/corpus"
cd "$work"
exec "$target" "$work/corpus" "$root/tests/fuzz/corpus/$reader" \
  -seed=1 -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -error_exitcode=1 -timeout_exitcode=1 "$@"
