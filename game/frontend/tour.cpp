/*
 * Builds the scene lists and subtitle tables in game memory from compile-time rows, and runs the
 * routines that play them. An entry routine puts its demonstration's number in rA10 and jumps to
 * demo_tour, which shows the title card, loads the arena and art, and hands the list (rA11) and
 * its art table (rA2) to the scene player. do_all_finishes does the same for every list in turn,
 * with one card and one set-up. Both end by jumping to the closing sequence. The lists, titles and
 * kTourRows are all indexed by the demonstration's number, so their orders must agree.
 */
#include "game/frontend/tour.h"

#include <iterator>

#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/finishing/tottlex.h"
#include "game/flow/game_flow.h"
#include "game/frontend/endings.h"
#include "game/kernel/anim.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

namespace tc = content::tour;

constexpr u32 kTottlexRate = 6, kTottlexTicks = 32;

// A list's rows as the tour writes them: performer, victim, their x, the scene's length.
struct Scene {
  i16 one, two, x1, x2, ticks;
};
// clang-format off
constexpr Scene kGrimtideOne[] = {{0, 1, 96, 288, 320}, {1, 19, 96, 288, 320}, {2, 0, 96, 176, 320},
    {3, 12, 96, 176, 320}, {4, 11, 96, 256, 256}, {5, 18, 48, 304, 320}, {6, 9, 96, 176, 320},
    {7, 16, 96, 240, 256}};
constexpr Scene kGrimtideTwo[] = {{8, 19, 192, 256, 320}, {9, 10, 80, 320, 320}, {10, 5, 128, 304, 384},
    {11, 6, 80, 160, 320}, {12, 1, 192, 256, 320}, {13, 12, 192, 256, 320}, {14, 18, 48, 304, 512}};
constexpr Scene kGrimtideThree[] = {{15, 18, 96, 176, 256}, {16, 10, 96, 176, 576}, {17, 5, 80, 320, 448},
    {18, 3, 64, 208, 320}, {19, 5, 80, 304, 512}, {20, 2, 128, 224, 320}};
// Lists four to six go through the performers of lists one to three again, this time with the
// second routine. The victims are the same too, except that 8 now meets 7 instead of 19.
constexpr Scene kGrimtideFour[] = {{0, 1, 96, 160, 320}, {1, 19, 96, 288, 320}, {2, 0, 32, 208, 320},
    {3, 12, 64, 256, 320}, {4, 11, 96, 176, 320}, {5, 18, 48, 128, 448}, {6, 9, 96, 192, 320},
    {7, 16, 96, 304, 320}};
constexpr Scene kGrimtideFive[] = {{8, 7, 192, 256, 384}, {9, 10, 80, 160, 320}, {10, 5, 128, 224, 512},
    {11, 6, 80, 160, 320}, {12, 1, 192, 256, 320}, {13, 12, 192, 256, 320}, {14, 18, 48, 176, 320}};
constexpr Scene kGrimtideSix[] = {{15, 18, 96, 176, 384}, {16, 10, 96, 176, 256}, {17, 5, 96, 176, 320},
    {18, 3, 96, 272, 320}, {19, 5, 80, 176, 320}, {20, 2, 128, 192, 320}};
// The three lists of this kind cover performers 0 to 19. There is no scene for 20, so the third
// list has five rows where the matching Grimtide list has six.
constexpr Scene kFeraluxOne[] = {{0, 1, 160, 224, 320}, {1, 19, 96, 176, 512}, {2, 0, 96, 176, 512},
    {3, 12, 96, 176, 384}, {4, 11, 96, 176, 512}, {5, 18, 96, 208, 320}, {6, 9, 176, 256, 320},
    {7, 16, 96, 240, 320}};
constexpr Scene kFeraluxTwo[] = {{8, 19, 192, 256, 384}, {9, 10, 112, 192, 384}, {10, 5, 160, 288, 384},
    {11, 6, 80, 160, 320}, {12, 1, 192, 304, 320}, {13, 12, 192, 296, 384}, {14, 18, 48, 304, 256}};
constexpr Scene kFeraluxThree[] = {{15, 18, 224, 304, 384}, {16, 10, 96, 192, 448}, {17, 5, 128, 224, 448},
    {18, 3, 96, 176, 448}, {19, 5, 160, 240, 448}};
// Nine rows pair up fighters 0 to 17 and both sides perform. 18 and 19 take turns instead, each
// with the other as the staggering partner and standing nearer, at 176 rather than 288.
constexpr Scene kAmicadeOne[] = {{0, 1, 96, 288, 256}, {2, 3, 96, 288, 256}, {4, 5, 96, 288, 256},
    {6, 7, 96, 288, 256}, {8, 9, 96, 288, 256}, {10, 11, 96, 288, 256}, {12, 13, 96, 288, 256},
    {14, 15, 96, 288, 256}, {16, 17, 96, 288, 256}, {18, 19, 96, 176, 256}, {19, 18, 96, 176, 256}};
// Eleven pairs, so every id from 0 to 21 appears exactly once.
constexpr Scene kTottlexList[] = {{0, 1, 96, 288, 288}, {2, 3, 96, 288, 288}, {4, 5, 96, 288, 288},
    {6, 7, 96, 288, 288}, {8, 9, 96, 288, 288}, {10, 11, 96, 288, 288}, {12, 13, 96, 288, 288},
    {14, 15, 96, 288, 288}, {16, 17, 96, 288, 288}, {18, 19, 96, 288, 288}, {20, 21, 96, 288, 288}};
// clang-format on

// The Amicade list's last rows have one performer; the victim staggers.
constexpr u32 kAmicadeSolos = 2;

// The count is kept beside the pointer because the lists differ in length and have no end row
// until fill_list writes one.
struct ListSpec {
  const Scene* rows;
  u32 count;
};
// Indexed by tc::Demo, so the order here must be the enumeration's.
constexpr ListSpec kLists[tc::kDemos] = {
    {kGrimtideOne, std::size(kGrimtideOne)},     {kGrimtideTwo, std::size(kGrimtideTwo)},
    {kGrimtideThree, std::size(kGrimtideThree)}, {kGrimtideFour, std::size(kGrimtideFour)},
    {kGrimtideFive, std::size(kGrimtideFive)},   {kGrimtideSix, std::size(kGrimtideSix)},
    {kFeraluxOne, std::size(kFeraluxOne)},       {kFeraluxTwo, std::size(kFeraluxTwo)},
    {kFeraluxThree, std::size(kFeraluxThree)},   {kAmicadeOne, std::size(kAmicadeOne)},
    {kTottlexList, std::size(kTottlexList)}};
// Compares the real list lengths with the counts published in tour.h, so that adding or removing a
// scene without updating the header stops the build.
constexpr bool rows_match() {
  for (u32 d = 0; d < tc::kDemos; ++d)
    if (kLists[d].count != kTourRows[d]) return false;
  return true;
}
static_assert(rows_match());

// The routines of row `i` of list `d`: the performer's, the victim's.
void routines_of(tc::Demo d, u32 i, u32& one, u32& two) {
  const u32 dizzy = a_amode_dizzy.address();
  // The chain tests upper bounds, so it relies on the demonstrations being numbered in the order
  // of kLists. In the Amicade list of 11 rows the solo test first holds at i = 9, since 9 + 2 >=
  // 11; rows 9 and 10 get the stagger and the others the same routine on both sides.
  if (d <= tc::kGrimtideThree)
    one = a_do_grimtide_1.address(), two = dizzy;
  else if (d <= tc::kGrimtideSix)
    one = a_do_grimtide_2.address(), two = dizzy;
  else if (d <= tc::kFeraluxThree)
    one = a_do_feralux.address(), two = dizzy;
  else if (d == tc::kAmicadeOne)
    one = a_do_amicade.address(), two = i + kAmicadeSolos >= kLists[d].count ? dizzy : one;
  else
    one = two = a_tottlex_demo.address();
}

using TourList = GameArray<u8, 12 * sizeof(SceneRow)>;

// Returns the initialiser for one list; d is captured by value because the initialiser runs after
// this function has returned. Each array has room for 12 rows, which fits the longest list of 11
// and its end row.
GameSym::Init fill_list(tc::Demo d) {
  return [d](u32 a) {
    const ListSpec& l = kLists[d];
    // Markers of 10 to 16; only their sign is read.
    const i16 marker = static_cast<i16>(10 + d % 7);
    u32 at = a;
    for (u32 i = 0; i < l.count; ++i, at += sizeof(SceneRow)) {
      u32 one = 0, two = 0;
      routines_of(d, i, one, two);
      const Scene& s = l.rows[i];
      // The fields are written by byte offset and take 20 bytes. The two routine addresses, at 10
      // and 14, do not lie on four-byte boundaries, so this layout and SceneRow have to be changed
      // together.
      wr16(at, static_cast<u16>(marker));
      wr16(at + 2, static_cast<u16>(s.one));
      wr16(at + 4, static_cast<u16>(s.two));
      wr16(at + 6, static_cast<u16>(s.x1));
      wr16(at + 8, static_cast<u16>(s.x2));
      wr32(at + 10, one);
      wr32(at + 14, two);
      wr16(at + 18, static_cast<u16>(s.ticks));
    }
    // After the loop, at points just past the last scene. Of the end row only the marker is
    // written.
    wr16(at, static_cast<u16>(kSceneListEnd));
  };
}

// Indexed by tc::Demo like kLists; each entry's place and its fill_list argument must name the
// same demonstration.
const TourList tour_lists[tc::kDemos] = {TourList{"tour_grimtide_1", fill_list(tc::kGrimtideOne)},
                                         TourList{"tour_grimtide_2", fill_list(tc::kGrimtideTwo)},
                                         TourList{"tour_grimtide_3", fill_list(tc::kGrimtideThree)},
                                         TourList{"tour_grimtide_4", fill_list(tc::kGrimtideFour)},
                                         TourList{"tour_grimtide_5", fill_list(tc::kGrimtideFive)},
                                         TourList{"tour_grimtide_6", fill_list(tc::kGrimtideSix)},
                                         TourList{"tour_feralux_1", fill_list(tc::kFeraluxOne)},
                                         TourList{"tour_feralux_2", fill_list(tc::kFeraluxTwo)},
                                         TourList{"tour_feralux_3", fill_list(tc::kFeraluxThree)},
                                         TourList{"tour_amicade_1", fill_list(tc::kAmicadeOne)},
                                         TourList{"tour_tottlex", fill_list(tc::kTottlex)}};

// The baby figures' list has no title here: it is played only by do_all_finishes, under the
// supreme title.
const GameString tour_titles[tc::kCardedDemos] = {
    {"s_tour_grimtide_1", tc::kTitles[0].data()}, {"s_tour_grimtide_2", tc::kTitles[1].data()},
    {"s_tour_grimtide_3", tc::kTitles[2].data()}, {"s_tour_grimtide_4", tc::kTitles[3].data()},
    {"s_tour_grimtide_5", tc::kTitles[4].data()}, {"s_tour_grimtide_6", tc::kTitles[5].data()},
    {"s_tour_feralux_1", tc::kTitles[6].data()},  {"s_tour_feralux_2", tc::kTitles[7].data()},
    {"s_tour_feralux_3", tc::kTitles[8].data()},  {"s_tour_amicade_1", tc::kTitles[9].data()}};
const GameString s_tour_supreme{"s_tour_supreme", tc::kSupremeTitle.data()};
const GameString tour_lines[tc::kSubtitleSets][tc::kSubtitleLines] = {
    {{"s_tour_sub_g1", tc::kSubtitles[0][0].data()},
     {"s_tour_sub_g2", tc::kSubtitles[0][1].data()},
     {"s_tour_sub_g3", tc::kSubtitles[0][2].data()}},
    {{"s_tour_sub_f1", tc::kSubtitles[1][0].data()},
     {"s_tour_sub_f2", tc::kSubtitles[1][1].data()},
     {"s_tour_sub_f3", tc::kSubtitles[1][2].data()}},
    {{"s_tour_sub_a1", tc::kSubtitles[2][0].data()},
     {"s_tour_sub_a2", tc::kSubtitles[2][1].data()},
     {"s_tour_sub_a3", tc::kSubtitles[2][2].data()}}};

// Stores the addresses of the three strings, not their text; demo_text_card reads them back as
// three consecutive words.
GameSym::Init fill_subtitles(tc::Subtitles set) {
  return [set](u32 a) {
    for (u32 i = 0; i < tc::kSubtitleLines; ++i) wr32(a + 4 * i, tour_lines[set][i].addr());
  };
}
const GameArray<u32, tc::kSubtitleLines> tour_subtitle_sets[tc::kSubtitleSets] = {
    GameArray<u32, tc::kSubtitleLines>{"tour_subtitles_grimtide", fill_subtitles(tc::kSubGrimtide)},
    GameArray<u32, tc::kSubtitleLines>{"tour_subtitles_feralux", fill_subtitles(tc::kSubFeralux)},
    GameArray<u32, tc::kSubtitleLines>{"tour_subtitles_amicade", fill_subtitles(tc::kSubAmicade)}};

// The tour's arena and art, once per demonstration: gstate 5, a fresh heap, arena 17 for the
// scene player, the resident art, the text, the fighters' base and the common sounds.
void tour_setup() {
  gstate.set(kTourState);
  // The reset comes before every load, because the arena, art, text and sounds below all go into
  // what it has just emptied.
  host_reset_all();
  scene_arena_for(rA13, table_o_mods.get(static_cast<u32>(kTourArena)));
  curback.set(kTourArena);
  load_art(0, kTourArtFile);
  load_background(static_cast<u32>(kTourArena));
  host().LoadText();
  host().SetFighterBase();
  host().LoadCommonSounds();
}

// The list in rA10 (a content::tour::Demo) to the scene player with its art table.
void list_to_player() {
  // Taken as it is, with no range check: rA10 must hold a number below kDemos.
  const tc::Demo d = static_cast<tc::Demo>(rA10);
  rA11 = tour_lists[d].addr();
  // The baby figures' scenes draw on another art table than all the finishing moves.
  rA2 = art_table(d == tc::kTottlex ? "dat_2_table" : "finish_dat_table");
}

}  // namespace

VZ_DECLARE(demo_tour);

const GameArray<u8, 12 * sizeof(SceneRow)>& tour_list(tc::Demo d) { return tour_lists[d]; }
u32 tour_subtitles(tc::Subtitles set) { return tour_subtitle_sets[set].addr(); }

VZ_ROUTINE(demo_text_card) {
  VZ_BEGIN(demo_text_card);
  murder_myoinit();
  {
    // The text set-up takes its arguments in registers and so overwrites the caller's. They are
    // copied here and put back at the end of the block, with no sleep in between.
    const RegisterFile saved = regs_save();
    // Read first, because the title's set-up reuses rA9 for its position.
    const u32 lines = rA9;
    if (rA8) {
      // A position is packed with y in the upper half and x in the lower, here and for the lines
      // below.
      rA9 = tc::kCardTitleY << 16 | tc::kCardX;
      rA1 = tamsy_small_font.addr();
      rA3 = kAlignCentre;
      rA4 = kTextId;
      rA6 = 0;
      lm_setup();
    }
    for (u32 i = 0; i < tc::kSubtitleLines; ++i) {
      lm_setup(tamsy_small_font.addr(), kAlignCentre, kTextId, 0, rd32(lines + 4 * i),
               tc::kCardLineY[i] << 16 | tc::kCardX);
    }
    regs_load(saved);
  }
  // The card stands on black: background 33 is not loaded (with the misc art and the versus art
  // its pages would not fit), so the steel record only clears the background lists, blackens the
  // sky and sets the cameras.
  set_up_planes(steel_mod());
  // Switched on only after the text and planes are ready, so the card does not appear half built.
  display_on();
  VZ_SLEEP(tc::kCardTicks);
  VZ_FADEOUT_JSRP(tc::kCardFadeTicks);
  murder_myoinit();
  VZ_RETS;
}

// rA10 the demonstration: its card, the tour's set-up, its list, the closing sequence.
VZ_ROUTINE(demo_tour) {
  VZ_BEGIN(demo_tour);
  // The card and the set-up run before the number is needed again, and the card's own arguments go
  // through the registers, so it waits on the process stack.
  push(rA10);
  // Valid only for a demonstration with a card, since rA10 indexes tour_titles directly.
  VZ_DEMO_TEXT_CARD(tour_titles[rA10].addr(),
                    tour_subtitles(tc::subtitles_of(static_cast<tc::Demo>(rA10))));
  tour_setup();
  rA10 = pop();
  list_to_player();
  VZ_JSRP(a_setup_scenerio);
  // A jump, not a call: control does not come back to whoever started the tour.
  VZ_JUMP(a_closing_sequence);
}

#define VZ_TOUR_ENTRY(name, demo) \
  VZ_ROUTINE(name) {              \
    VZ_BEGIN(name);               \
    rA10 = (demo);                \
    VZ_JUMP(a_demo_tour);         \
  }
// One entry for each list that has a card. Only the number differs; the rest of the work is
// demo_tour's.
VZ_TOUR_ENTRY(do_grimtide_tour_1, tc::kGrimtideOne)
VZ_TOUR_ENTRY(do_grimtide_tour_2, tc::kGrimtideTwo)
VZ_TOUR_ENTRY(do_grimtide_tour_3, tc::kGrimtideThree)
VZ_TOUR_ENTRY(do_grimtide_tour_4, tc::kGrimtideFour)
VZ_TOUR_ENTRY(do_grimtide_tour_5, tc::kGrimtideFive)
VZ_TOUR_ENTRY(do_grimtide_tour_6, tc::kGrimtideSix)
VZ_TOUR_ENTRY(do_feralux_tour_1, tc::kFeraluxOne)
VZ_TOUR_ENTRY(do_feralux_tour_2, tc::kFeraluxTwo)
VZ_TOUR_ENTRY(do_feralux_tour_3, tc::kFeraluxThree)
VZ_TOUR_ENTRY(do_amicade_tour_1, tc::kAmicadeOne)
#undef VZ_TOUR_ENTRY

// rA10 counts the lists through, the baby figures last.
VZ_ROUTINE(do_all_finishes) {
  VZ_BEGIN(do_all_finishes);
  VZ_DEMO_TEXT_CARD(s_tour_supreme.addr(), tour_subtitles(tc::kSubGrimtide));
  tour_setup();
  // The list number is pushed at the top of each pass and popped in the loop's step, so the scene
  // player is free to change rA10. The first pass pushes 0, and the step pops it and goes on with
  // 1. The arena and art set up above serve every list.
  for (rA10 = 0; rA10 < tc::kDemos; rA10 = pop() + 1) {
    push(rA10);
    list_to_player();
    VZ_JSRP(a_setup_scenerio);
  }
  VZ_JUMP(a_closing_sequence);
}

// rA9 the fighter's stance played at the demonstration's rate, rA10 the ticks left.
VZ_ROUTINE(tottlex_demo) {
  VZ_BEGIN(tottlex_demo);
  get_char_ani(0);
  init_anirate(kTottlexRate);
  // One animation step and one tick of sleep a pass, 32 in all. The count is kept in rA10 rather
  // than in a local variable because the routine sleeps inside the loop.
  for (rA10 = kTottlexTicks; rA10 != 0; --rA10) {
    next_anirate();
    VZ_SLEEP(1);
  }
  // Both fighters of a scene run this routine, so each turns into its own baby.
  VZ_JUMP(a_turn_into_a_baby);
}

}  // namespace vz
