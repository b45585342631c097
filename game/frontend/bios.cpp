/*
 * Lays the biographies out in machine memory as three linked tables and runs the page that prints
 * one of them. The texts are written end to end, the line pointers point into them, and bio_titles
 * points at each character's first line pointer, so the three fillers must walk kBios in the same
 * order. ultimate_bio loads the page and calls vs_screen_n_text, which runs slide_in_left and then
 * prints line after line. What must outlast a sleep or a nested routine is kept in the rA
 * registers.
 */
#include "game/frontend/bios.h"

#include <string_view>

#include "content/story_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/versus.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace sb = content::story;

namespace {

constexpr u32 kBioTextBytes = [] {
  u32 n = 0;
  for (const sb::Bio& b : sb::kBios)
    for (u32 l = 0; l < b.count; ++l) n += static_cast<u32>(b.lines[l].size()) + 1;
  return n;
}();
// Each biography's line pointers and its closing 0.
constexpr u32 kBioWords = [] {
  u32 n = 0;
  // A biography without lines takes no words, not even a closing 0; one of three lines takes four.
  for (const sb::Bio& b : sb::kBios) n += b.count ? b.count + 1 : 0;
  return n;
}();
// The filler of bio_titles indexes kBios with each id below kBioTitles, so the two sizes must
// agree.
static_assert(sb::kBioSlots == kBioTitles);

const GameArray<u8, kBioTextBytes> bio_texts{"bio_texts", [](u32 a) {
                                               for (const sb::Bio& b : sb::kBios)
                                                 for (u32 l = 0; l < b.count; ++l) {
                                                   const std::string_view line = b.lines[l];
                                                   for (char c : line) wr8(a++, static_cast<u8>(c));
                                                   wr8(a++, 0);
                                                 }
                                             }};

const GameArray<u32, kBioWords> bio_lines{"bio_lines", [](u32 a) {
                                            u32 text = bio_texts.addr();
                                            for (const sb::Bio& b : sb::kBios) {
                                              // The same case adds nothing to the address in
                                              // bio_titles. A lone 0 written here would shift the
                                              // list of each later character.
                                              if (!b.count) continue;
                                              for (u32 l = 0; l < b.count; ++l) {
                                                wr32(a, text);
                                                a += 4;
                                                text += static_cast<u32>(b.lines[l].size()) + 1;
                                              }
                                              wr32(a, 0);
                                              a += 4;
                                            }
                                          }};

}  // namespace

const GameArray<u32, kBioTitles> bio_titles{"bio_titles", [](u32 a) {
                                              u32 at = bio_lines.addr();
                                              for (u32 id = 0; id < kBioTitles; ++id) {
                                                const u32 count = sb::kBios[id].count;
                                                wr32(a + 4 * id, count ? at : 0);
                                                // Steps over the lines and their closing 0: after a
                                                // biography of three lines the next list starts 16
                                                // bytes on.
                                                if (count) at += 4 * (count + 1);
                                              }
                                            }};

// rA10 the character, kept across the page.
VZ_ROUTINE(ultimate_bio) {
  VZ_BEGIN(ultimate_bio);
  rA10 = rA0;
  p1_char.set(static_cast<i16>(rA10));
  host_reset_all();
  load_art(0, kBioArtFile);
  host().LoadText();
  load_background(kBioBackground);
  rA2 = rA10;
  host().LoadVSFighter();
  send_request(kBioMusic);
  f_inversus.set(1);
  display_on();
  rA0 = rA10;
  rA1 = bio_titles.addr();
  VZ_JSRP(a_vs_screen_n_text);
  murder_myoinit();
  // Stays set for the whole page and is cleared only once the page's processes and objects are
  // gone.
  f_inversus.set(0);
  VZ_RETS;
}

// rA10 the character, rA11 its line pointers, rA9 the next line's place.
VZ_ROUTINE(vs_screen_n_text) {
  VZ_BEGIN(vs_screen_n_text);
  rA10 = rA0;
  // An id outside the table gives no lines, yet the picture still slides in and the full wait
  // still runs. rA0 is left holding the character for slide_in_left.
  rA11 = rA0 < kBioTitles ? rd32(rA1 + 4 * rA0) : 0;
  VZ_JSRP(a_slide_in_left);
  // y is in the high half and x in the low, so adding the step shifted by 16 moves down only: the
  // third line stands at y 56, x still 104.
  rA9 = static_cast<u32>(kBioY) << 16 | static_cast<u32>(kBioX);
  while (rA11 && rd32(rA11)) {
    rA8 = rd32(rA11);
    VZ_JSRP(a_pds_left);
    rA11 += 4;
    rA9 += static_cast<u32>(kBioLineStep) << 16;
  }
  // The three waits come to 1296 ticks.
  VZ_SLEEP(kBioTicks[0]);
  VZ_SLEEP(kBioTicks[1]);
  VZ_SLEEP(kBioTicks[2]);
  VZ_RETS;
}

// rA10 the character.
VZ_ROUTINE(slide_in_left) {
  VZ_BEGIN(slide_in_left);
  rA10 = rA0;
  murder_myoinit();
  set_up_planes(ladder_mod());
  build_huge_left();
  // Motion is let run for the slide whatever the screen before left it at.
  f_novel.set(0);
  VZ_SLEEP(kBioSlideTicks);
  // Stops the motion, so the picture rests where 22 ticks of travel brought it.
  f_novel.set(1);
  VZ_SLEEP(kBioStillTicks);
  VZ_RETS;
}

VZ_ROUTINE(page_0_zip_setup) {
  VZ_BEGIN(page_0_zip_setup);
  VZ_RETS;
}

}  // namespace vz
