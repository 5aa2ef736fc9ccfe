#!/usr/bin/env bash
# Builds every reader's libFuzzer target with clang, in a build of its own beside the main one
# (which may use another compiler): only the libraries the targets need, at -O1, instrumented
# for libFuzzer, AddressSanitizer and UBSan.
# Usage: build_fuzzers.sh <build folder> [compiler launcher]; without one, ccache where it is
# installed. Where clang or libFuzzer is missing it says so and builds nothing; the fuzz tests
# then skip.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:?build folder}"
launcher="${2:-}"
if [ -z "$launcher" ] && command -v ccache >/dev/null 2>&1; then launcher=ccache; fi
cc="${FUZZ_CC:-clang}"
cxx="${FUZZ_CXX:-clang++}"
mkdir -p "$build"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "$cxx not found: no fuzz targets built"
  exit 0
fi
probe="$build/probe.cpp"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe"
if ! "$cxx" -fsanitize=fuzzer "$probe" -o "$build/probe" >/dev/null 2>&1; then
  echo "$cxx has no libFuzzer: no fuzz targets built"
  exit 0
fi

# Line tables only, as in the test build: reports keep file and line.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_C_FLAGS=-g1 -DCMAKE_CXX_FLAGS=-g1 \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  ${launcher:+-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} \
  -DNOVA_FUZZ=ON -DNOVA_TESTS=OFF -DNOVA_BENCH=OFF -DNOVA_GAME=ON >/dev/null
cmake --build "$build" --target fuzzers -j "${FUZZ_JOBS:-$(nproc)}"
