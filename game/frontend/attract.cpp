#include "game/frontend/attract.h"
#include "game/frontend/endings.h"
#include "game/frontend/scenes.h"

#include <string_view>

#include "content/story_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/bios.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/fades.h"
#include "game/kernel/frames.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace st = content::story;

const GameVar<i16> story_index{"story_index"};
const GameVar<i16> c_amodeloop{"c_amodeloop"};

const GameArray<i16, 2 * kDemoPairs> amode_demo_pairs{
    "amode_demo_pairs", [](u32 a) {
      const u16 pairs[2 * kDemoPairs] = {36, 19, 1,  35, 2,  34, 3,  33, 4,  26, 5,  24, 6,  25,
                                         7,  23, 8,  28, 32, 9,  10, 29, 11, 22, 12, 21, 13, 25,
                                         15, 0,  16, 30, 17, 14, 18, 30, 36, 0,  20, 34, 21, 4,
                                         23, 31, 26, 25, 28, 16, 34, 30, 31, 32, 34, 33, 36, 35};
      for (u32 i = 0; i < 2 * kDemoPairs; ++i) wr16(a + 2 * i, pairs[i]);
    }};

namespace {

// The stories' texts, one after another, each ended by 0.
constexpr u32 kStoryTextBytes = [] {
  u32 n = 0;
  for (const st::Story& s : st::kStoriesText)
    for (u32 p = 0; p < s.pages; ++p)
      for (u32 l = 0; l < s.page[p].count; ++l)
        n += static_cast<u32>(s.page[p].lines[l].size()) + 1;
  return n;
}();
// Line pointers, a page end after every page, then the story's end.
constexpr u32 kStoryWords = [] {
  u32 n = 0;
  for (const st::Story& s : st::kStoriesText) {
    for (u32 p = 0; p < s.pages; ++p) n += s.page[p].count + 1;
    ++n;
  }
  return n;
}();

const GameArray<u8, kStoryTextBytes> story_texts{"story_texts", [](u32 a) {
                                                   for (const st::Story& s : st::kStoriesText)
                                                     for (u32 p = 0; p < s.pages; ++p)
                                                       for (u32 l = 0; l < s.page[p].count; ++l) {
                                                         const std::string_view line =
                                                             s.page[p].lines[l];
                                                         for (char c : line)
                                                           wr8(a++, static_cast<u8>(c));
                                                         wr8(a++, 0);
                                                       }
                                                 }};

const GameArray<u32, kStoryWords> story_lines{
    "story_lines", [](u32 a) {
      u32 text = story_texts.addr();
      for (const st::Story& s : st::kStoriesText) {
        for (u32 p = 0; p < s.pages; ++p) {
          for (u32 l = 0; l < s.page[p].count; ++l) {
            wr32(a, text);
            a += 4;
            text += static_cast<u32>(s.page[p].lines[l].size()) + 1;
          }
          wr32(a, kStoryPageEnd);
          a += 4;
        }
        wr32(a, kStoryEnd);
        a += 4;
      }
    }};

#pragma pack(push, 1)
// The attract process's own cells.
struct AttractData : ProcData<AttractData, 128> {
  u8 pad32[4];
  u8 counter;  // 36: set to 4 by the attract reset
};
#pragma pack(pop)
VZ_PDATA_AT(AttractData, counter, 36);

constexpr u8 kAttractCounter = 4;

// On every entry to attract mode.
void attract_reset() {
  mode_of_play.set(kModeNormal);
  irqskye.set(0);
  pdata<AttractData>(rA13).counter = kAttractCounter;
  c_amodeloop.set(kFirstBio);
}

}  // namespace

const GameArray<u32, 2> story_table{"story_table", [](u32 a) {
                                      u32 at = story_lines.addr();
                                      for (u32 s = 0; s < st::kStories; ++s) {
                                        wr32(a + 4 * s, at);
                                        for (u32 p = 0; p < st::kStoriesText[s].pages; ++p)
                                          at += 4 * (st::kStoriesText[s].page[p].count + 1);
                                        at += 4;
                                      }
                                    }};

void amode_init_no_score() {
  murder();
  oinit();
  bogus_dlist();
  irqskye.set(0);
  noflip.set(0);
  dont_show_scores();
}

i16 next_bio(i16 at) {
  // An index outside the table starts again from the first title.
  u32 i = at >= 0 && at < static_cast<i16>(kBioTitles) ? static_cast<u32>(at) : kBioTitles - 1;
  for (u32 n = 0; n < kBioTitles; ++n) {
    i = (i + 1) % kBioTitles;
    if (bio_titles.get(i)) return static_cast<i16>(i);
  }
  return -1;  // no titles at all
}

VZ_ROUTINE(amode) {
  VZ_BEGIN(amode);
  // Entered by a jump from other screens' processes too: attract mode runs under its own id.
  proc(rA13).procid = kAttractProcId;
  attract_reset();
  gstate.set(kStateAttract);
  display_on();
  // The treasure option runs once, at the first entry.
  if (btreasure.get()) {
    btreasure.set(0);
    p1_state.set(kPlayerIn);
    ladder.set(3);
    VZ_JSRP(a_select_yer_ending);
  }
  story_index.set(0);
  map_start.set(0);
  map_position.set(0);
  while (amode_idle) VZ_SLEEP(0x7FFF);
  for (;;) {
    VZ_JSRP(a_amode_crawl);
    VZ_JSRP(a_amode_demo_fight);
    VZ_JSRP(a_amode_scenes);
    // Only a titled biography is shown, whatever the index was left at.
    if (c_amodeloop.get() < 0 || c_amodeloop.get() >= static_cast<i16>(kBioTitles) ||
        !bio_titles.get(static_cast<u32>(c_amodeloop.get())))
      c_amodeloop.set(next_bio(c_amodeloop.get()));
    if (c_amodeloop.get() >= 0) {
      rA0 = static_cast<u32>(c_amodeloop.get());
      VZ_JSRP(a_ultimate_bio);
      c_amodeloop.set(next_bio(c_amodeloop.get()));
    }
    VZ_JSRP(a_title_screen);
  }
}

VZ_ROUTINE(gover_amode_entry) {
  VZ_BEGIN(gover_amode_entry);
  rA9 = 0x800;
  attract_reset();
  gstate.set(kStateAttract);
  VZ_JUMP(a_amode);
}

VZ_ROUTINE(death_to_words) {
  VZ_BEGIN(death_to_words);
  for (;;) {
    {
      // The crawl's lines are in the second list, the endings' pages in the first.
      for (const bool second : {false, true}) {
        u32 o = second ? objlst2.get() : objlst.get();
        while (o) {
          const u32 next = obj(o).olink;
          if (obj(o).oid == static_cast<i16>(kTextId) && obj_y(obj(o)) <= kCrawlGoneY) {
            rA0 = o;
            second ? delobj2() : delobj();
          }
          o = next;
        }
      }
    }
    VZ_SLEEP(1);
  }
}

// rA10 walks the story's line pointers, rA11 is the next line's y.
VZ_ROUTINE(amode_crawl) {
  VZ_BEGIN(amode_crawl);
  gstate.set(kStateAttractLoad);
  murder_myoinit();
  host().ResetHeap();
  host().ResetDisplaySystem();
  host().UpdateExitCheck();
  host().ResetSoundMemory();
  host().ResetCodeBase();
  if (f_initdisplay.get()) {
    f_initdisplay.set(0);
    host().InitDisplaySystem();
  }
  load_art(0, kCrawlArtFile);
  host().LoadText();
  load_background(kCrawlBackground);
  music(kAttractMusic);
  VZ_SLEEP(kAmodeLoadTicks);
  gstate.set(kStateAttract);
  set_up_planes(arena_mod("vorth_mod"));
  BGND_BRIGHTNESS.set(kCrawlDarken);
  new_process(kCrawlCleanerId, a_death_to_words);
  rA10 = story_table.get(static_cast<u32>(story_index.get() & 1));
  rA11 = static_cast<u32>(kCrawlFirstY);
  for (;;) {
    rA0 = rd32(rA10);
    rA10 += 4;
    if (rA0 == kStoryEnd) break;
    if (rA0 == kStoryPageEnd) {
      VZ_SLEEP(kCrawlPageTicks);
      f_novel.set(1);
      VZ_SLEEP(kCrawlHoldTicks);
      f_novel.set(0);
      rA11 = static_cast<u32>(kCrawlFirstY);
      continue;
    }
    VZ_PRINT(a_p7_centered_vel, rA0, screen_xy(kCrawlX, rA11));
    rA11 += kCrawlLineStep;
  }
  f_novel.set(1);
  murder_myoinit();
  BGND_BRIGHTNESS.set(0);
  story_index.set(static_cast<i16>(story_index.get() ^ 1));
  VZ_RETS;
}

VZ_ROUTINE(amode_demo_fight) {
  VZ_BEGIN(amode_demo_fight);
  amode_init_no_score();
  {
    randu(kDemoPairs);
    const u32 row = rA0 - 1;
    p1_char.set(amode_demo_pairs.get(2 * row));
    p2_char.set(amode_demo_pairs.get(2 * row + 1));
  }
  // Drawn again until the arena has a background file; with none at all this stops with a
  // lock-up instead of drawing for ever.
  random_curback();
  VZ_JSRP(a_vs_or_ladder);
  // The versus screen leaves its own state behind; the demo round plays in attract mode's.
  gstate.set(kStateAttract);
  new_process(kAttractProcId, a_amode_demo_game);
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
  VZ_SLEEP(kDemoSettleTicks);
  dont_show_scores();
  VZ_FADEOUT_JSRP(kDemoFadeTicks);
  oinit();
  dont_show_scores();
  f_auto_erase.set(1);
  VZ_SLEEP(6);
  VZ_RETS;
}

// The staged scenes after the demonstration fight, built in the demo fight's arena.
VZ_ROUTINE(amode_scenes) {
  VZ_BEGIN(amode_scenes);
  scene_arena_for(rA13, table_o_mods.get(static_cast<u32>(curback.get())));
  rA11 = tbl_scenerio1.addr();
  rA2 = art_table("dat_table");
  VZ_JSRP(a_setup_scenerio);
  amode_init_no_score();
  VZ_RETS;
}

}  // namespace vz
