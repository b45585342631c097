// The messages after a decided round: the winner's text and the announcer, the spotless win, the
// finishing move's caption, paced by pauses that stretch while speech or music plays.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

// A pause: this many ticks, then up to kBonusStretch more while a track or a stream plays.
constexpr u32 kBonusPause = 210, kBonusStretch = 180;
constexpr u32 kWinnerTextAt = 56u << 16 | 160u, kDrawAt = 88u << 16 | 160u,
              kSpotlessAt = 96u << 16 | 160u;
constexpr u16 kKeptTextId = 0x100;
constexpr u32 kDrawTicks = 64, kWinnerTextDelay = 45, kAnnouncerDelay = 40;
constexpr u32 kFinalBossChar = 25;

extern const GameArray<u32, 37> winner_texts;       // by fighter id
extern const GameArray<i16, 7> final_act_captions;  // effect by finishing kind 1..7
extern const GameString s_draw, s_spotless, s_team_1_wins, s_team_2_wins;

// jsrp from the game flow's process.
VZ_DECLARE(wait_for_bonusv);
// Plain calls: the winner's fighter id as the texts name him (rA0); the winner text (rA8).
VZ_DECLARE(get_winner_ochar);

}  // namespace vz
