#!/usr/bin/env bash
# Builds the benchmark program (Release) and prints microseconds per molecule
# over the two data sets for the library's main paths.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARET_BUILD_TESTS=OFF -DZARET_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build/bench -j "${JOBS:-2}" --target zaret_bench
build/bench/bench/zaret_bench
