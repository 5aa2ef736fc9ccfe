#!/usr/bin/env bash
# Builds the save text reader's fuzz target with clang's libFuzzer (apart from the main build,
# which may use another compiler) and runs it for a bounded time from the seed corpus.
# Usage: run_fuzzer.sh <work folder> [seconds]. Exits 77 (skipped) where clang or libFuzzer
# is missing; any crash, leak, undefined behaviour or broken round trip fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="${1:?work folder}"
seconds="${2:-30}"
cxx="${FUZZ_CXX:-clang++}"
mkdir -p "$work"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "$cxx not found: fuzzing skipped"
  exit 77
fi
probe="$work/probe.cpp"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe"
if ! "$cxx" -fsanitize=fuzzer "$probe" -o "$work/probe" >/dev/null 2>&1; then
  echo "$cxx has no libFuzzer: fuzzing skipped"
  exit 77
fi

foundation="$root/engine/foundation"
"$cxx" -std=c++20 -g -O1 -I"$root" \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "$root/tests/fuzz/NxSaveReader.fuzz.cpp" \
  "$foundation/NxSaveReader.cpp" "$foundation/NxSaveWriter.cpp" \
  "$foundation/NxSaveValue.cpp" "$foundation/NxSaveObject.cpp" \
  -o "$work/save_reader_fuzz"

# A fixed seed and run count keep a CI run repeatable; the time limit only guards a slow machine.
# New inputs go to a scratch corpus, so the seeds in the tree stay as they are. libFuzzer's own
# failure code is 77, the skip code: failures are made to exit with 1.
corpus="$work/save_reader_corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cd "$work"
exec ./save_reader_fuzz "$corpus" "$root/tests/fuzz/corpus/save_reader" \
  -seed=1 -runs=300000 -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -error_exitcode=1 -timeout_exitcode=1
