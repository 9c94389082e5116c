#include "elements.h"

#include <cstring>

int32_t element_from_symbol(const char *symbol) {
    if (symbol == nullptr || symbol[0] == '\0') return 0;
    // One-letter symbols, nearly every atom of a SMILES text, without the scan.
    if (symbol[1] == '\0') {
        switch (symbol[0]) {
        case 'H': return ELEMENT_H;
        case 'B': return ELEMENT_B;
        case 'C': return ELEMENT_C;
        case 'N': return ELEMENT_N;
        case 'O': return ELEMENT_O;
        case 'F': return ELEMENT_F;
        case 'P': return ELEMENT_P;
        case 'S': return ELEMENT_S;
        case 'K': return 19;
        case 'V': return 23;
        case 'Y': return 39;
        case 'I': return ELEMENT_I;
        case 'W': return 74;
        case 'U': return 92;
        default: return 0;
        }
    }
    // Symbols are one or two letters; a first-letter check keeps the scan cheap.
    for (int z = 1; z < ELEMENT_COUNT; ++z) {
        const char *candidate = element_table[z].symbol;
        if (candidate[0] == symbol[0] && std::strcmp(candidate + 1, symbol + 1) == 0) return z;
    }
    return 0;
}
