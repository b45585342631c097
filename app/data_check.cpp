#include "app/data_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "game/fighters/anitabs.h"
#include "game/kernel/anim.h"
#include "game/kernel/frames.h"
#include "game/kernel/objects.h"
#include "game/kernel/text.h"
#include "host/data/heap.h"
#include "host/loaders/backgrounds.h"
#include "host/loaders/fighters.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"
#include "host/render/cache.h"
#include "host/render/driver.h"
#include "host/render/raster.h"
#include "host/sound/sound.h"
#include "host/sound/sound_files.h"
#include "host/startup/pacing.h"
#include "host/window/gm.h"

#include "content/versus_content.h"

namespace vz::app {
namespace {

namespace mf = data::manifest;

constexpr u16 kBackdrop = 0x2108;  // dark grey, so that the frames' dark outlines show
constexpr u32 kTileHeader = 12;    // a background's frame headers carry their palette

class Check {
 public:
  explicit Check(int hold) : hold_(hold) {}
  int failures = 0;

  void fail(const std::string& what) {
    ++failures;
    std::fprintf(stderr, "data check: %s\n", what.c_str());
  }

  // A fresh screen: heaps, display and sounds reset, misc and text art loaded.
  void new_screen() {
    data::ResetHeap();
    render::ResetDisplaySystem();
    sound::ResetSoundMemory();
    rA2 = mf::kMiscBank;
    rA3 = data::kFileMisc;
    loaders::LoadVRAMData();
    loaders::LoadText();
    obj_ = data::GetMemory(kObjSize);
    render::MyClearSysMemDC(surface(), kBackdrop);
  }

  u16* surface() { return render::surface_of(window::state().SysMemDC); }
  void clear() { render::MyClearSysMemDC(surface(), kBackdrop); }

  // Draws the frame whose header is at `hdr` with its top-left corner at (x, y) for `player`.
  bool draw(const std::string& what, u32 hdr, u32 shape, int player, int x, int y) {
    DispObj o{};
    o.osag = rd32(hdr);
    o.osizex = rd8(hdr + 4);
    o.osizey = rd8(hdr + 5);
    o.oanioffx = 0;
    o.oanioffy = 0;
    o.oxval = x << 16;
    o.oyval = y << 16;
    o.oflags = 0x40;  // screen-fixed: no scaling, no scroll
    o.oscale = 0x01000100;
    o.oshape = shape;
    o.oid = i16(player + 1);
    std::memcpy(mem.at(obj_, kObjSize), &o, kObjSize);
    render::InitPlayerVRAM();
    render::GsSPRITE s{};
    render::GsBOXF box{};
    const i32 r = render::ProcessSprite(obj_, 0, 0, s, box);
    if (r != render::kPlain) {
      fail(what + ": not drawn (result " + std::to_string(r) + ")");
      return false;
    }
    return blit(what, s);
  }

  // Draws the sprite and checks that it changed the surface.
  bool blit(const std::string& what, const render::GsSPRITE& s) {
    std::vector<u16> before(surface(), surface() + render::kScreenW * render::kScreenH);
    render::DrawMySprite(surface(), s);
    if (std::equal(before.begin(), before.end(), surface())) {
      fail(what + ": drew nothing");
      return false;
    }
    return true;
  }

  // Draws frame word `ref` with its anchor at (ax, ay), as the game places an object.
  bool draw_anchored(const std::string& what, u32 ref, int player, int ax, int ay) {
    const u32 hdr = frame_header_addr(ref);
    if (!is_header(hdr)) {
      fail(what + ": no frame header");
      return false;
    }
    return draw(what, hdr, ref, player, ax - rd16s(hdr + 6), ay - rd16s(hdr + 8));
  }

  // Every frame of a decoded bank, laid out left to right in rows, on a cleared surface again once
  // the screen is full (a frame drawn over its own copy would change nothing).
  void draw_decoded(const std::string& what, int bank, const mf::DecodedArt& art, int player) {
    const u32 base = apIDBase.get(u32(bank));
    if (base == 0) return fail(what + ": bank " + std::to_string(bank) + " not loaded");
    int x = 2, y = 2, row = 0, index = 0;
    for (int g = 0; g < art.group_count; ++g) {
      const mf::FrameGroup& grp = art.groups[size_t(g)];
      for (int f = 0; f < grp.frames; ++f, ++index) {
        if (x + grp.width > render::kScreenW) x = 2, y += row + 2, row = 0;
        if (y + int(grp.height) > render::kScreenH) {
          render::MyClearSysMemDC(surface(), kBackdrop);
          x = 2, y = 2, row = 0;
        }
        const u32 shape = mf::decoded_frame_ref(bank, g, index);
        draw(what + " frame " + std::to_string(index), base + (shape & 0xFFFF), shape, player, x,
             y);
        x += grp.width + 2;
        row = std::max(row, int(grp.height));
      }
    }
  }

  // The resident frames of a bank (the headers follow the block's three words).
  void draw_resident(const std::string& what, int id, int bank, int frames) {
    const u32 base = apVRAMIDBase.get(u32(bank));
    for (int f = 0; f < frames; ++f) {
      // The versus art's symbols carry a palette word after their headers.
      const u32 hdr =
          base + (id == data::kFileVersus ? content::versus::header_offset(u32(f))
                                          : mf::kResidentHeadersAt + mf::kFrameHeaderSize * u32(f));
      // Two a row, two rows, over again from the top (mode select's tiles and cursor).
      draw(what + " frame " + std::to_string(f), hdr, 0, 0, f % 2 * 160, f / 2 % 2 * 120);
    }
  }

  // Every glyph of the game's three fonts, font after font, from the misc art's frame headers
  // and the text bank's images.
  void draw_fonts() {
    struct Font {
      const char* name;
      u32 table, entries;
    };
    const Font fonts[] = {{"zr7font", zr7font.addr(), zr7font.count()},
                          {"zr15font", zr15font.addr(), zr15font.count()},
                          {"tamsy_small_font", tamsy_small_font.addr(), tamsy_small_font.count()}};
    int x = 2, y = 2, row = 0;
    for (const Font& f : fonts) {
      for (u32 i = 1; i < f.entries; ++i) {
        const u32 ref = rd32(f.table + 4 * i);
        if (ref == 0) continue;  // a code without a glyph
        const std::string what =
            std::string(f.name) + " code " + std::to_string(kTextFirstCode + i);
        const u32 hdr = frame_header_addr(ref);
        if (!is_header(hdr)) {
          fail(what + ": no frame header");
          continue;
        }
        const int w = rd8(hdr + 4), h = rd8(hdr + 5);
        if (x + w > render::kScreenW) x = 2, y += row + 2, row = 0;
        draw(what, hdr, ref, 0, x, std::min(y, render::kScreenH - h));
        x += w + 2;
        row = std::max(row, h);
      }
      x = 2, y += row + 6, row = 0;
    }
  }

  // Every tile of the loaded background: 12-byte frame headers from the block's 13th byte up to
  // its page data, laid out left to right and wrapped.
  void draw_tiles(const std::string& what) {
    const u32 base = apVRAMIDBase.get(u32(mf::kBackgroundBank));
    const u32 headers_end = rd32(base + 8);
    int x = 0, y = 0, row = 0, index = 0;
    for (u32 hdr = base + mf::kResidentHeadersAt; hdr + kTileHeader <= base + headers_end;
         hdr += kTileHeader, ++index) {
      const int w = rd8(hdr + 4), h = rd8(hdr + 5);
      if (x + w > render::kScreenW) x = 0, y += row, row = 0;
      if (y + h > render::kScreenH) y = 0;
      draw(what + " tile " + std::to_string(index), hdr, 0, 0, x, y);
      x += w;
      row = std::max(row, h);
    }
    if (index == 0) fail(what + ": no tiles");
  }

  // The floor's first band from the background's first page, along the bottom.
  void draw_floor(const std::string& what) {
    const int rows = render::sFloorHeight;
    render::GsSPRITE s{};
    s.attribute = render::kAttr8Bit | render::kAttrUnscaled;
    s.tpage = u16(render::as8TPageXref[mf::kBackgroundBank][0]);
    s.w = 254;
    s.h = u16(rows);
    s.x = 0;
    s.y = i16(render::kScreenH - rows);
    s.cx = render::asPaletteX[mf::kBackgroundBank][79];
    s.cy = render::asPaletteY[mf::kBackgroundBank][79];
    s.r = s.g = s.b = 128;
    s.scalex = s.scaley = 0x1000;
    blit(what + " floor", s);
  }

  void show() {
    for (int i = 0; i < hold_; ++i) {
      shell::WindowsBlt();
      shell::event_wait(1);
      if (exit_to_dos.get()) return;
    }
  }

 private:
  int hold_;
  u32 obj_ = 0;
};

// The frame words of part `part` (from 1) of the script at `at`, each with the placing offset
// (dx low, dy high) of the command 10 before it, or 0. Stops at a jump.
struct PlacedFrame {
  u32 frame, place;
};
std::vector<PlacedFrame> part_frames(u32 at, int part) {
  std::vector<PlacedFrame> out;
  u32 place = 0;
  for (int words = 0; words < 64 && part > 0; ++words) {
    const u32 w = rd32(at);
    at += 4;
    if (w == 0) {
      --part;
      continue;
    }
    if (w == kAniJump) break;
    if (w > kAniLastCommand) {
      if (part == 1) out.push_back({w, place});
      place = 0;
      continue;
    }
    if (w == kAniSladd) place = rd32(at);
    at += ani_operand_bytes(w);
  }
  return out;
}

// The thrower's paired frames (his grab's second part) with the next fighter's thrown-by frames
// placed on him as the throw places them, three pairs across the screen.
constexpr u32 kAniGrab = 35, kAniThrownBy = 38;
void draw_throw(Check& c, const std::string& name, u32 thrower, u32 victim) {
  constexpr u16 kLongTable = 80;  // the bosses' short tables: they throw with their own moves
  if (character_anitab_slots1.get(thrower) != kLongTable ||
      character_anitab_slots1.get(victim) != kLongTable)
    return;
  const std::vector<PlacedFrame> held =
      part_frames(rd32(character_anitabs1.get(thrower) + 4 * kAniGrab), 2);
  const std::vector<PlacedFrame> thrown =
      part_frames(rd32(character_anitabs1.get(victim) + 4 * kAniThrownBy), 1);
  if (held.empty() || thrown.empty()) return c.fail(name + " throw: no paired frames");
  for (size_t k = 0; k < 3 && k < held.size() && k < thrown.size(); ++k) {
    const std::string what = name + " throw frame " + std::to_string(k);
    if (thrown[k].place == 0) {
      c.fail(what + ": the thrown frame is not placed on the thrower");
      continue;
    }
    const int ax = 80 + 95 * int(k), ay = 40;  // anchors high: the figures hang below them
    c.draw_anchored(what + " thrower", held[k].frame, 0, ax, ay);
    c.draw_anchored(what + " thrown", thrown[k].frame, 1, ax + i16(thrown[k].place & 0xFFFF),
                    ay + i16(thrown[k].place >> 16));
  }
}

int character_of_bank(int bank) {
  for (int id = 0; id < mf::kCharacters; ++id) {
    if (mf::kIdTable[size_t(id)] == bank) return id;
  }
  return -1;
}

// The streams' and the CD tracks' files: one that is there but refused (not a file, too large,
// not a WAV the mixer plays) is a failure; one that is not there plays as silence.
void check_sound_files(Check& c) {
  std::vector<std::string> names;
  for (int i = 0; i < sound::kStreamCount; ++i) names.emplace_back(sound::stream_path(i));
  for (int n = 0; n < sound::kCdEntries; ++n)
    names.push_back(std::string(sound::kCdDirectory) + "/" + platform::mss::track_file_name(n + 2));
  for (const std::string& name : names) {
    std::vector<std::uint8_t> bytes;
    platform::mss::Wav wav;
    const std::string why = sound::read_sound_data_file(name, bytes, wav);
    if (!why.empty()) c.fail("sound file refused: " + why);
  }
}

int data_check_screens() {
  return data::kArtSlotCount * 5 + 3 + 3 + (data::kFileSound - data::kFileEnding) +
         mf::kBackgrounds;
}

}  // namespace

int run_data_check(int hold) {
  Check c(hold);
  const u32 refused_before = sound::refused_banks();
  cSysRed.set(128);
  cSysGreen.set(128);
  cSysBlue.set(128);
  int screens = 0;
  for (int bank = 1; bank <= data::kArtSlotCount && !exit_to_dos.get(); ++bank) {
    const std::string name = "bank " + std::to_string(bank);
    // The round's slot path: this fighter against the next.
    c.new_screen();
    fighter_ids.set(0, i16(bank));
    fighter_ids.set(1, i16(bank % data::kArtSlotCount + 1));
    fighter_ids.set(2, -1);
    fighter_ids.set(3, -1);
    loaders::LoadAllFighters();
    c.draw_decoded(name, bank, mf::kFighterArt, 0);
    // Every slot of the tables of the characters drawn from this bank, walked as the code plays it.
    for (u32 ch = 0; ch < kCharacters; ++ch)
      if (mf::kIdTable[ch] == bank)
        for (const std::string& fault : check_character_scripts(ch)) c.fail(name + ": " + fault);
    c.show();
    // A throw of the next fighter by this one, on the same loaded banks.
    c.clear();
    const int thrower = character_of_bank(bank),
              victim = character_of_bank(bank % data::kArtSlotCount + 1);
    if (thrower >= 0 && victim >= 0) draw_throw(c, name, u32(thrower), u32(victim));
    c.show();
    // The four-fighter path (bq art).
    c.new_screen();
    fighter_ids.set(1, -1);
    fighter_ids.set(2, i16(bank));
    loaders::LoadAllFighters();
    c.draw_decoded(name + " bq", bank, mf::kFighterArt, 1);
    c.show();
    // Finishing art and the versus picture.
    c.new_screen();
    rA2 = rA3 = u32(character_of_bank(bank));
    rA4 = 1;
    loaders::LoadGrimtides();
    c.draw_decoded(name + " finishing", bank, mf::kFighterArt, 0);
    c.show();
    c.new_screen();
    rA2 = u32(character_of_bank(bank));
    loaders::LoadVSFighter();
    c.draw_decoded(name + " versus", mf::decoded_bank(mf::kVsTable[size_t(bank)]), mf::kVersusArt,
                   0);
    c.show();
    screens += 5;
  }
  // Select and options art, and the screens' resident art.
  c.new_screen();
  loaders::LoadFighter(loaders::dat_table, mf::kSelectBank, 1);
  c.draw_decoded("select", mf::kSelectBank, mf::kStanceArt, 0);
  c.show();
  c.new_screen();
  loaders::LoadFighter(loaders::dat_table, mf::kOptionsBank, 1);
  c.draw_decoded("options", mf::kOptionsBank, mf::kOptionsArt, 0);
  c.show();
  screens += 2;
  c.new_screen();
  c.draw_fonts();
  c.show();
  ++screens;
  std::vector<int> screen_art = {data::kFileVersus, data::kFileLogo, data::kFileSelect};
  for (int id = data::kFileEnding; id < data::kFileSound; ++id) screen_art.push_back(id);
  for (int id : screen_art) {
    c.new_screen();
    rA2 = u32(mf::resident_bank(id));
    rA3 = u32(id);
    loaders::LoadVRAMData();
    mf::ResidentArt art{};
    mf::resident_art(id, art);
    c.draw_resident(std::string(data::file_path(id)), id, mf::resident_bank(id), art.frames);
    c.show();
    ++screens;
  }
  for (int n = 0; n < mf::kBackgrounds && !exit_to_dos.get(); ++n) {
    c.new_screen();
    rA2 = u32(n);
    loaders::LoadBackground();
    const std::string name = "background " + std::to_string(n);
    c.draw_tiles(name);
    if (mf::background_kind(n) != mf::BgKind::floorless) c.draw_floor(name);
    c.show();
    if (mf::background_kind(n) == mf::BgKind::first) {
      loaders::DownloadFloor2();
      c.draw_floor(name + " second");
      c.show();
    }
    ++screens;
  }
  check_sound_files(c);
  // Sound banks refused on the way (each said when it was refused) count as well.
  c.failures += int(sound::refused_banks() - refused_before);
  if (exit_to_dos.get()) {
    // Asked to exit part way: what was not checked must not pass.
    std::fprintf(
        stderr,
        "data check: stopped by a request to exit after %d of %d screens, %d failures so far\n",
        screens, data_check_screens(), c.failures);
    return c.failures + 1;
  }
  std::fprintf(stderr, "data check: %d screens, %d failures\n", screens, c.failures);
  return c.failures;
}

}  // namespace vz::app
