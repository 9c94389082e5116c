// RAII owner of a zeroed heap working array (released on every return path).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "molecule.h"

template <typename T>
class heap_array {
public:
    heap_array() = default;
    heap_array(const heap_array &) = delete;
    heap_array &operator=(const heap_array &) = delete;
    ~heap_array() { std::free(data_); }

    // Allocates `count` zeroed elements (at least one); false on failure.
    bool allocate(size_t count) {
        std::free(data_);
        data_ = static_cast<T *>(std::calloc(count > 0 ? count : 1, sizeof(T)));
        return data_ != nullptr;
    }
    T *data() const { return data_; }
    T &operator[](size_t i) const { return data_[i]; }

private:
    T *data_ = nullptr;
};

// A working array that lives in the per-thread scratch block for small
// molecules and on the heap above that size.
template <typename T>
struct working_array {
    heap_array<T> heap;
    T *data = nullptr;
    // Uses `scratch` when count <= scratch_count, else a zeroed heap array.
    bool acquire(T *scratch, size_t scratch_count, size_t count) {
        if (count <= scratch_count) {
            data = scratch;
            return true;
        }
        if (!heap.allocate(count)) return false;
        data = heap.data();
        return true;
    }
    T &operator[](size_t i) const { return data[i]; }
};

// A growable array of plain records (malloc based: nothing throws).
template <typename T>
struct growable {
    T *data = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    growable() = default;
    growable(const growable &) = delete;
    growable &operator=(const growable &) = delete;
    ~growable() { std::free(data); }
    bool push(const T &value) {
        if (count == capacity) {
            int64_t grown = grown_capacity(capacity > 0 ? capacity : 32, int64_t{count} + 1, sizeof(T));
            if (grown < 0) return false;
            void *p = std::realloc(data, sizeof(T) * static_cast<size_t>(grown));
            if (p == nullptr) return false;
            data = static_cast<T *>(p);
            capacity = static_cast<int32_t>(grown);
        }
        data[count++] = value;
        return true;
    }
};
