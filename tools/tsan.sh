#!/usr/bin/env bash
# Builds the C++ tests under ThreadSanitizer (g++) and runs them, stopping at
# the first report.  The eight-thread test (tests/robustness/threads_test.cpp)
# is the one that shares molecules between threads; every other test that
# starts threads runs too.  Two kinds of single-threaded test are left to
# the plain and AddressSanitizer runs, as they take minutes under
# ThreadSanitizer and hold no second thread for it to watch: the sweeps over
# the whole data sets (test names containing "DataSet") and the
# pathological inputs (tests/robustness/pathological_test.cpp).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
jobs=${JOBS:-2}

echo "== C++ unit tests under ThreadSanitizer"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARET_SANITIZE=thread >/dev/null
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build/tsan -j "$jobs" --output-on-failure --timeout 600 -E 'DataSet|^Pathological\.'
