// Entry points of the library as a whole.
#include "zaret.h"

extern "C" zaret_status_t zaret_init(void) { return ZARET_OK; }

extern "C" void zaret_cleanup(void) {}

extern "C" const char *zaret_version(void) {
    static constexpr char version[] = "1.1.0";
    return version;
}
