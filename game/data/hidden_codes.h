// CONTENT: the hidden-mode code table, authored here until the data generator's manifest
// carries it. 22 six-digit codes, one decimal digit per 4 bits (first digit in bits 20-23),
// then a 0 that ends the table. Entry n selects the n-th hidden option of the round start.
#pragma once

#include "source/machine/image.h"

namespace vz {

constexpr u32 kHiddenCodes = 22;
extern const GameArray<u32, kHiddenCodes + 1> hidden_mode_code_table;
// The authored codes as six-digit decimal texts, in table order.
extern const char* const kHiddenCodeDigits[kHiddenCodes];

}  // namespace vz
