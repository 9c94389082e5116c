#!/usr/bin/env bash
# Installs what building and testing need: GoogleTest, the xxHash header,
# clang with its sanitizer and fuzzer runtimes (Debian), and the Python build
# tools (pip).  With --build-only, just what `pip install .` needs: the
# xxHash header.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
[ "${1:-}" = "--build-only" ] && build_only=1

need_apt=()
[ -f /usr/include/xxhash.h ] || need_apt+=(libxxhash-dev)
if [ $build_only = 0 ]; then
  [ -f /usr/include/gtest/gtest.h ] || need_apt+=(libgtest-dev)
  command -v clang++-14 >/dev/null 2>&1 || need_apt+=(clang-14)
  ls /usr/lib/llvm-14/lib/clang/14*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need_apt+=(libclang-rt-14-dev)
  command -v valgrind >/dev/null 2>&1 || need_apt+=(valgrind)
fi
if [ ${#need_apt[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${need_apt[@]}" >/dev/null
  else
    sudo apt-get update -qq && sudo apt-get install -y -qq "${need_apt[@]}" >/dev/null
  fi
fi
[ $build_only = 1 ] || python3 -m pip install -q -r "$here/requirements-dev.txt"
