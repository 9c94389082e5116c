#!/usr/bin/env bash
# Builds under ThreadSanitizer (g++) the C++ test files that start threads
# and runs them, stopping at the first report.  The eight-thread test
# (tests/robustness/threads_test.cpp) is the one that shares molecules
# between threads; every other test file that starts threads runs too.
# Single-threaded tests hold no second thread for ThreadSanitizer to watch,
# so they are left to the plain and AddressSanitizer runs, and so are the
# sweeps over the whole data sets (test names containing "DataSet"), which
# take minutes under ThreadSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=${JOBS:-2}

echo "== C++ unit tests that start threads, under ThreadSanitizer"
targets=()
for source in $(grep -l -E 'std::thread|pthread_create' tests/*/*_test.cpp | sort); do
  name=${source#tests/}
  name=${name%.cpp}
  targets+=("${name//\//_}")
done
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARET_SANITIZE=thread >/dev/null
cmake --build build/tsan -j "$jobs" --target "${targets[@]}"
for target in "${targets[@]}"; do
  echo "-- $target"
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    "build/tsan/$target" --gtest_brief=1 --gtest_filter='-*DataSet*:Pathological.*'
done
