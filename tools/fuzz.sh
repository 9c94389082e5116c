#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS (default 60)
# from a seed corpus drawn from the data sets and the saved regression
# inputs.  With FUZZ_RUNS set, each target instead runs that many inputs
# from the random seed FUZZ_SEED (default 1), so that the run can be
# repeated exactly (CI does this; a timed run explores anew each time);
# FUZZ_RUNS_<TARGET> gives one target its own count.
# Fails when any target reports (crash, leak, undefined behaviour,
# timeout, memory limit); the report is printed and the failing input is
# left in build/fuzz/artifacts/.  Once fixed, such an input is kept,
# minimized, in tests/data/regressions/<target>-<short description>, which
# the unit tests replay.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-parse canonical sanitize descriptors}
if [ -n "${FUZZ_RUNS:-}" ]; then
  budget=(-runs="$FUZZ_RUNS" -seed="${FUZZ_SEED:-1}")
  echo "== libFuzzer targets, $FUZZ_RUNS inputs each from seed ${FUZZ_SEED:-1}"
else
  budget=(-max_total_time="$seconds")
  echo "== libFuzzer targets, ${seconds}s each"
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARET_BUILD_TESTS=OFF -DZARET_BUILD_FUZZERS=ON -DZARET_SANITIZE=address,undefined \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build build/fuzz -j "${JOBS:-2}"

# Seeds: every 40th molecule of the data sets, then the regression inputs.
# The sanitize target reads its flags from the first two bytes, so its
# seeds carry a flag pair in front, cycling through single steps and sets.
rm -rf build/fuzz/seeds
mkdir -p build/fuzz/seeds/plain build/fuzz/seeds/sanitize build/fuzz/artifacts
python3 - build/fuzz/seeds <<'PY'
import csv, pathlib, sys
out = pathlib.Path(sys.argv[1])
rows = []
for name in ("logp_opera.csv", "logd74_lipophilicity.csv"):
    with open(pathlib.Path("tests/data") / name, newline="") as f:
        rows += [r["smiles"] for r in csv.DictReader(f)]
flag_sets = [0x3FF, 0x18B, 0x001, 0x002, 0x004, 0x008, 0x010, 0x020, 0x040, 0x080, 0x100, 0x200, 0x000]
for i, smiles in enumerate(rows[::40]):
    (out / "plain" / f"seed{i:04d}").write_text(smiles)
    flags = flag_sets[i % len(flag_sets)]
    (out / "sanitize" / f"seed{i:04d}").write_bytes(bytes([flags & 0xFF, flags >> 8]) + smiles.encode())
PY
cp tests/data/regressions/* build/fuzz/seeds/plain/
cp tests/data/regressions/* build/fuzz/seeds/sanitize/

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=""
for target in $targets; do
  # FUZZ_RUNS_<TARGET> (e.g. FUZZ_RUNS_DESCRIPTORS) sets one target's count.
  run_budget=("${budget[@]}")
  per_target="FUZZ_RUNS_${target^^}"
  if [ -n "${FUZZ_RUNS:-}" ] && [ -n "${!per_target:-}" ]; then
    run_budget=(-runs="${!per_target}" -seed="${FUZZ_SEED:-1}")
  fi
  seeds=build/fuzz/seeds/plain
  [ "$target" = sanitize ] && seeds=build/fuzz/seeds/sanitize
  work=build/fuzz/corpus_$target
  log=build/fuzz/fuzz_$target.log
  # A repeatable run starts from the seeds alone.
  [ -n "${FUZZ_RUNS:-}" ] && rm -rf "$work"
  mkdir -p "$work"
  echo "== fuzz_$target"
  if build/fuzz/fuzz/fuzz_$target "$work" "$seeds" -dict=fuzz/smiles.dict "${run_budget[@]}" \
      -max_len=4096 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="build/fuzz/artifacts/$target-" \
      -print_final_stats=1 >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
  else
    echo "fuzz_$target FAILED; report (full log in $log):"
    start=$(grep -n -m1 -E '==[0-9]+==ERROR|runtime error|ERROR: libFuzzer' "$log" | cut -d: -f1 || true)
    if [ -n "$start" ]; then sed -n "${start},$((start + 40))p" "$log"; else tail -n 40 "$log"; fi
    grep -E 'Test unit written to' "$log" || true
    failed="$failed $target"
  fi
done
if [ -n "$failed" ]; then
  echo "fuzz targets with reports:$failed"
  exit 1
fi
