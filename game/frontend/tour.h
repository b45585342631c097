// The finishing-move tour, a reward of the treasure screen: a title card, then scene after scene
// in which a fighter performs a finishing move on a staggering opponent (both fighters for the
// friendly and baby kinds), played by the scene player on one arena, then the closing sequence
// (cast roll, credits, game over). Nothing here returns to its caller.
#pragma once

#include "content/tour_content.h"
#include "game/frontend/scenes.h"
#include "host/machine/code.h"
#include "host/machine/image.h"
#include "host/machine/regs.h"

namespace vz {

constexpr i16 kTourArena = 17;
constexpr u32 kTourArtFile = 0x6D;
constexpr i16 kTourState = 5;
// Rows of each list (its end row not counted), in the order of content::tour::Demo.
inline constexpr u32 kTourRows[content::tour::kDemos] = {8, 7, 6, 8, 7, 6, 8, 7, 5, 11, 11};

// The scene lists, each ended by a row whose marker is -1.
const GameArray<u8, 12 * sizeof(SceneRow)>& tour_list(content::tour::Demo d);

// The title card (jsrp): rA8 the title (0: none), rA9 the first of three line strings, packed one
// after another's address in a table of three u32. Clears the screen before and after.
VZ_DECLARE(demo_text_card);
// The tables of the subtitle sets' three line strings (u32 each).
u32 tour_subtitles(content::tour::Subtitles set);

// The demonstrations, entered by jump from the treasure screen.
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
// Every list in a row under one card, the baby figures last.
VZ_DECLARE(do_all_finishes);
// A baby-figure scene's performer: its animation for 32 ticks, then it turns into its baby.
VZ_DECLARE(tottlex_demo);

}  // namespace vz

// demo_text_card with its text (rA8) and lines (rA9) loaded.
#define VZ_DEMO_TEXT_CARD(text, lines) \
  VZ_JSRP_WITH(::vz::a_demo_text_card, ::vz::rA8 = (text), ::vz::rA9 = (lines))
