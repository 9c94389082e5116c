#!/usr/bin/env bash
# Dumps every output of both data sets into <dir> (tools/dump_outputs.cpp),
# for comparing two builds with tools/compare_dumps.py:
#   tools/dump.sh <dir>          (builds build/tools first)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: tools/dump.sh <dir>}
mkdir -p "$out"
cmake -S "$here" -B "$here/build/tools" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARET_BUILD_TOOLS=ON \
  -DZARET_BUILD_TESTS=OFF >/dev/null
cmake --build "$here/build/tools" -j "${JOBS:-2}" --target zaret_dump_outputs >/dev/null
"$here/build/tools/zaret_dump_outputs" --names > "$out/names.txt"
"$here/build/tools/zaret_dump_outputs" "$here/tests/data/logp_opera.csv" smiles > "$out/logp_opera.txt" &
"$here/build/tools/zaret_dump_outputs" "$here/tests/data/logd74_lipophilicity.csv" smiles > "$out/logd74.txt"
wait
