#include "elements.h"

#include <cstring>

int32_t element_from_symbol(const char *symbol) {
    if (symbol == nullptr || symbol[0] == '\0') return 0;
    // One-letter symbols, nearly every atom of a SMILES text, without the scan.
    if (symbol[1] == '\0') return element_from_letter(symbol[0]);
    // Symbols are one or two letters; a first-letter check keeps the scan cheap.
    for (int z = 1; z < ELEMENT_COUNT; ++z) {
        const char *candidate = element_table[z].symbol;
        if (candidate[0] == symbol[0] && std::strcmp(candidate + 1, symbol + 1) == 0) return z;
    }
    return 0;
}
