#pragma once
// Seeded mixes of every kind of symbol, each valid where it stands: plain literals, matched
// literals that agree with their match byte or part from it at any bit, new matches over
// every distance slot the output so far allows and every length tree, copies that overlap
// themselves, short repeats and long repeats of all four back offsets.
#include <stdint.h>

#include <random>

#include "tests/support/symbol_encoder.h"

// Appends `symbols` symbols to `e`; the first one written to an empty output is a literal.
void add_symbol_mix(SymbolEncoder& e, std::mt19937& gen, uint32_t symbols);
