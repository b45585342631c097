#include "game/frontend/options_screen.h"

#include <algorithm>
#include <string_view>

#include "content/manifest.h"
#include "content/mode_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/effects/title_word.h"
#include "game/flow/game_flow.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/option_pages.h"
#include "game/kernel/frames.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"

namespace vz {

namespace mc = content::modes;
namespace mf = data::manifest;

const GameVar<i16> opt_block{"opt_block"}, opt_reveal{"opt_reveal"}, opt_page{"opt_page"},
    opt_row{"opt_row"}, opt_edit{"opt_edit"};
const GameVar<u32> opt_frame{"opt_frame"};
const GameArray<u32, kSoundRows> opt_bars{"opt_bars"};

namespace {

static_assert(mf::kOptionsArt.group_count == mc::kOptionsGroups);
static_assert(mf::kOptionsArt.groups[mc::kBlockGroup].frames == mc::kBlocks &&
              mf::kOptionsArt.groups[mc::kBlockGroup].width == mc::kBlockW &&
              mf::kOptionsArt.groups[mc::kBlockGroup].height == mc::kBlockH);
static_assert(mf::kOptionsArt.groups[mc::kEmblemGroup].frames == mc::kBlocks * mc::kEmblemFrames &&
              mf::kOptionsArt.groups[mc::kEmblemGroup].width == mc::kEmblemW &&
              mf::kOptionsArt.groups[mc::kEmblemGroup].height == mc::kEmblemH);
static_assert(mf::kOptionsArt.groups[mc::kVolumeGroup].frames == mc::kVolumeFrames &&
              mf::kOptionsArt.groups[mc::kVolumeGroup].width == mc::kVolumeFrameW);
static_assert(kFrameW == mc::kBlockW + 6 && kFrameH == mc::kBlockH + 5);

// A picture of the options art: object id 1 gives it the first player's texture regions, where
// the options bank's art is decoded.
void options_picture(u32 ref, i32 x, i32 y) {
  screen_picture(ref, x, y, kBlockZ);
  if (rA8) obj(rA8).oid = 1;
}

u32 options_ref(int group, u32 index) {
  return mf::group_frame_ref(mf::kOptionsArt, mf::kOptionsBank, group, static_cast<int>(index));
}

// Every text the screen prints, in one block of game memory: the fixed ones, then for each row
// of the game and hidden pages its label and its value names.
// clang-format off
enum FixedText : u32 { kTxtGameTitle, kTxtHiddenTitle, kTxtSoundTitle, kTxtExit, kTxtEffects, kTxtMusic,
                       kTxtUseMenu, kFixedTexts };
// clang-format on
constexpr u32 kRowTexts = 1 + mc::kMaxValues;
constexpr u32 kTextCount = kFixedTexts + (kGameOptionRows + kHiddenOptionRows) * kRowTexts;

constexpr std::array<std::string_view, kTextCount> kTexts = [] {
  std::array<std::string_view, kTextCount> t{};
  t[kTxtGameTitle] = mc::kGameTitle;
  t[kTxtHiddenTitle] = mc::kHiddenTitle;
  t[kTxtSoundTitle] = mc::kSoundTitle;
  t[kTxtExit] = mc::kExit;
  t[kTxtEffects] = mc::kVolumeLabels[0];
  t[kTxtMusic] = mc::kVolumeLabels[1];
  t[kTxtUseMenu] = mc::kUseOptionsMenu;
  u32 at = kFixedTexts;
  auto rows = [&](const auto& table) {
    for (const mc::OptionRow& r : table) {
      t[at] = r.label;
      for (u32 k = 0; k < mc::kMaxValues; ++k) t[at + 1 + k] = r.values[k];
      at += kRowTexts;
    }
  };
  rows(mc::kGameRows);
  rows(mc::kHiddenRows);
  return t;
}();
constexpr std::array<u32, kTextCount + 1> kTextAt = [] {
  std::array<u32, kTextCount + 1> at{};
  for (u32 i = 0; i < kTextCount; ++i) at[i + 1] = at[i] + static_cast<u32>(kTexts[i].size()) + 1;
  return at;
}();

const GameArray<u8, kTextAt[kTextCount]> option_texts{
    "option_texts", [](u32 a) {
      for (u32 i = 0; i < kTextCount; ++i) {
        for (u32 c = 0; c < kTexts[i].size(); ++c)
          wr8(a + kTextAt[i] + c, static_cast<u8>(kTexts[i][c]));
        wr8(a + kTextAt[i] + static_cast<u32>(kTexts[i].size()), 0);
      }
    }};

u32 text(u32 i) { return option_texts.addr() + kTextAt[i]; }

// How a page is laid out and coloured.
struct PageLook {
  u32 title;
  i32 title_y;
  bool big;  // labels and values in the 15-point font (else the 7-point one)
  i32 label_x, exit_y;
  i16 chosen, normal;
  u32 rows;  // rows before EXIT
  u32 first_text;
};
constexpr i32 kCentreX = 160, kValueX = 304, kGameExitY = 176;
// The hidden page's rows are in the 7-point font too: in the 15-point font "NORMAL BOSS DAMAGE:"
// (254 pixels from x 16) would run into its value, right-aligned at 304. The sound page's labels
// (190 pixels at most) end before the volume frames at x 208.
constexpr PageLook kPages[3] = {
    {kTxtGameTitle, 8, false, 24, kGameExitY, 0x2B, 0x13, kGameOptionRows, kFixedTexts},
    {kTxtHiddenTitle, 16, false, 16, 200, 0x26, 0x0B, kHiddenOptionRows,
     kFixedTexts + kGameOptionRows* kRowTexts},
    {kTxtSoundTitle, 16, true, 16, 200, 0x26, 0x0B, kSoundRows, 0},
};
constexpr i32 kSoundRowY[kSoundRows] = {64, 112};

const PageLook& look() {
  return kPages[opt_page.get() == kPageSound ? 2 : opt_page.get() == kPageHidden ? 1 : 0];
}
const mc::OptionRow& option_row(u32 r) {
  return opt_page.get() == kPageHidden ? mc::kHiddenRows[r] : mc::kGameRows[r];
}
const GameVar<i16>& option_var(u32 r) {
  return opt_page.get() == kPageHidden ? *hidden_option_vars[r] : *game_option_vars[r];
}
const GameVar<u32>& volume_var(u32 r) { return r ? nMusicVolume : nFXVolume; }
i32 row_y(u32 r) {
  const PageLook& p = look();
  if (r >= p.rows) return p.exit_y;
  return opt_page.get() == kPageSound ? kSoundRowY[r] : option_row(r).y;
}
u16 value_id(u32 r) { return static_cast<u16>(kTextId + 1 + r); }

u32 page_font() { return look().big ? zr15font.addr() : zr7font.addr(); }

// Every object of the second list with object id `id` on row y `y` in palette `pal`.
void colour_row_objects(u16 id, i32 y, i16 pal) {
  for (u32 p = objlst2.get(); p; p = obj(p).olink)
    if (obj(p).oid == static_cast<i16>(id) && obj_y(obj(p)) == y) obj(p).opal = pal;
}
void colour_label(u32 r, bool chosen) {
  colour_row_objects(kTextId, row_y(r), chosen ? look().chosen : look().normal);
}
void colour_value(u32 r, bool chosen) {
  const PageLook& p = look();
  if (r >= p.rows) return;
  if (opt_page.get() == kPageSound) {
    if (u32 bar = opt_bars.get(r)) obj(bar).oconst = chosen ? kBarEdited : kBarColour;
    return;
  }
  colour_row_objects(value_id(r), row_y(r), chosen ? p.chosen : p.normal);
}

// The value of row r printed again (its old letters removed), right-aligned at its place.
void print_value(u32 r) {
  remove_objects(value_id(r));
  const i16 v = option_var(r).get();
  const u32 n = static_cast<u16>(v) < option_row(r).count ? static_cast<u32>(v) : 0;
  print_at(page_font(), kAlignRight, value_id(r), text(look().first_text + r * kRowTexts + 1 + n),
           kValueX, row_y(r));
}

void backdrop() { set_up_planes(ladder_mod()); }

// A volume bar as wide as the volume.
void size_bar(u32 r) {
  if (u32 bar = opt_bars.get(r))
    obj(bar).osizex = static_cast<i16>(std::min(volume_var(r).get(), kMaxVolume));
}

// The page opt_page drawn afresh, its row 0 chosen.
void draw_page() {
  murder_myoinit();
  opt_frame.set(0);
  backdrop();
  const PageLook& p = look();
  print_at(zr15font.addr(), kAlignCentre, kTextId, text(p.title), kCentreX, p.title_y);
  for (u32 r = 0; r < p.rows; ++r) {
    const u32 label =
        opt_page.get() == kPageSound ? text(kTxtEffects + r) : text(p.first_text + r * kRowTexts);
    print_at(page_font(), kAlignLeft, kTextId, label, p.label_x, row_y(r));
  }
  print_at(p.exit_y == kGameExitY ? zr7font.addr() : zr15font.addr(), kAlignCentre, kTextId,
           text(kTxtExit), kCentreX, p.exit_y);
  for (u32 r = 0; r < kSoundRows; ++r) opt_bars.set(r, 0);
  if (opt_page.get() == kPageSound) {
    for (u32 r = 0; r < kSoundRows; ++r) {
      options_picture(options_ref(mc::kVolumeGroup, r), kVolumeFrameX, kSoundRowY[r] - 2);
      make_solid_object(static_cast<u16>(kBarColour), static_cast<u32>(kBarH) << 16);
      if (!rA8) continue;
      DispObj& bar = obj(rA8);
      set_obj_x(bar, kBarX);
      set_obj_y(bar, kSoundRowY[r] + 3);
      bar.ozval = kBlockZ + 1;
      set_noscroll();
      insobja8();
      opt_bars.set(r, rA8);
      size_bar(r);
    }
  } else {
    for (u32 r = 0; r < p.rows; ++r) print_value(r);
  }
  opt_row.set(0);
  opt_edit.set(0);
  colour_label(0, true);
}

// Edit mode's step of the chosen row: the option's next or previous value, or the volume.
void step_row(i32 dir) {
  const u32 r = static_cast<u32>(opt_row.get());
  if (opt_page.get() == kPageSound) {
    const GameVar<u32>& v = volume_var(r);
    const u32 now = step_volume(v.get(), dir);
    // A volume at its end stays there: nothing is stored, heard or redrawn.
    if (now == v.get()) return;
    v.set(now);
    host().AdjustSPUVolume();
    size_bar(r);
  } else {
    const GameVar<i16>& v = option_var(r);
    v.set(step_option_value(v.get(), option_row(r).count, dir));
    print_value(r);
    colour_value(r, true);
  }
  screen_sound(snd::kScreenStep);
}

// One press on a page: rA10 answers 1 when the page is left; rA11 the poll's sleep.
void page_press(u32 pads) {
  const PageLook& p = look();
  const u32 row = static_cast<u32>(opt_row.get());
  rA10 = 0;
  rA11 = kRowTicks;
  if (pads & (kPadBitDown | kPadBitUp)) {
    screen_sound(snd::kScreenStep);
    const bool down = pads & kPadBitDown;
    if (down ? row < p.rows : row > 0) {
      colour_label(row, false);
      colour_value(row, false);
      opt_row.set(static_cast<i16>(down ? row + 1 : row - 1));
      opt_edit.set(0);
    }
  } else if (pads & kPadBitFace) {
    if (row == p.rows) {
      screen_sound(snd::kScreenPick);
      // A damaged option word never reaches the computer opponent outside 0..9.
      if (opt_page.get() == kPageGame) diff.set(std::clamp<i16>(my_diff.get(), 0, kMaxDiff));
      rA10 = 1;
      return;
    }
    colour_value(row, true);
    if (!opt_edit.get()) {
      opt_edit.set(1);
      screen_sound(snd::kScreenPick);
    }
  } else if (opt_edit.get() && (pads & (kPadBitLeft | kPadBitRight))) {
    step_row(pads & kPadBitLeft ? -1 : 1);
  } else {
    rA11 = 1;
    return;
  }
  colour_label(static_cast<u32>(opt_row.get()), true);
}

// The top screen drawn afresh: the backdrop, the options repaired, the blocks, the frame on
// block 0 and the screen's processes.
void show_top() {
  murder_myoinit();
  opt_page.set(kPageNone);
  mode_inactive_time.set(0);
  backdrop();
  check_for_invalid_range();
  setup_top_blocks();
  opt_block.set(kBlockGame);
  opt_reveal.set(0);
  make_solid_object(static_cast<u16>(kFrameColour), static_cast<u32>(kFrameH) << 16 | static_cast<u32>(kFrameW));
  opt_frame.set(rA8);
  if (rA8) {
    DispObj& f = obj(rA8);
    set_obj_x(f, kFrameX0);
    set_obj_y(f, kFrameY);
    f.ozval = kBlockZ - 1;
    set_noscroll();
    insobja8();
  }
  new_process(kModeSelectId, a_options_emblem_proc);
  new_process(kModeSelectId, a_options_frame_blink);
}

// One step of the block cursor; block 2 is passed over until it is revealed.
void step_block(i16 dir) {
  i16 b = static_cast<i16>(opt_block.get() + dir);
  if (b == kBlockHidden && !f_question.get()) b = static_cast<i16>(b + dir);
  opt_block.set(b);
  if (u32 f = opt_frame.get()) set_obj_x(obj(f), kFrameX0 + kBlockStep * b);
  screen_sound(snd::kScreenStep);
}

// The idle count of one poll of the options screens: both pads read, rA10 2 when the screen
// has waited too long (else 0), rA11 1 (the poll's sleep). Answers the pad bits.
u32 idle_poll() {
  const u32 pads = options_pads();
  rA10 = 0;
  rA11 = 1;
  if (pads) {
    mode_inactive_time.set(0);
  } else {
    mode_inactive_time.set(static_cast<i16>(mode_inactive_time.get() + 1));
    if (mode_inactive_time.get() >= kIdleTimeout) rA10 = 2;
  }
  return pads;
}

// One poll of the top screen: rA10 0 nothing chosen, 1 a block chosen, 2 timed out; rA11 the
// poll's sleep.
void top_poll() {
  const u32 pads = idle_poll();
  if (!pads) return;
  constexpr u32 kReveal = kPadBitDown | kPadBitL1 | kPadBitL2;
  if ((pads & kReveal) == kReveal) {
    opt_reveal.set(static_cast<i16>(opt_reveal.get() + 1));
    if (opt_reveal.get() == static_cast<i16>(kRevealPolls)) {
      screen_sound(snd::kScreenChosen);
      new_process(kFxId, a_mode_shake_proc);
      f_question.set(1);
    }
    return;
  }
  opt_reveal.set(0);
  const i16 b = opt_block.get();
  if ((pads & kPadBitRight) && b != kBlockExit) {
    step_block(1);
    rA11 = kBlockStepTicks;
  } else if ((pads & kPadBitLeft) && b != kBlockGame) {
    step_block(-1);
    rA11 = kBlockStepTicks;
  } else if (pads & kPadBitFace) {
    screen_sound(snd::kScreenPick);
    rA10 = 1;
  }
}

}  // namespace

u32 options_pads() {
  const u32 pads = PadData.get();
  return (pads & 0xFFFF) | pads >> 16;
}

void setup_top_blocks() {
  for (u32 i = 0; i < mc::kBlocks; ++i) {
    options_picture(options_ref(mc::kBlockGroup, i), kBlockX0 + kBlockStep * static_cast<i32>(i),
                    kBlockY);
  }
}

VZ_ROUTINE(options_screen) {
  VZ_BEGIN(options_screen);
  murder_myoinit();
  screen_loads(true);
  rA2 = kOptionsPicture;
  host().LoadVSFighter();
  load_background(kLadderBackground);
  music(kMusicOptions);
top:
  show_top();
  for (;;) {
    top_poll();
    if (rA10 == 2) VZ_JUMP(a_mode_select_timeout);
    if (rA10 == 0) {
      VZ_SLEEP(rA11);
      continue;
    }
    VZ_SLEEP(kPickTicks);
    if (opt_block.get() == kBlockControls) {
      MATMessage.set(text(kTxtUseMenu));
      DoMATMessage.set(1);
      VZ_SLEEP(kMessageTicks);
      continue;
    }
    if (opt_block.get() == kBlockExit) {
      VZ_SLEEP(30);
      VZ_RETS;
    }
    VZ_SLEEP(10);
    opt_page.set(opt_block.get() == kBlockGame     ? kPageGame
                 : opt_block.get() == kBlockHidden ? kPageHidden
                                                   : kPageSound);
    VZ_JSRP(a_option_page);
    VZ_SLEEP(opt_page.get() == kPageSound ? 90 : 30);
    goto top;
  }
}

VZ_ROUTINE(option_page) {
  VZ_BEGIN(option_page);
  draw_page();
  mode_inactive_time.set(0);
  for (;;) {
    if (const u32 pads = idle_poll()) page_press(pads);
    if (rA10 == 2) VZ_JUMP(a_mode_select_timeout);
    if (rA10 == 1) VZ_RETS;
    VZ_SLEEP(rA11);
  }
}

// The chosen block's emblem: when the choice changes it shrinks away, turns into the new
// block's emblem and grows back.
VZ_ROUTINE(options_emblem_proc) {
  VZ_BEGIN(options_emblem_proc);
  {
    ModeData& d = pdata<ModeData>(rA13);
    d.shown = opt_block.get();
    d.scale = static_cast<i16>(kEmblemFull);
    options_picture(options_ref(mc::kEmblemGroup, static_cast<u32>(d.shown) * mc::kEmblemFrames), 0,
                    0);
    d.frame = rA8;
  }
  rA10 = 0;
  for (;;) {
    {
      ModeData& d = pdata<ModeData>(rA13);
      const i16 want = opt_block.get();
      if (want != d.shown) {
        d.scale = static_cast<i16>(d.scale - static_cast<i16>(kEmblemStep));
        if (d.scale <= 0) {
          d.shown = want;
          d.scale = static_cast<i16>(kEmblemStep);
        }
      } else if (d.scale < static_cast<i16>(kEmblemFull)) {
        d.scale = static_cast<i16>(d.scale + static_cast<i16>(kEmblemStep));
      }
      if (d.frame) {
        DispObj& o = obj(d.frame);
        const u32 ref =
            options_ref(mc::kEmblemGroup, static_cast<u32>(d.shown) * mc::kEmblemFrames +
                                              rA10 / kEmblemFrameTicks % mc::kEmblemFrames);
        if (o.oshape != ref) {
          o.oshape = ref;
          if (const u32 hdr = frame_header_addr(ref))
            take_header(o, hdr);  // 0: the art is not loaded
        }
        const u32 s = static_cast<u16>(d.scale);
        o.oscale = s << 16 | s;
        set_obj_x(o, center_scaled(kEmblemX - mc::kEmblemW / 2, mc::kEmblemW, s));
        set_obj_y(o, center_scaled(kEmblemY - mc::kEmblemH / 2, mc::kEmblemH, s));
      }
      ++rA10;
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(options_frame_blink) {
  VZ_BEGIN(options_frame_blink);
  rA10 = 0;
  for (;;) {
    if (u32 f = opt_frame.get()) obj(f).oconst = rA10 & 1 ? kFrameBlink : kFrameColour;
    ++rA10;
    VZ_SLEEP(kFrameBlinkTicks);
  }
}

}  // namespace vz
