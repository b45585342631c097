// FAKE: stands in for the front end until it exists, under the real names and code addresses.
// Attract mode loops a title card (loaded in game state 0, then the game's name and a blinking
// "PRESS START" over the darkened lair arena) and a demonstration fight between a random pair
// in a random arena; the story crawl, the versus screen before the demo and the biographies are
// not shown. The fighter-select tables are empty. Replaced wholesale by the front end.
#include "game/data/vars.h"
#include "game/frontend/endings.h"
#include "game/kernel/arenas.h"
#include "game/kernel/background.h"
#include "game/kernel/fades.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_flow.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "source/machine/host.h"
#include "source/machine/regs.h"

namespace vz {

const GameArray<i16, 2 * kDemoPairs> amode_demo_pairs{"amode_demo_pairs", [](u32 a) {
  const u16 pairs[2 * kDemoPairs] = {36, 19, 1,  35, 2,  34, 3,  33, 4,  26, 5,  24, 6,  25,
                                     7,  23, 8,  28, 32, 9,  10, 29, 11, 22, 12, 21, 13, 25,
                                     15, 0,  16, 30, 17, 14, 18, 30, 36, 0,  20, 34, 21, 4,
                                     23, 31, 26, 25, 28, 16, 34, 30, 31, 32, 34, 33, 36, 35};
  for (u32 i = 0; i < 2 * kDemoPairs; ++i) wr16(a + 2 * i, pairs[i]);
}};

const GameString s_amode_title{"s_amode_title", "VZ QUENARY"};
const GameString s_amode_press_start{"s_amode_press_start", "PRESS START"};

VZ_DECLARE(amode_title_card);
VZ_DECLARE(amode_demo_fight);

namespace {

// Attract reset, on every entry to attract mode.
void amode_reset() {
  mode_of_play.set(kModeNormal);
  irqskye.set(0);
}

void amode_init_no_score() {
  murder();
  oinit();
  bogus_dlist();
  irqskye.set(0);
  noflip.set(0);
  dont_show_scores();
}

}  // namespace

VZ_ROUTINE(amode) {
  VZ_BEGIN(amode);
  amode_reset();
  gstate.set(kStateAttract);
  host().UpdateExitCheck();
  display_on();
  map_start.set(0);
  map_position.set(0);
  while (amode_idle) VZ_SLEEP(0x7FFF);
  // The treasure option opens the treasure screen once, with every treasure on offer.
  if (btreasure.get()) {
    btreasure.set(0);
    p1_state.set(1);
    ladder.set(3);
    VZ_JSRP(a_select_yer_ending);
  }
  for (;;) {
    VZ_JSRP(a_amode_title_card);
    VZ_JSRP(a_amode_demo_fight);
  }
}

// The game's name over the lair arena darkened, "PRESS START" blinking under it;
// rA10 counts the blinks.
VZ_ROUTINE(amode_title_card) {
  VZ_BEGIN(amode_title_card);
  gstate.set(kStateAttractLoad);
  amode_init_no_score();
  host_reset_all();
  rA2 = 0;
  rA3 = kAmodeArtFile;
  host().LoadVRAMData();
  host().LoadText();
  rA2 = kAmodeTitleArena;
  host().LoadBackground();
  rA0 = table_o_mods.get(kAmodeTitleArena);
  init_bakmods();
  multi_plane();
  VZ_SLEEP(kAmodeLoadTicks);
  gstate.set(kStateAttract);
  BGND_BRIGHTNESS.set(kAmodeTitleDarken);
  rA8 = s_amode_title.addr();
  rA9 = kAmodeTitleY << 16 | kAmodeTextX;
  rA4 = kAmodeTitleId;
  VZ_JSRP(a_p15_centered_oid);
  for (rA10 = kAmodeTitleBlinks; rA10 != 0; --rA10) {
    rA8 = s_amode_press_start.addr();
    rA9 = kAmodePressStartY << 16 | kAmodeTextX;
    rA4 = kAmodePressStartId;
    VZ_JSRP(a_p15_centered_oid);
    VZ_SLEEP(kAmodeBlinkOn);
    rA0 = kAmodePressStartId;
    dallobj();
    VZ_SLEEP(kAmodeBlinkOff);
  }
  VZ_RETS;
}

// A demonstration fight: the kernel's demo round runs as a process of its own and, in attract
// mode, leaves the fighters to fight on until attract mode ends the show.
VZ_ROUTINE(amode_demo_fight) {
  VZ_BEGIN(amode_demo_fight);
  amode_init_no_score();
  {
    rA0 = kDemoPairs;
    randu();
    const u32 row = rA0 - 1;
    p1_char.set(amode_demo_pairs.get(2 * row));
    p2_char.set(amode_demo_pairs.get(2 * row + 1));
  }
  random_curback();
  // The versus screen would load the arena's file while it shows; the round set-up processes it.
  rA2 = static_cast<u32>(curback.get());
  host().LoadBackgroundNoProcess();
  rA1 = kAttractProcId;
  rA7 = a_amode_demo_game;
  getprc();
  VZ_SLEEP(6);
  // The demo round has started one push-apart by now; a second would push twice a tick.
  rA0 = kRepellId;
  rA7 = a_repell;
  create_if_gone();
  VZ_SLEEP(kAmodeDemoTicks);
  murder();
  f_novel.set(1);
  scrolly.set(0);
  stop_scrolling();
  VZ_SLEEP(48);
  dont_show_scores();
  rA10 = 32;
  VZ_JSRP(a_fadeout_jsrp);
  oinit();
  dont_show_scores();
  f_auto_erase.set(1);
  VZ_SLEEP(6);
  VZ_RETS;
}

}  // namespace vz
