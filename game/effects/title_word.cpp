/*
 * Runs a title word from start to end in one process: clear away an earlier title word, create the
 * picture, grow it, flash it, play its closing script and delete it. The small entry routines only
 * choose the word in rA9, which then indexes the picture, sound and script tables alike, so these
 * must keep the same order. The script table points into one shared block of frame references
 * built from kScriptFrames.
 */
#include "game/effects/title_word.h"

#include "game/effects/fx_art.h"
#include "game/kernel/anim.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

const GameArray<u32, kTitleWords> title_word_pictures{
    "title_word_pictures", [](u32 a) {
      namespace fx = content::fx;
      const fx::Frame words[kTitleWords] = {fx::kTitleA, fx::kTitleB, fx::kTitleC};
      for (u32 i = 0; i < kTitleWords; ++i) wr32(a + 4 * i, fx_frame(words[i]));
    }};
namespace {
// The closing scripts, one after another, each ended by 0: the word bursts into a spark and
// smoke (the round-start word), blows up (the finish caption) or goes up in smoke (the praise).
constexpr u32 kEnd = 0xFFFFFFFF;
// Title word n owns the n-th run, so there must be at least kTitleWords runs, each closed by kEnd;
// the table below stops on runs found, not on the array's length.
constexpr u32 kScriptFrames[] = {
    content::fx::kTitleA,          content::fx::kSpark,
    content::fx::kPuff0,           content::fx::kPuff0 + 1,
    content::fx::kPuff0 + 2,       kEnd,
    content::fx::kTitleB,          content::fx::kSmallBlast0,
    content::fx::kSmallBlast0 + 1, content::fx::kSmallBlast0 + 2,
    content::fx::kSmallBlast0 + 3, kEnd,
    content::fx::kTitleC,          content::fx::kPuff0 + 1,
    content::fx::kPuff0 + 2,       kEnd,
};
constexpr u32 kScriptWords = sizeof kScriptFrames / sizeof kScriptFrames[0];
const GameArray<u32, kScriptWords> title_word_script_words{
    "title_word_script_words", [](u32 a) {
      for (u32 i = 0; i < kScriptWords; ++i)
        wr32(a + 4 * i, kScriptFrames[i] == kEnd ? 0 : content::fx::frame_ref(kScriptFrames[i]));
    }};
}  // namespace

const GameArray<u32, kTitleWords> title_word_scripts{
    "title_word_scripts", [](u32 a) {
      // Script n starts after the n-th end word.
      for (u32 i = 0, n = 0; n < kTitleWords; ++i) {
        // The runs start at entries 0, 6 and 12, giving byte offsets 0, 24 and 48.
        if (i == 0 || kScriptFrames[i - 1] == kEnd)
          wr32(a + 4 * n++, title_word_script_words.addr() + 4 * i);
      }
    }};

namespace {
// Top left corner of the full-size picture, not its centre.
constexpr i32 kTitleX = 160, kTitleY = 80;
constexpr u32 kFirstScale = 0x30, kScaleStep = 0x0A, kFullScale = 0x100;
constexpr u32 kNoSound = 0;
const u32 kTitleSounds[kTitleWords] = {kNoSound, snd::kFinishCaption1, snd::kFinishCaption2};

void place(u32 o, u32 scale) {
  DispObj& d = obj(o);
  d.oscale = scale << 16 | scale;
  set_obj_x(d, center_scaled(kTitleX, d.osizex, scale));
  set_obj_y(d, center_scaled(kTitleY, d.osizey, scale));
}
}  // namespace

// Half of the size lost to scaling is added to `at`: size 100 at scale 0x30 gives (25600 - 4800) /
// 2 = 10400, or 40 whole pixels, so 160 becomes 200. At 0x100 the margin is 0.
i32 center_scaled(i32 at, i32 size, u32 scale) {
  // In 1/256 pixels, truncated once.
  i64 margin = (static_cast<i64>(size) * 256 - static_cast<i64>(size) * scale) / 2;
  return at + static_cast<i32>(margin / 256);
}

#define VZ_TITLE_WORD(name, n) \
  VZ_ROUTINE(name) {           \
    VZ_BEGIN(name);            \
    rA9 = n;                   \
    VZ_JUMP(a_title_word);     \
  }
VZ_TITLE_WORD(fx_title_word_a, 0)
VZ_TITLE_WORD(fx_title_word_b, 1)
VZ_TITLE_WORD(fx_title_word_c, 2)
#undef VZ_TITLE_WORD

// rA8 the picture, rA9 the title word, rA10 the scale, rA11 a count.
VZ_ROUTINE(title_word) {
  VZ_BEGIN(title_word);
  rA0 = kTitleWordId;
  dallobj();
  dallprc();
  VZ_SLEEP(1);
  // Taken only after the clean-up above, so that the next title word finds this process by its id.
  proc(rA13).procid = kTitleWordId;
  rA9 %= kTitleWords;
  rA5 = title_word_pictures.get(rA9);
  gso_dmawnz_ns();
  if (!rA8) VZ_SUCIDE;  // no object to show it in
  obj(rA8).oflags = static_cast<u16>((obj(rA8).oflags & ~0xFFF0u) | kScreenRel);
  obj(rA8).oflags2 |= kScaledBit;
  obj(rA8).oid = static_cast<i16>(kTitleWordId);
  insobj(rA8);
  if (kTitleSounds[rA9] != kNoSound) {
    triple_sound(kTitleSounds[rA9]);
  }
  for (rA10 = kFirstScale; rA10 < kFullScale; rA10 += kScaleStep) {
    place(rA8, rA10);
    VZ_SLEEP(1);
  }
  // The steps from 0x30 end at 0xF8, so full size has to be set separately.
  place(rA8, kFullScale);
  for (rA11 = 0; rA11 < 6; ++rA11) {
    obj(rA8).opal = 7;
    VZ_SLEEP(4);
    obj(rA8).opal = 3;
    VZ_SLEEP(4);
  }
  if (title_word_scripts.get(rA9)) {
    VZ_ANIMATE_SCRIPT(title_word_scripts.get(rA9), 3);
  }
  delobj(rA8);
  VZ_SUCIDE;
}

}  // namespace vz
