// The road from the last won battle of a one-player game (or the tournament's final) to game
// over: the final boss's death, the treasure screen and its rewards, the winner's ending, the
// cast roll and the credits. Everything runs in the one process the round loop was running and
// passes control by process-stack calls and jumps; nothing returns to the round loop.
#pragma once

#include "content/roster.h"
#include "game/kernel/proc_data.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kEndingCharacters = roster::kFighters;
constexpr u32 kTreasures = 12, kRandomPrizes = 11;
constexpr u32 kPageEnd = 0xFFFFFFFE, kListEnd = 0xFFFFFFFF;
constexpr i16 kFinalBoss = 25;
constexpr u16 kSceneProcId = 0x100, kBlinkProcId = 0x29, kWordsProcId = 0x28, kCastPoseId = 1,
              kCastBoomId = 0x10D;
constexpr u32 kEndingArtSlot = 1;  // the ending pictures' art bank
constexpr u32 kMusicEnding = 24, kMusicChampion = 25, kMusicCast = 20;

// Text lists: u32 string references, kPageEnd after each page, kListEnd after the last.
// Ending tables by character id: the story (0: none), the picture file (0: the portrait ending)
// and the picture's left and right images.
extern const GameArray<u32, kEndingCharacters> ending_texts;
extern const GameArray<i16, kEndingCharacters> ending_pictures;
extern const GameArray<u32, 2 * kEndingCharacters> ending_images;
extern const GameArray<u32, 1> credits_list;  // the credits' text list
// The treasure names, the three screen lines, the card before the Rarazerad battle, the boss
// death texts and the cast title: string references.
extern const GameArray<u32, kTreasures> treasure_names;
extern const GameArray<u32, 3> treasure_lines;
extern const GameArray<u32, 3> rarazerad_card;
extern const GameArray<u32, 3> boss_death_texts;
extern const GameArray<u32, 4> cast_title;
// The cast pages (see credits.cpp for the layout).
extern const GameArray<u32, 1> cast_pages;

// Entries.
VZ_DECLARE(vetra_orrug_death_fx);   // jump: the final boss's defeat, then end_of_tournament
VZ_DECLARE(end_of_tournament);      // jump: the treasure screen, the cast roll, game over
VZ_DECLARE(select_yer_ending);      // jsrp; ends in a reward and game over
VZ_DECLARE(display_zipped_pic);     // jump: the treasure screen
VZ_DECLARE(do_normal_ending);       // jump: the winner's ending, then the closing sequence
VZ_DECLARE(closing_sequence);       // jump: cast roll, credits and game over
VZ_DECLARE(vz3_cast_o_characters);  // jsrp
VZ_DECLARE(game_credits);           // jsrp
VZ_DECLARE(cast_pose);              // a cast fighter's process: stands and poses
// The demonstrations the treasures offer (the tour's entries).
VZ_DECLARE(do_grimtide_tour_1);
VZ_DECLARE(do_grimtide_tour_2);
VZ_DECLARE(do_grimtide_tour_3);
VZ_DECLARE(do_grimtide_tour_4);
VZ_DECLARE(do_grimtide_tour_5);
VZ_DECLARE(do_grimtide_tour_6);
VZ_DECLARE(do_feralux_tour_1);
VZ_DECLARE(do_feralux_tour_2);
VZ_DECLARE(do_feralux_tour_3);
VZ_DECLARE(do_amicade_tour_1);
VZ_DECLARE(do_all_finishes);

// The highest treasure that may be chosen: by `ladder` (read as the ladder order does, so a
// value past the table reads its row 1), 11 in the tournament.
i16 treasure_limit();
// The treasure actions by treasure index and the random prize's actions.
extern const GameArray<u32, kTreasures> treasure_actions;
extern const GameArray<u32, kRandomPrizes> random_prizes;
extern const GameArray<i16, 4> treasure_limits;

#pragma pack(push, 1)
// The game process (id 5) while the treasure screen runs: the game flow's own cells first.
struct TreasureData : ProcData<TreasureData, 96> {
  u8 flow[24];    // 32: the game process's cells, untouched
  u32 boxes[12];  // 56: the treasure boxes in index order
  i16 limit;      // 104
  i16 choice;     // 106
  u32 arena;      // 108: the reward battle's arena record
};
#pragma pack(pop)
VZ_PDATA_AT(TreasureData, boxes, 56);
VZ_PDATA_AT(TreasureData, arena, 108);

}  // namespace vz
