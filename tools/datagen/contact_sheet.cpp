// vz_contact_sheet OUT.ppm: every fighter's stance and strike and his small pictures, in his own
// normal palette, ten fighters a row; under them the select screen's stances and a few versus
// pictures; for looking at the fighters side by side.
// vz_contact_sheet --set CH OUT.ppm: every first-table slot of the animation set character CH
// plays, each slot's frames in a row after its number (parts apart, a loop marked by a bar at
// its end), the tables' empty slots marked; for looking at one set's animations.
// vz_contact_sheet --moves OUT.ppm: the special moves' own pictures and the animals of every bank
// that has any, a bank a row, in the palette of its first fighter.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "content/character_content.h"
#include "content/look_content.h"
#include "content/manifest.h"
#include "tools/datagen/animal_art.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/figure_art.h"
#include "tools/datagen/figure_draw.h"
#include "tools/datagen/mouth_art.h"
#include "tools/datagen/move_art.h"
#include "tools/datagen/projectile_art.h"

namespace {

namespace dg = vz::tools::datagen;
namespace mf = vz::data::manifest;

// An RGB surface for laying pictures out side by side. Rectangles and text are clipped to it, but
// put takes its position as given, so a layout must keep whole pictures inside the sheet.
struct Sheet {
  int w, h;
  // Three bytes a pixel, rows from the top. The sheets are created with this empty, so it must be
  // sized to w * h * 3 before anything is drawn.
  std::vector<uint8_t> rgb;
  void fill(int x0, int y0, int fw, int fh, uint8_t r, uint8_t g, uint8_t b) {
    for (int y = std::max(0, y0); y < std::min(h, y0 + fh); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x0 + fw); ++x) {
        uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        p[0] = r, p[1] = g, p[2] = b;
      }
  }
  // Renders the string on a scratch canvas, whose pixels start at 0, then copies each set pixel as
  // white. The 8 spare columns keep the canvas from having no width for an empty string.
  void text(int x0, int y0, const std::string& s) {
    dg::Canvas c{int(s.size()) * 8 + 8, 8};
    c.text(0, 0, s, 1, 1);
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        if (c.at(x, y)) fill(x0 + x, y0 + y, 1, 1, 255, 255, 255);
  }
  void write(const std::string& path) const {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) throw std::runtime_error("cannot write " + path);
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    // The result is kept until after fclose, so the file is closed even after a short write, and
    // an error while flushing is reported too.
    const bool ok = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    if (std::fclose(out) != 0 || !ok) throw std::runtime_error("cannot write " + path);
  }
  // Texel 0 is transparent and leaves the background showing. Palette colours hold 5 bits a
  // channel with red lowest; each is shifted up by 3, so 31 becomes 248 and 0x03E0 becomes pure
  // green (0, 248, 0).
  void put(const vz::tools::codec::Image& im, int x0, int y0, const std::vector<uint16_t>& pal) {
    for (uint32_t y = 0; y < im.height; ++y)
      for (uint32_t x = 0; x < im.width; ++x) {
        const uint8_t t = im.texels[y * im.width + x];
        if (!t) continue;
        const uint16_t c = pal[t];
        uint8_t* p = &rgb[(size_t(y0 + int(y)) * size_t(w) + size_t(x0 + int(x))) * 3];
        p[0] = uint8_t((c & 31) << 3), p[1] = uint8_t(((c >> 5) & 31) << 3),
        p[2] = uint8_t(((c >> 10) & 31) << 3);
      }
  }
};

// Every first-table slot and second-table entry of the set character `ch` plays, in rows of
// slots at most `width` wide; then every pose of his bank.
void set_sheet(int ch, const std::string& path) {
  namespace an = vz::content::anims;
  const mf::DecodedArt& art = mf::kFighterArt;
  const int fw = art.groups[0].width, fh = art.groups[0].height;
  const mf::FrameGroup& small = art.groups[mf::kSmallGroup];
  const int bank = mf::kIdTable[size_t(ch)];
  const int pal = vz::content::characters::kTable[size_t(ch)].palette_1;
  // The flag passed after the palette number tells whether the character's palette is the bank's
  // own one.
  const std::vector<uint16_t> colours = dg::figure_palette(
      *vz::content::looks::look_of(bank), pal, pal == dg::own_palette(bank), art.colours);
  // Made once here, as it depends only on the bank and not on the animation that shows it.
  const vz::tools::codec::Image lying =
      dg::lying_frame(bank, mf::kLyingWidth, art.groups[3].height, fw, fh, art.colours);
  constexpr int kWidth = 1600, kLabel = 64, kGap = 6;
  // The animations: first-table slots, then the second table's entries.
  struct Anim {
    std::string label;
    an::Script s;
    int alias;  // the earlier animation of the same script, -1 for none
  };
  std::vector<Anim> anims;
  for (int slot = 0; slot < an::first_slots(ch); ++slot)
    anims.push_back({"SLOT " + std::to_string(slot), an::slot_script(ch, slot), -1});
  if (!an::second_is_first(ch))
    for (int e = 0; e < an::second_slots(ch); ++e)
      anims.push_back({"ENTRY " + std::to_string(e), an::second_script(ch, e), -1});
  // The search stops at the first match, so repeats all point to the earliest animation: if slots
  // 2, 5 and 9 share a script, 5 and 9 both read "= SLOT 2". The stance is drawn in full each
  // time, and empty slots get their own mark.
  for (size_t i = 0; i < anims.size(); ++i)
    for (size_t o = 0; o < i && anims[i].alias < 0; ++o)
      if (anims[o].s == anims[i].s && anims[i].s != an::Script::stance &&
          anims[i].s != an::Script::none)
        anims[i].alias = int(o);
  // Codes that are followed by a value in the next item. That value must not be taken for a pose
  // when drawing.
  auto operand = [](int8_t item) {
    return item == an::kPlaceOn || item == an::kSlaveOn || item == an::kSlaveStep ||
           item == an::kCallOn;
  };
  // How far an item moves the drawing position. The order matters: the special codes and ranges
  // come first, the remaining negative codes then get the small picture's width, and whatever is
  // left gets a full fighter frame. A change here must go with the drawing branches below, which
  // advance by this width.
  auto item_width = [&](int8_t item) {
    return operand(item) || (item <= an::kPlace && item > an::kPic) ? 0
           : item == an::kEndPart || item == an::kTurnOver          ? kGap
           : item == an::kLying                                     ? mf::kLyingWidth
           : item >= an::kGrab && item < an::kMouth                 ? int(art.groups[3].width)
           : item <= an::kAhead && item > an::kPlace                ? fw
           : item < 0                                               ? int(small.width)
                                                                    : fw;
  };
  auto anim_width = [&](const Anim& a) {
    // Empty slots and aliases show only a label and a short note, so they take 104 pixels whatever
    // their script holds.
    if (a.s == an::Script::none || a.alias >= 0) return kLabel + 40;
    const an::ScriptDef d = an::script_def(a.s);
    int w = kLabel;
    for (int i = 0; i < d.count; ++i) w += item_width(d.items[size_t(i)]);
    // The gap at the end leaves room for the bar that marks a loop.
    return w + kGap;
  };
  // Lay the animations out first, then draw them.
  struct Placed {
    size_t at;
    int x, y;
  };
  std::vector<Placed> placed;
  int x = 0, y = 0;
  for (size_t i = 0; i < anims.size(); ++i) {
    const int w = anim_width(anims[i]);
    // Wraps before the right edge would be passed: at x 1500 an animation 104 wide would reach
    // 1604, beyond 1600, so it starts the next row.
    if (x + w > kWidth) x = 0, y += fh + 12;
    placed.push_back({i, x, y});
    x += w + 8;
  }
  // The poses start 24 pixels below the last animation row, which leaves room for their heading 12
  // pixels above them.
  const int poses_y = y + fh + 24, per_row = kWidth / (fw + 4);
  // Rounds up, so a partly filled last row still gets its height.
  const int pose_rows = (dg::kPoses + per_row - 1) / per_row;
  // Each pose row has 14 extra pixels for the number under the picture, and the last 16 hold the
  // caption at the bottom.
  Sheet sheet{kWidth, poses_y + pose_rows * (fh + 14) + 16, {}};
  sheet.rgb.assign(size_t(sheet.w) * size_t(sheet.h) * 3, 96);
  for (const Placed& p : placed) {
    const Anim& a = anims[p.at];
    sheet.fill(p.x, p.y, anim_width(a), fh + 4, 72, 72, 84);
    sheet.text(p.x + 2, p.y + 2, a.label);
    if (a.s == an::Script::none) {
      sheet.text(p.x + 2, p.y + 14, "EMPTY");
      continue;
    }
    // An alias: it plays the script of an earlier one.
    if (a.alias >= 0) {
      sheet.text(p.x + 2, p.y + 14, "= " + anims[size_t(a.alias)].label);
      continue;
    }
    const an::ScriptDef d = an::script_def(a.s);
    // The left edge of the item being drawn, starting to the right of the label column.
    int fx = p.x + kLabel;
    for (int i = 0; i < d.count; ++i) {
      const int8_t item = d.items[size_t(i)];
      if (item == an::kEndPart) {
        sheet.fill(fx + 1, p.y, 2, fh, 255, 200, 0);  // a part ends
      } else if (item == an::kTurnOver) {
        sheet.fill(fx + 1, p.y, 2, fh, 255, 0, 255);  // turns him round
      } else if (item == an::kLying) {
        sheet.put(lying, fx, p.y + fh - int(lying.height), colours);
      } else if (item <= an::kPic) {
        // A move picture of the bank's own, or the projectile frame it stands in for.
        const auto pic = vz::content::move_art::Pic(an::kPic - item);
        // A negative index means the bank has no picture of its own for this move, and the
        // projectile frame is drawn instead.
        const int k = vz::content::move_art::pic_index(bank, pic);
        sheet.put(k >= 0 ? dg::move_frame(bank, k, small.width, small.height, art.colours)
                         : dg::projectile_frame(bank, vz::content::move_art::stand_in_frame(pic),
                                                small.width, small.height, art.colours),
                  fx, p.y + fh / 2, colours);
      } else if (item <= an::kAhead && item > an::kPlace) {
        // A pose shown ahead of its point, drawn in its own place.
        const dg::Pose pose = an::kAheadPoses[size_t(an::kAhead - item)];
        sheet.put(dg::figure_frame(bank, pose, uint32_t(fw), uint32_t(fh), art.colours), fx, p.y,
                  colours);
      } else if (item <= an::kZap && item > an::kPlace) {
        sheet.put(
            dg::projectile_frame(bank, an::kZap - item, small.width, small.height, art.colours), fx,
            p.y + fh / 2, colours);
      } else if (item >= an::kGrab && item < an::kMouth) {
        const mf::FrameGroup& wide = art.groups[3];
        sheet.put(
            dg::tongue_grab_frame(bank, item - an::kGrab, wide.width, wide.height, art.colours), fx,
            p.y + fh / 2, colours);
      } else if (item >= an::kMouth) {
        const mf::FrameGroup& body = art.groups[2];
        // Shorter than a full frame, the picture is lowered so that its bottom edge lines up with
        // the fighters' frames.
        sheet.put(dg::mouth_frame(item - an::kMouth, body.width, body.height, art.colours), fx,
                  p.y + fh - int(body.height), colours);
      } else if (item >= 0 && !(i > 0 && operand(d.items[size_t(i - 1)]))) {
        const dg::Pose pose = dg::Pose(item);
        sheet.put(dg::figure_frame(bank, pose, uint32_t(fw), uint32_t(fh), art.colours), fx, p.y,
                  colours);
        // Poses with a strike point get a red 3x3 dot centred on it, measured from the frame's top
        // left corner.
        if (const std::optional<dg::Pt> at = dg::strike_point(pose, fw, fh))
          sheet.fill(fx + at->x - 1, p.y + at->y - 1, 3, 3, 255, 0, 0);
      }
      // An operand's value takes no room, so the next picture follows directly.
      fx += i > 0 && operand(d.items[size_t(i - 1)]) ? 0 : item_width(item);
    }
    // By now fx is past the last item, so the bar falls in the closing gap.
    if (d.loops || d.back_to_part) sheet.fill(fx + 1, p.y, 2, fh, 0, 220, 255);  // goes back
  }
  sheet.text(4, poses_y - 12, "EVERY POSE OF THE BANK");
  // The number under each picture is the pose's own value, the same one the scripts hold, so a
  // script item can be looked up here.
  for (int k = 0; k < dg::kPoses; ++k) {
    const int px = (k % per_row) * (fw + 4), py = poses_y + (k / per_row) * (fh + 14);
    sheet.fill(px, py, fw, fh, 80, 80, 96);
    sheet.text(px + 2, py + fh + 2, std::to_string(k));
    sheet.put(dg::figure_frame(bank, dg::Pose(k), uint32_t(fw), uint32_t(fh), art.colours), px, py,
              colours);
  }
  sheet.text(4, sheet.h - 12,
             std::string("SET OF ") + std::string(vz::content::looks::look_of(bank)->who) +
                 ", SECOND TABLE " + std::to_string(an::second_slots(ch)) + " ENTRIES");
  // Written only once everything is drawn, so an exception before this leaves an existing file
  // untouched.
  sheet.write(path);
}

}  // namespace

// The moves' pictures (and the animals) of every bank with any.
void moves_sheet(const std::string& path) {
  const mf::DecodedArt& art = mf::kFighterArt;
  const mf::FrameGroup& small = art.groups[mf::kSmallGroup];
  const mf::FrameGroup& body = art.groups[2];
  constexpr int kWidth = 3000;
  std::vector<int> banks;
  // Banks come from two sources, those with move pictures and those with animals; the find below
  // keeps a bank with both from getting a second row, and the sort puts the rows in bank order.
  for (const auto& b : vz::content::move_art::kBankPics) banks.push_back(b.bank);
  for (int b = 1; b <= vz::content::looks::kBanks; ++b)
    if (std::find(banks.begin(), banks.end(), b) == banks.end() && dg::bank_has_animals(b))
      banks.push_back(b);
  std::sort(banks.begin(), banks.end());
  // One row holds the small move pictures with the larger animal frames 4 pixels below them; the
  // rest of the 16 separates the rows.
  const int row_h = small.height + body.height + 16;
  Sheet sheet{kWidth, int(banks.size()) * row_h + 4, {}};
  sheet.rgb.assign(size_t(sheet.w) * size_t(sheet.h) * 3, 96);
  int y = 2;
  for (int bank : banks) {
    const std::vector<uint16_t> colours = dg::figure_palette(
        *vz::content::looks::look_of(bank), dg::own_palette(bank), true, art.colours);
    sheet.text(2, y + 2, "B" + std::to_string(bank));
    // Stops at the first index without a picture, so a bank's pictures must be numbered from 0
    // without holes.
    for (int k = 0; k < mf::kMoveFrames && vz::content::move_art::pic_at(bank, k) >= 0; ++k)
      sheet.put(dg::move_frame(bank, k, small.width, small.height, art.colours),
                40 + k * (small.width + 2), y, colours);
    // Frames that would pass the right edge are left out, as put does not clip: with a body width
    // of 98, frame 28 ends within 2940 and is the last one drawn.
    for (int k = 0;
         k < mf::kAnimals * mf::kAnimalFrames && 40 + (k + 1) * (body.width + 2) < kWidth; ++k)
      if (dg::bank_has_animals(bank))
        sheet.put(dg::animal_frame(bank, k, body.width, body.height, art.colours),
                  40 + k * (body.width + 2), y + small.height + 4, colours);
    y += row_h;
  }
  sheet.write(path);
}

// Picks the sheet by argument count and first word. Exit status is 0 when the sheet was written, 1
// when making it failed, with the reason on stderr, and 2 for a wrong command line.
int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--moves") {
    try {
      moves_sheet(argv[2]);
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vz_contact_sheet: %s\n", e.what());
      return 1;
    }
  }
  if (argc == 4 && std::string(argv[1]) == "--set") {
    try {
      // Text that is not a number makes stoi throw, which the handler below reports like other
      // failures. The range check must come before set_sheet, which uses ch as a table index.
      const int ch = std::stoi(argv[2]);
      if (ch < 0 || ch >= vz::content::characters::kCharacters)
        throw std::runtime_error("no character " + std::string(argv[2]));
      set_sheet(ch, argv[3]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vz_contact_sheet: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.ppm | --set CH OUT.ppm\n", argv[0]);
    return 2;
  }
  try {
    const mf::DecodedArt& art = mf::kFighterArt;
    const int fw = art.groups[0].width, fh = art.groups[0].height, sw = art.groups[1].width;
    // A cell holds two fighter frames and one column of small pictures, with 8 pixels to spare.
    const int cols = 10, cell_w = fw * 2 + sw + 8, cell_h = fh + 6;
    // Rounds up: 23 characters at ten a row would need 3 rows.
    const int rows = (vz::content::characters::kCharacters + cols - 1) / cols;
    const mf::DecodedArt& vs = mf::kVersusArt;
    // The 8 extra pixels are 4 above and 4 below the versus pictures.
    Sheet sheet{cols * cell_w, rows * cell_h + vs.groups[0].height + 8, {}};
    sheet.rgb.assign(size_t(sheet.w) * size_t(sheet.h) * 3, 96);
    for (int ch = 0; ch < vz::content::characters::kCharacters; ++ch) {
      const int bank = mf::kIdTable[size_t(ch)];
      const int pal = vz::content::characters::kTable[size_t(ch)].palette_1;
      const std::vector<uint16_t> colours = dg::figure_palette(
          *vz::content::looks::look_of(bank), pal, pal == dg::own_palette(bank), art.colours);
      const int x = (ch % cols) * cell_w + 2, y = (ch / cols) * cell_h + 3;
      sheet.put(dg::figure_frame(bank, dg::Pose::stance, uint32_t(fw), uint32_t(fh), art.colours),
                x, y, colours);
      sheet.put(dg::figure_frame(bank, dg::Pose::strike, uint32_t(fw), uint32_t(fh), art.colours),
                x + fw, y, colours);
      // The two small pictures are stacked to the right of the strike frame.
      for (int k = 0; k < 2; ++k)
        sheet.put(dg::small_frame(bank, k, uint32_t(sw), art.groups[1].height, art.colours),
                  x + 2 * fw + 4, y + k * (art.groups[1].height + 4), colours);
    }
    // The select screen's stances, then the versus pictures of a fighter and two bosses.
    const int y0 = rows * cell_h + 4;
    // Frames count from 0 and banks from 1, so frame f is coloured with the look and palette of
    // bank f + 1.
    for (int f = 0; f < 6; ++f)
      sheet.put(dg::bank_frame(vz::data::kFileStances, mf::kStanceArt, 0, f),
                4 + f * (mf::kStanceArt.groups[0].width + 4), y0,
                dg::figure_palette(*vz::content::looks::look_of(f + 1), dg::own_palette(f + 1),
                                   true, mf::kStanceArt.colours));
    // Continues on the same line, 16 pixels after the sixth stance.
    int x = 4 + 6 * (mf::kStanceArt.groups[0].width + 4) + 16;
    for (int slot : {1, 9, 22}) {
      // Slots count from 1, so slot 1 is the first versus file and slot 9 the one 8 after it. The
      // bank is then read back from the file id to choose the colours.
      const int id = vz::data::kFileVersusPicture + slot - 1;
      const int bank = mf::decoded_bank(id);
      sheet.put(dg::bank_frame(id, vs, 0, 0), x, y0,
                dg::figure_palette(*vz::content::looks::look_of(bank), 0, true, vs.colours));
      x += vs.groups[0].width + 8;
    }
    sheet.write(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vz_contact_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
