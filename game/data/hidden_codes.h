// The round-start codes, the one place they are written down: 22 six-digit codes in row order,
// each with the message its round prints. The kernel matches the entered digits against the
// packed table (one decimal digit per 4 bits, first digit in bits 20-23, then a 0 that ends the
// table); the round start applies the matched row's effect (game/frontend/round_codes.cpp).
#pragma once

#include <array>
#include <string_view>

#include "host/machine/image.h"

namespace vz {

constexpr u32 kHiddenCodes = 22;
extern const GameArray<u32, kHiddenCodes + 1> hidden_mode_code_table;
// The codes as six-digit decimal texts, in table order.
extern const char* const kHiddenCodeDigits[kHiddenCodes];
// The rows' messages (upper case, at most kCodeMessageRoom - 1 letters).
constexpr u32 kCodeMessageRoom = 48;
inline constexpr std::array<std::string_view, kHiddenCodes> kHiddenCodeMessages = {
    "THROWING DISABLED",
    "BLOCKING DISABLED",
    "PLAYER 1 HALF POWER",
    "PLAYER 2 HALF POWER",
    "DARK ZELKOR",
    "HOLD FLIPPERS DURING CASINO RUN",
    "PLAYER 1 QUARTER POWER",
    "PLAYER 2 QUARTER POWER",
    "FIND THE HIDDEN DUEL, ARENA AND TUNE",
    "FAST UPPERCUT RECOVERY ENABLED",
    "UNLIMITED RUN",
    "THERE IS NO KNOWLEDGE THAT IS NOT POWER",
    "ORVEL TANNISK: SANS POWER",
    "SILENT ZELKOR",
    "THROWING ENCOURAGED",
    "SEE THE VORRIN ZELKOR LIVE TOUR !!",
    "VEZI CAN BE FOUND IN THE GRAVEYARD",
    "YOU CALL THAT A COMBO? -- K.V.",
    "THE IRON MOTH SAYS HELLO -- D.R.",
    "NOBODY BEATS THE ZELKOR CREW -- M.T.",
    "BRANNEK HOLLOWAY",
    "SELDA MARROWIN",
};
constexpr bool messages_fit() {
  for (std::string_view m : kHiddenCodeMessages)
    if (m.empty() || m.size() >= kCodeMessageRoom) return false;
  return true;
}
static_assert(messages_fit(), "a code message is empty or longer than its room");
// The messages in game memory, kCodeMessageRoom bytes each, ended by 0.
extern const GameArray<u8, kHiddenCodes * kCodeMessageRoom> hidden_code_messages;

}  // namespace vz
