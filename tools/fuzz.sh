#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS (default 60)
# from a seed corpus drawn from the data sets. Fails on any report; a
# failing input is left in build/fuzz/artifacts/ and belongs in
# tests/data/regressions/ once fixed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${FUZZ_SECONDS:-60}
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARET_BUILD_TESTS=OFF -DZARET_BUILD_FUZZERS=ON -DZARET_SANITIZE=address,undefined \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build build/fuzz -j "${JOBS:-2}"

corpus=build/fuzz/seeds
if [ ! -d "$corpus" ]; then
  mkdir -p "$corpus"
  python3 - "$corpus" <<'PY'
import csv, pathlib, sys
out = pathlib.Path(sys.argv[1])
rows = []
for name in ("logp_opera.csv", "logd74_lipophilicity.csv"):
    with open(pathlib.Path("tests/data") / name, newline="") as f:
        rows += [r["smiles"] for r in csv.DictReader(f)]
for i, smiles in enumerate(rows[::40]):
    (out / f"seed{i:04d}").write_text(smiles)
PY
  cp tests/data/regressions/* "$corpus"/ 2>/dev/null || true
fi
mkdir -p build/fuzz/artifacts
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in parse canonical sanitize descriptors; do
  echo "== fuzz_$target for ${seconds}s"
  work=build/fuzz/corpus_$target
  mkdir -p "$work"
  build/fuzz/fuzz/fuzz_$target "$work" "$corpus" -dict=fuzz/smiles.dict -max_total_time="$seconds" \
    -max_len=4096 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=build/fuzz/artifacts/$target- \
    -print_final_stats=0 2>&1 | tail -n 3
  test "${PIPESTATUS[0]}" = 0
done
