// Leaving a process room for small allocations only, to reach the paths
// where a working array cannot be had.  For death tests (the limit stays with
// the child process); not under AddressSanitizer or ThreadSanitizer, whose
// shadow memory needs the address space.  Header-only.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdio>

// Bytes of address space the process maps now; 0 when that cannot be read.
inline size_t mapped_bytes() {
    FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    size_t kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmSize: %zu kB", &kilobytes) == 1) break;
    std::fclose(status);
    return kilobytes * 1024;
}

// Caps the address space 64 KB above what is mapped now: later requests of
// megabytes fail.  False when the limit could not be set.
inline bool leave_little_memory() {
    const size_t now = mapped_bytes();
    if (now == 0) return false;
    const rlimit limit{now + (64 << 10), now + (64 << 10)};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}
