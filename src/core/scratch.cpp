#include "scratch.h"

namespace {
// Zero-initialised thread-local data with the default TLS model: the library
// is loaded by dlopen inside the Python module.
thread_local thread_scratch block;
}  // namespace

thread_scratch *scratch_block() { return &block; }
