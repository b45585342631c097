#include "tools/datagen/art_set.h"
#include "tools/datagen/ending_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/body_content.h"
#include "content/character_content.h"
#include "content/kernel_content.h"
#include "content/look_content.h"
#include "content/manifest.h"
#include "content/mode_content.h"
#include "content/mouth_content.h"
#include "content/projectile_content.h"
#include "content/select_content.h"
#include "content/skeleton.h"
#include "content/tour_content.h"
#include "tools/codec/bank.h"
#include "tools/codec/bq.h"
#include "tools/datagen/animal_art.h"
#include "tools/datagen/arena_art.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/canvas.h"
#include "tools/datagen/figure_art.h"
#include "tools/datagen/figure_draw.h"
#include "tools/datagen/fx_art.h"
#include "tools/datagen/minigame_art.h"
#include "tools/datagen/mouth_art.h"
#include "tools/datagen/move_art.h"
#include "tools/datagen/projectile_art.h"
#include "tools/datagen/score_art.h"
#include "tools/datagen/select_art.h"
#include "tools/datagen/text_art.h"
#include "tools/datagen/versus_art.h"

namespace vz::tools::datagen {
namespace {

namespace mf = vz::data::manifest;
using codec::Image;

void u32le(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}
// A part of a file: its u32 length, then its bytes.
void part(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  u32le(out, uint32_t(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void frame_header(std::vector<uint8_t>& out, uint32_t image, uint32_t w, uint32_t h, int stand = 0,
                  int drop = 0, bool top_left = false, int ahead = 0) {
  u32le(out, image);
  out.push_back(uint8_t(w));
  out.push_back(uint8_t(h));
  // Anchor centred; a fighter's object stands `stand` world pixels above the ground line (its
  // ground offset), and his frames hang so that their bottom row (the soles) rests on that line.
  // The game draws an image row 0x12D2D / 0x10000 world pixels high. A crouching pose's box hangs
  // `drop` rows lower still: its top is the crouching head. A picture laid short of where it
  // shows is drawn `ahead` columns ahead of its anchor. Screen pictures placed by their corner
  // anchor there.
  const int stand_rows = int((int64_t(stand) * 0x10000 + 0x12D2D / 2) / 0x12D2D);
  const int16_t xoff = top_left ? 0 : int16_t(int(w / 2) - ahead),
                yoff = top_left ? 0 : int16_t(int(h) - stand_rows - drop);
  out.push_back(uint8_t(xoff));
  out.push_back(uint8_t(uint16_t(xoff) >> 8));
  out.push_back(uint8_t(yoff));
  out.push_back(uint8_t(uint16_t(yoff) >> 8));
}

Image canvas_image(const Canvas& c) {
  std::vector<uint8_t> t(size_t(c.width()) * size_t(c.height()));
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) t[size_t(y) * size_t(c.width()) + size_t(x)] = c.at(x, y);
  return codec::make_image(uint32_t(c.width()), uint32_t(c.height()), t);
}

uint16_t file_colour(int r, int g, int b) {
  return uint16_t((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10));
}

// The ending pictures: two 140-wide images shown side by side, in a dusk palette (ending_art.cpp
// paints the sky's ramp in 1-20, hills 22, ground 23-24, the sun 26, the name 29 and 31, the
// frame 30).
constexpr int kEndingFrameW = 140;
bool is_ending_file(int id) { return id >= data::kFileEnding && id < data::kFileSound; }
std::vector<uint16_t> ending_palette() {
  std::vector<uint16_t> p(32, 0);
  for (int i = 1; i <= 20; ++i)
    p[size_t(i)] =
        file_colour(40 + 190 * (i - 1) / 19, 30 + 110 * (i - 1) / 19, 70 + 30 * (i - 1) / 19);
  const int rest[][4] = {{21, 120, 90, 110},  {22, 90, 70, 90},   {23, 120, 110, 100},
                         {24, 90, 80, 70},    {25, 150, 120, 90}, {26, 255, 220, 150},
                         {27, 200, 160, 120}, {28, 60, 50, 60},   {29, 40, 30, 40},
                         {30, 200, 180, 140}, {31, 248, 248, 248}};
  for (const auto& c : rest) p[size_t(c[0])] = file_colour(c[1], c[2], c[3]);
  return p;
}

codec::Codec codec_of(mf::Codec c) {
  switch (c) {
    case mf::Codec::huffman: return codec::Codec::huffman;
    case mf::Codec::bq: return codec::Codec::bq;
    default: return codec::Codec::rle;
  }
}

// Fighter banks (play, four-fighter and finishing art) show people in their big frames, and the
// select screen's stances people at ease.
bool fighter_file(int id) {
  for (int first : {data::kFileFighterArt, data::kFileFighterBq, data::kFileFighterFatal})
    if (id >= first && id < first + data::kArtSlotCount) return true;
  return false;
}

// A versus picture: the fighter's standing figure as the fight shows it, enlarged to fill the
// frame, feet on its bottom row.
Image versus_frame(int bank, uint32_t w, uint32_t h, unsigned colours) {
  const mf::FrameGroup& fight = mf::kFighterArt.groups[0];
  const Image stance = figure_frame(bank, Pose::stance, fight.width, fight.height, colours);
  const double k = std::min(double(w) / fight.width, double(h) / fight.height);
  std::vector<uint8_t> t(size_t(w) * h, 0);
  for (int y = 0; y < int(h); ++y)
    for (int x = 0; x < int(w); ++x) {
      // Source pixel: centred across, bottoms aligned.
      const int sx = int(std::floor((x - int(w) / 2) / k)) + fight.width / 2;
      const int sy = fight.height - 1 - int(std::floor((int(h) - 1 - y) / k));
      if (sx >= 0 && sy >= 0 && sx < fight.width && sy < fight.height)
        t[size_t(y) * w + size_t(x)] = stance.texels[size_t(sy) * fight.width + size_t(sx)];
    }
  return codec::make_image(w, h, t);
}

// The small group of a fighter bank: the far-away pictures.
constexpr int kSmallGroup = mf::kSmallGroup;

}  // namespace

Image small_frame(int bank, int index, uint32_t w, uint32_t h, unsigned colours) {
  // Joints for a 48 x 40 frame, scaled to the group's size: falling head first, stunned on his
  // feet with his head hanging, and falling with his legs thrown up.
  static constexpr Skeleton kSmall[kSmallFrames] = {
      skeleton_of({10, 26}, {16, 22}, {28, 18}, {14, 14}, {10, 8}, {18, 30}, {22, 35}, {35, 12},
                  {42, 6}, {36, 22}, {42, 21}),
      skeleton_of({27, 6}, {24, 11}, {23, 24}, {28, 17}, {30, 24}, {19, 17}, {18, 24}, {27, 31},
                  {28, 38}, {20, 31}, {18, 38}),
      skeleton_of({24, 33}, {24, 26}, {24, 13}, {17, 25}, {12, 31}, {31, 22}, {37, 27}, {19, 7},
                  {15, 5}, {29, 7}, {34, 6}),
  };
  const Skeleton& k = kSmall[size_t(index % kSmallFrames)];
  const double sx = w / 48.0, sy = h / 40.0;
  auto at = [&](Pt p) { return Pt{int(p.x * sx), int(p.y * sy)}; };
  const Skeleton s{at(k.head),           at(k.neck),        at(k.chest),      at(k.pelvis),
                   at(k.front_shoulder), at(k.front_elbow), at(k.front_hand), at(k.back_shoulder),
                   at(k.back_elbow),     at(k.back_hand),   at(k.front_hip),  at(k.front_knee),
                   at(k.front_foot),     at(k.back_hip),    at(k.back_knee),  at(k.back_foot)};
  const content::looks::Look* look = content::looks::look_of(bank);
  if (!look) throw FigureError("no look for art bank " + std::to_string(bank));
  return codec::make_image(w, h, draw_figure(*look, s, int(w), int(h), colours, 0.42 * sy));
}

Image baby_frame(int bank, uint32_t w, uint32_t h, unsigned colours) {
  // Sitting with its legs out before it, arms raised; the head drawn large for a baby.
  static constexpr Skeleton kBaby =
      skeleton_of({20, 10}, {20, 17}, {20, 30}, {27, 21}, {31, 15}, {13, 22}, {11, 17}, {28, 30},
                  {36, 33}, {26, 32}, {33, 34});
  const double sx = w / 48.0, sy = h / 40.0;
  auto at = [&](Pt p) { return Pt{int(p.x * sx), int(p.y * sy)}; };
  const Skeleton& k = kBaby;
  const Skeleton s{at(k.head),           at(k.neck),        at(k.chest),      at(k.pelvis),
                   at(k.front_shoulder), at(k.front_elbow), at(k.front_hand), at(k.back_shoulder),
                   at(k.back_elbow),     at(k.back_hand),   at(k.front_hip),  at(k.front_knee),
                   at(k.front_foot),     at(k.back_hip),    at(k.back_knee),  at(k.back_foot)};
  const content::looks::Look* look = content::looks::look_of(bank);
  if (!look) throw FigureError("no look for art bank " + std::to_string(bank));
  return codec::make_image(w, h, draw_figure(*look, s, int(w), int(h), colours, 0.5 * sy));
}

namespace {

Image options_frame(int group, int f, uint32_t w, uint32_t h, unsigned colours);

}  // namespace

int own_palette(int bank) {
  for (int ch = 0; ch < content::characters::kCharacters; ++ch)
    if (mf::kIdTable[size_t(ch)] == bank) return content::characters::kTable[size_t(ch)].palette_1;
  return 0;
}

Image bank_frame(int id, const mf::DecodedArt& art, int g, int f) {
  const int bank = mf::decoded_bank(id);
  const bool figures = fighter_file(id);
  const mf::FrameGroup& grp = art.groups[size_t(g)];
  try {
    if (figures && g == 0 && f < kPoses)
      return figure_frame(bank, Pose(f), grp.width, grp.height, art.colours);
    if (figures && g == kSmallGroup && f >= mf::kFirstMoveFrame)
      return move_frame(bank, f - mf::kFirstMoveFrame, grp.width, grp.height, art.colours);
    if (figures && g == kSmallGroup && f == mf::kBabyFrame)
      return baby_frame(bank, grp.width, grp.height, art.colours);
    if (figures && g == kSmallGroup && f >= mf::kFarFrames)
      return projectile_frame(bank, f - mf::kFarFrames, grp.width, grp.height, art.colours);
    if (figures && g == kSmallGroup)
      return small_frame(bank, f, grp.width, grp.height, art.colours);
    if (figures && g == content::bodies::kBodyGroup && f >= mf::kFirstMouthFrame)
      return mouth_frame(f - mf::kFirstMouthFrame, grp.width, grp.height, art.colours);
    if (figures && g == content::bodies::kBodyGroup && f >= mf::kFirstAnimalFrame)
      return animal_frame(bank, f - mf::kFirstAnimalFrame, grp.width, grp.height, art.colours);
    if (figures && g == content::bodies::kBodyGroup)
      return body_frame(bank, f, grp.width, grp.height, art.colours);
    if (figures && g == content::bodies::kLyingGroup && f > 0)
      return tongue_grab_frame(bank, f - 1, grp.width, grp.height, art.colours);
    if (figures && g == content::bodies::kLyingGroup)
      return lying_frame(bank, mf::kLyingWidth, grp.height, art.groups[0].width,
                         art.groups[0].height, art.colours);
    // The select screen's stances: each bank's fighter at ease, then striking its victory pose; a
    // versus picture: its owner standing tall.
    if (id == data::kFileStances)
      return figure_frame(f + 1, g ? Pose::strike : Pose::stance, grp.width, grp.height,
                          art.colours);
    if (id >= data::kFileVersusPicture && id < data::kFileCount)
      return versus_frame(bank, grp.width, grp.height, art.colours);
    if (id == data::kFileOptions) return options_frame(g, f, grp.width, grp.height, art.colours);
    int index = f;
    for (int k = 0; k < g; ++k) index += art.groups[size_t(k)].frames;
    return decoded_frame(bank, g, index, grp.width, grp.height, art.colours);
  } catch (const FigureError& e) {
    const std::string_view slot =
        bank >= 1 && bank <= data::kArtSlotCount ? data::kArtSlots[size_t(bank)].name : "";
    const content::looks::Look* look = content::looks::look_of(bank);
    throw std::runtime_error("fighter " + std::string(look ? look->who : "?") + ", slot " +
                             std::string(slot) + " (file " + std::to_string(id) + "), group " +
                             std::to_string(g) + " frame " + std::to_string(f) + ": " + e.what());
  }
}

namespace {

// The options picture set: a block icon (the block's name under its sign), frame `f` of an
// emblem (the sign large, its rays turning), or a volume frame (a speaker and the bar's groove).
Image options_frame(int group, int f, uint32_t w, uint32_t h, unsigned colours) {
  namespace mc = content::modes;
  Canvas c{int(w), int(h)};
  const int W = int(w), H = int(h);
  const uint8_t edge = uint8_t(colours - 1), ink = uint8_t(colours - 2);
  auto sign = [&](int block, int cx, int cy, int r, uint8_t body) {
    switch (block) {
      case 0:  // game: a fist of four knuckles
        c.rect(cx - r, cy - r / 2, 2 * r, r + r / 2, body);
        for (int k = 0; k < 4; ++k) c.disc(cx - r + r / 4 + k * r / 2, cy - r / 2, r / 4 + 1, body);
        break;
      case 1:  // keys: two keycaps
        c.frame(cx - r, cy - r / 2, r - 1, r, 2, body);
        c.frame(cx + 1, cy - r / 2, r - 1, r, 2, body);
        break;
      case 2:  // secret: a question mark's ring and dot
        c.ring(cx, cy - r / 3, r * 2 / 3, r / 3, body);
        c.disc(cx, cy + r * 2 / 3, r / 5 + 1, body);
        break;
      case 3:  // sound: a speaker
        c.rect(cx - r, cy - r / 3, r / 2, 2 * r / 3, body);
        for (int k = 0; k < r; ++k)
          c.line(cx - r / 2, cy - k / 2 - 1, cx - r / 2, cy + k / 2 + 1, body), ++cx;
        break;
      default:  // exit: an arrow
        c.rect(cx - r, cy - r / 4, r, r / 2, body);
        for (int k = 0; k < r; ++k) c.line(cx + k, cy - r + k, cx + k, cy + r - k, body);
        break;
    }
  };
  if (group == mc::kBlockGroup) {
    const uint8_t body = uint8_t(2 + f * 7 % (colours - 4));
    c.rect(0, 0, W, H, uint8_t(1 + (f * 7 + 20) % (colours - 4)));
    c.frame(0, 0, W, H, 2, edge);
    sign(f, W / 2, H / 2 - 6, 12, body);
    c.centred_text(W / 2, H - 11, mc::kBlockNames[size_t(f)], 1, ink, edge);
  } else if (group == mc::kEmblemGroup) {
    const int block = f / int(mc::kEmblemFrames), step = f % int(mc::kEmblemFrames);
    const uint8_t body = uint8_t(2 + block * 7 % (colours - 4)),
                  glow = uint8_t(1 + (block * 7 + 20) % (colours - 4));
    c.disc(W / 2, H / 2, H / 2 - 2, edge);
    c.disc(W / 2, H / 2, H / 2 - 5, glow);
    // Twelve rays turning 10 degrees a frame; whole-number sines (x1000) keep every build's
    // bytes the same.
    static constexpr int kSin10[36] = {0,     174,  342,  500,  643,  766,  866,  940,  985,
                                       1000,  985,  940,  866,  766,  643,  500,  342,  174,
                                       0,     -174, -342, -500, -643, -766, -866, -940, -985,
                                       -1000, -985, -940, -866, -766, -643, -500, -342, -174};
    for (int k = 0; k < 12; ++k) {
      const int a = (3 * k + step) % 36, sn = kSin10[a], cs = kSin10[(a + 9) % 36];
      c.line(W / 2 + 20 * cs / 1000, H / 2 + 20 * sn / 1000, W / 2 + 42 * cs / 1000,
             H / 2 + 42 * sn / 1000, body);
    }
    sign(block, W / 2, H / 2 - 4, 18, body);
    c.centred_text(W / 2, H - 22, mc::kBlockNames[size_t(block)], 1, ink, edge);
  } else {
    c.frame(0, 0, W, H, 2, edge);
    c.rect(2, 2, W - 4, H - 4, uint8_t(1 + (f * 11 + 30) % (colours - 4)));
    sign(3, 6, H / 2, 4, ink);
    c.rect(13, 4, W - 15, H - 8, edge);  // the bar's groove: 56 pixels from x 13, 7 high from y 5
  }
  return canvas_image(c);
}

// Figures are drawn on the shading ramps of their looks' colour roles.
bool figure_file(int id) {
  return fighter_file(id) || id == data::kFileStances ||
         (id >= data::kFileVersusPicture && id < data::kFileCount);
}

std::vector<uint8_t> decoded_art_file(int id, const mf::DecodedArt& art) {
  const int bank = mf::decoded_bank(id);
  const bool figures = fighter_file(id), options = id == data::kFileOptions;
  const bool versus = id >= data::kFileVersusPicture && id < data::kFileCount;
  std::vector<Image> images;
  std::vector<unsigned> groups;
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  std::vector<int> drops;   // rows a crouching pose's box hangs lower
  std::vector<int> floors;  // a floor picture's rows below its anchor (-1: hung by the stance)
  std::vector<int> aheads;  // columns a picture is drawn ahead of its anchor
  // bq: each image its own vector group, neighbours sharing one where a bank has more images.
  unsigned total = 0;
  for (int g = 0; g < art.group_count; ++g) total += art.groups[size_t(g)].frames;
  for (int g = 0; g < art.group_count; ++g) {
    const mf::FrameGroup& grp = art.groups[size_t(g)];
    for (int f = 0; f < grp.frames; ++f) {
      images.push_back(bank_frame(id, art, g, f));
      groups.push_back(unsigned(images.size() - 1) * std::min(total, codec::kBqMaxGroups) / total);
      // A cut-up piece is only its band of the standing figure, hung where that band stands.
      const bool piece = figures && g == content::bodies::kBodyGroup && f < content::bodies::kHalf0;
      const int piece_end = piece ? cutup_rows(f, grp.width, grp.height).second : int(grp.height);
      // The body lying down is narrower than the tongue it shares its group with.
      const bool lying = figures && g == content::bodies::kLyingGroup && f == 0;
      sizes.push_back({lying ? uint32_t(mf::kLyingWidth) : grp.width, images.back().height});
      // Projectile frames and the moves' own pictures hang above their anchor: they fly at chest
      // height.
      const bool zap = figures && g == kSmallGroup && f >= mf::kFarFrames && f != mf::kBabyFrame;
      // A picture laid on the floor hangs from its own anchor, whatever the thrower's stance.
      const int pic = zap && f >= mf::kFirstMoveFrame
                          ? content::move_art::pic_at(bank, f - mf::kFirstMoveFrame)
                          : -1;
      const bool pose = figures && g == 0 && f < kPoses;
      const int floor_rows = pic >= 0
                                 ? content::move_art::floor_hang_rows(content::move_art::Pic(pic))
                             : pose ? content::poses::floor_rows(Pose(f))
                                    : -1;
      const int sole_rows =
          pic >= 0 ? content::move_art::sole_hang_rows(content::move_art::Pic(pic)) : -1;
      const int mouth_rows =
          pic >= 0 ? content::move_art::mouth_hang_rows(content::move_art::Pic(pic)) : -1;
      // The great mouth closes on its victim far ahead of the anchor it is laid by; the tongue
      // stretched out to grab reaches far ahead of its own.
      const bool mouth = figures && g == content::bodies::kBodyGroup && f >= mf::kFirstMouthFrame;
      const int grab = figures && g == content::bodies::kLyingGroup && f > 0 ? f - 1 : -1;
      floors.push_back(floor_rows);
      // A shot thrown from its thrower's point hangs at his throwing hand.
      const bool shot =
          figures && g == kSmallGroup && f >= mf::kFarFrames && f < mf::kFarFrames + mf::kZapFrames;
      const int hand =
          pic >= 0 ? content::zaps::pic_hand_columns(bank, content::move_art::Pic(pic)) : 0;
      aheads.push_back(
          shot ? content::zaps::zap_ahead_columns(bank, content::zaps::Frame(f - mf::kFarFrames))
          : hand > 0  ? hand
          : mouth     ? content::mouth::kAheadColumns
          : grab >= 0 ? content::move_art::grab_ahead_columns(grab, grp.width)
          : pic >= 0  ? content::move_art::ahead_columns(bank, content::move_art::Pic(pic))
          : pose      ? content::poses::ahead_columns(Pose(f))
                      : 0);
      drops.push_back(
          mouth             ? content::mouth::kDropRows
          : grab >= 0       ? -content::move_art::kGrabHangRows
          : floor_rows >= 0 ? floor_rows
          : pose            ? content::poses::drop_rows(Pose(f), grp.height)
          : sole_rows >= 0  ? sole_rows
          : mouth_rows >= 0 ? -mouth_rows
          : zap             ? -content::zaps::kLiftRows -
                      (pic >= 0 ? content::move_art::lift_rows(bank, content::move_art::Pic(pic))
                       : shot   ? content::zaps::zap_lift_rows(bank)
                                : 0)
          : piece ? piece_end - int(grp.height)
                  : 0);
    }
  }
  const codec::Bank b = codec::build_bank(codec_of(art.codec), images, groups);
  // The image area: the header offset, the frame headers, then the bank's images and header.
  // Frames of a change of form repeat their frame's header with a palette number after it; the
  // frames ahead of their anchor repeat the poses' headers with the x anchor moved back further.
  const uint32_t headers = mf::decoded_headers_size(art);
  std::vector<uint8_t> area;
  u32le(area, b.header_offset + headers);
  const int stand = figures ? content::characters::bank_ground(bank) : 0;
  for (size_t i = 0; i < images.size(); ++i) {
    // A stances frame shows bank (frame within its group) + 1's fighter, placed at his own ground
    // offset; a floor picture hangs from its own anchor.
    const int own =
        id == data::kFileStances
            ? content::characters::bank_ground(int(i % size_t(art.groups[0].frames)) + 1)
        : floors[i] >= 0 ? 0
                         : stand;
    frame_header(area, codec::image_ref(b, i, unsigned(bank)) + headers, sizes[i].first,
                 sizes[i].second, own, drops[i], options, aheads[i]);
  }
  for (int k = 0; k < art.forms.count; ++k) {
    const size_t i = size_t(mf::first_frame(art, art.forms.group) + art.forms.first + k);
    frame_header(area, codec::image_ref(b, i, unsigned(bank)) + headers, sizes[i].first,
                 sizes[i].second, stand, drops[i]);
    area.push_back(art.forms.palette);
    area.push_back(0);
  }
  for (int k = 0; k < art.ahead.count; ++k) {
    const size_t i = size_t(mf::first_frame(art, art.ahead.group) + k);
    frame_header(area, codec::image_ref(b, i, unsigned(bank)) + headers, sizes[i].first,
                 sizes[i].second, floors[i] >= 0 ? 0 : stand, drops[i], false,
                 aheads[i] + art.ahead.columns);
  }
  area.resize(4 + headers, 0);
  area.insert(area.end(), b.bytes.begin() + 4, b.bytes.end());

  std::vector<std::vector<uint16_t>> palettes;
  const content::looks::Look* look = content::looks::look_of(bank);
  const int own = own_palette(bank);
  for (int p = 0; p < art.palettes; ++p) {
    // The stances file's palette p is character p's normal palette in his bank's file: the
    // fighters who share a figure stand in the colours they fight in.
    const int stance_bank = id == data::kFileStances ? mf::kIdTable[size_t(p)] : 0;
    const content::looks::Look* stance_look =
        stance_bank ? content::looks::look_of(stance_bank) : nullptr;
    if (stance_look) {
      const int fights_in = content::characters::kTable[size_t(p)].palette_1;
      palettes.push_back(figure_palette(*stance_look, fights_in,
                                        fights_in == own_palette(stance_bank), art.colours));
    } else {
      palettes.push_back(
          figure_file(id) && look
              ? figure_palette(*look, p, p == own || !(figures || versus), art.colours)
              : bank_palette(bank, p, art.colours));
    }
  }
  if (figures) {
    // Frozen: every colour role in the same shades of ice, outline and white kept.
    std::vector<uint16_t>& ice = palettes[size_t(content::characters::kFrozenPalette)];
    for (int role = 0; role < content::looks::kRoleCount; ++role)
      for (int shade = 0; shade < content::looks::kShades; ++shade) {
        const int v = 110 + shade * 45 + role * 3;
        ice[size_t(content::looks::role_entry(role, shade))] = file_colour(v / 2, v, 255);
      }
    // The flashes: every colour black (a black that is not the transparent word), or white.
    for (auto [n, v] : {std::pair{content::characters::kBlackPalette, 8},
                        std::pair{content::characters::kWhitePalette, 255}})
      for (unsigned i = 1; i < art.colours; ++i) palettes[size_t(n)][i] = file_colour(v, v, v);
    // The disguise: his own palette with the skin on the disguise's body ramp and every other
    // colour role on its garment ramp.
    std::vector<uint16_t>& disguise = palettes[size_t(content::characters::kDisguisePalette)];
    disguise = palettes[size_t(own)];
    for (int role = 0; role < content::looks::kRoleCount; ++role)
      for (int shade = 0; shade < content::looks::kShades; ++shade)
        disguise[size_t(content::looks::role_entry(role, shade))] = content::tour::disguise_colour(
            (role == 0 ? 0u : content::tour::kDisguiseColours / 2) + 4 + 9 * unsigned(shade));
  }
  std::vector<uint8_t> out;
  part(out, area);
  part(out, palette_block(palettes));
  return out;
}

std::string label_of(int id) {
  if (mf::is_background_file(id))
    return std::string(data::kBackgroundFiles[size_t(id - data::kFileBackground)][1]);
  if (id == data::kFileMisc) return "MISC";
  if (id == data::kFileSelect) return "SELECT";
  if (id == data::kFileLogo) return "LOGO";
  if (id == data::kFileVersus) return "VERSUS";
  return "END " + std::to_string(id - data::kFileEnding);
}

// One 8-bit resident page with a labelled frame at (kResidentFrameU, 0).
std::vector<uint8_t> resident_page(int id, int bank, int frame) {
  Canvas c(256, 256);
  const int u = mf::kResidentFrameU, w = mf::kResidentFrameW, h = mf::kResidentFrameH;
  for (int y = 0; y < h; ++y) c.rect(u, y, w, 1, uint8_t(1 + (y * 24) / h));
  for (int x = u; x < u + w; x += 16) c.rect(x, h - 40, 8, 40, uint8_t(28));
  c.frame(u, 0, w, h, 2, 30);
  std::string name = label_of(id);
  for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  c.centred_text(u + w / 2, 40, name, 2, 31, 29);
  c.centred_text(u + w / 2, 80, "B" + std::to_string(bank) + " F" + std::to_string(frame), 2, 31,
                 29);
  std::vector<uint8_t> page(65536);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) page[size_t(y) * 256 + size_t(x)] = c.at(x, y);
  return page;
}

// Mode select's 320x240 picture, cut into its four tiles, and the cursor, on two 8-bit pages:
// a night gradient, the game's name, and a panel above each item's label.
std::vector<uint8_t> logo_page(int p) {
  namespace mc = content::modes;
  Canvas screen(320, 240);
  screen.vertical_ramp(0, 240, 1, 24);
  screen.centred_text(160, 18, mc::kTitle, 3, 31, 29);
  for (int i = 0; i < 4; ++i) {
    const int x = 78 * i + 6;
    screen.rect(x, 52, 72, 54, 28);
    screen.frame(x, 52, 72, 54, 2, 30);
    // Each panel's sign: one, two, eight figures, a gear.
    const int figures[4] = {1, 2, 8, 0};
    if (figures[i] == 0) {
      screen.ring(x + 36, 79, 14, 7, 31);
      for (int k = 0; k < 8; ++k) {
        static constexpr int dx[8] = {0, 12, 17, 12, 0, -12, -17, -12},
                             dy[8] = {-17, -12, 0, 12, 17, 12, 0, -12};
        screen.disc(x + 36 + dx[k], 79 + dy[k], 4, 31);
      }
    } else {
      const int n = figures[i], step = 64 / (n + 1);
      for (int k = 1; k <= n; ++k) {
        const int fx = x + 4 + k * step;
        screen.disc(fx, 66, n > 4 ? 3 : 5, 31);
        screen.rect(fx - (n > 4 ? 2 : 4), 72, n > 4 ? 4 : 8, n > 4 ? 14 : 20, 31);
      }
    }
  }
  Canvas c(256, 256);
  for (uint32_t t = 0; t < mc::kTiles; ++t) {
    const mc::Place& pl = mc::kPlaces[t];
    if (pl.page != p) continue;
    const int sx = t % 2 ? 160 : 0, sy = t / 2 ? 120 : 0;
    for (int y = 0; y < pl.h; ++y)
      for (int x = 0; x < pl.w; ++x) c.rect(pl.u + x, pl.v + y, 1, 1, screen.at(sx + x, sy + y));
  }
  const mc::Place& cur = mc::kPlaces[mc::kCursor];
  if (cur.page == p) {
    c.frame(cur.u, cur.v, cur.w, cur.h, 3, 30);
    c.centred_text(cur.u + cur.w / 2, cur.v + 8, "SELECT", 1, 31, 29);
  }
  std::vector<uint8_t> page(65536);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) page[size_t(y) * 256 + size_t(x)] = c.at(x, y);
  return page;
}

// Its palettes: the picture's, then the cursor's two blink colours (1 and 3).
std::vector<std::vector<uint16_t>> logo_palettes() {
  std::vector<std::vector<uint16_t>> out;
  for (int p = 0; p < 4; ++p) {
    std::vector<uint16_t> c(32, 0);
    for (int i = 1; i <= 24; ++i) c[size_t(i)] = file_colour(8 + i * 2, 8 + i, 40 + i * 6);
    c[28] = file_colour(90, 24, 32);
    c[29] = file_colour(16, 16, 24);
    c[30] = p == 1   ? file_colour(255, 210, 60)
            : p == 3 ? file_colour(255, 255, 255)
                     : file_colour(200, 160, 60);
    c[31] = file_colour(248, 248, 248);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<uint8_t> resident_block(int id, const mf::ResidentArt& art, bool floored) {
  const int bank = mf::resident_bank(id);
  std::vector<uint8_t> block;
  u32le(block, art.pages8);
  u32le(block, art.pages4);
  u32le(block, 0);  // the page-data offset, below
  const int first_frame_page = floored ? 1 : 0;
  if (id == data::kFileSelect) append_select_headers(block, bank);
  if (id == data::kFileVersus) append_versus_headers(block, bank);
  for (int f = 0; f < art.frames && id != data::kFileSelect && id != data::kFileVersus; ++f) {
    if (id == data::kFileLogo) {
      // Mode select's picture and cursor, then the title picture's quarters.
      content::modes::Place pl{};
      if (f < int(content::select::kTitleFirstFrame)) {
        pl = content::modes::kPlaces[size_t(f)];
      } else {
        const content::select::Place t =
            content::select::title_place(uint32_t(f) - content::select::kTitleFirstFrame);
        pl = {t.page, t.u, t.v, t.w, t.h};
      }
      const uint32_t osag = 0x80000000u | (uint32_t(bank) << 24) | (uint32_t(pl.page) << 16) |
                            (uint32_t(pl.u) << 8) | pl.v;
      frame_header(block, osag, pl.w, pl.h);
      continue;
    }
    const uint32_t page_index = uint32_t(first_frame_page + f);
    const uint32_t osag = 0x80000000u | (uint32_t(bank) << 24) | (page_index << 16) |
                          (uint32_t(mf::kResidentFrameU) << 8);
    // The ending pictures are placed by their top-left corner, side by side.
    const bool ending = is_ending_file(id);
    frame_header(block, osag, ending ? kEndingFrameW : mf::kResidentFrameW, mf::kResidentFrameH, 0,
                 0, ending);
  }
  if (id == data::kFileMisc) {
    append_fx_headers(block);
    append_score_headers(block);
    const std::vector<uint8_t> shooter = minigame_headers();
    block.insert(block.end(), shooter.begin(), shooter.end());
    // The fonts' frame headers after the effects', where the game's font tables point.
    if (block.size() > content::kGlyphHeadersAt)
      throw std::logic_error("misc art: its frames overlap the font headers");
    block.resize(content::kGlyphHeadersAt, 0);
    const std::vector<uint8_t> glyphs = glyph_headers();
    block.insert(block.end(), glyphs.begin(), glyphs.end());
  }
  block.resize((block.size() + 3) & ~size_t(3), 0);
  put32(block, 8, uint32_t(block.size()));
  for (int p = 0; p < art.pages8; ++p) {
    const bool art_page = p >= first_frame_page && p < first_frame_page + art.frames;
    const bool fx_pages = id == data::kFileMisc && p >= int(content::fx::kFirstPage);
    const std::vector<uint8_t> page =
        fx_pages ? fx_page(p)
        : id == data::kFileLogo
            ? (p < int(content::select::kTitleFirstPage) ? logo_page(p) : title_page(p))
        : id == data::kFileSelect ? select_page(p)
        : id == data::kFileVersus ? versus_page(p)
        : art_page && is_ending_file(id)
            ? ending_page(id, p - first_frame_page, mf::kResidentFrameU, kEndingFrameW,
                          mf::kResidentFrameH)
        : art_page ? resident_page(id, bank, p - first_frame_page)
                   : std::vector<uint8_t>(65536, 0);
    block.insert(block.end(), page.begin(), page.end());
  }
  // 4-bit pages are left blank: images (the text's glyphs) are decoded into them; misc's
  // second holds the match overlay.
  for (int p = 0; p < art.pages4; ++p) {
    std::vector<uint8_t> page = id == data::kFileMisc && p == int(content::score::kPage)
                                    ? score_page()
                                    : std::vector<uint8_t>(32768, 0);
    if (id == data::kFileMisc && p == int(content::score::kPage)) add_minigame_art(page);
    block.insert(block.end(), page.begin(), page.end());
  }
  return block;
}

std::vector<uint8_t> one_palette(const std::vector<uint16_t>& colours) {
  std::vector<uint8_t> out;
  out.push_back(uint8_t(colours.size()));
  out.push_back(uint8_t(colours.size() >> 8));
  for (uint16_t c : colours) {
    out.push_back(uint8_t(c));
    out.push_back(uint8_t(c >> 8));
  }
  return out;
}

std::vector<uint8_t> resident_file(int id) {
  mf::ResidentArt art{};
  mf::resident_art(id, art);
  const int bank = mf::resident_bank(id);
  const bool bg = mf::is_background_file(id);
  const mf::BgKind kind = mf::file_kind(id);
  const bool floored = bg && kind != mf::BgKind::floorless;
  std::vector<std::vector<uint16_t>> palettes;
  for (int p = 0; p < art.palettes; ++p) palettes.push_back(bank_palette(bank * 7 + id, p, 32));
  if (id == data::kFileLogo) palettes = logo_palettes();
  if (id == data::kFileSelect) palettes = select_palettes();
  if (id == data::kFileVersus) palettes = versus_palettes();
  if (is_ending_file(id)) palettes = {ending_palette()};
  if (id == data::kFileMisc) {
    for (std::vector<uint16_t>& p : fx_palettes()) palettes.push_back(std::move(p));
    for (std::vector<uint16_t>& p : score_palettes()) palettes.push_back(std::move(p));
    if (palettes.size() != content::score::kPalettes)
      throw std::logic_error("misc art: blood palettes out of place");
    for (std::vector<uint16_t>& p : blood_palettes()) palettes.push_back(std::move(p));
  }
  const std::vector<uint8_t> block =
      bg ? arena_resident_block(id, floored) : resident_block(id, art, floored);
  const std::vector<uint8_t> pals = bg ? arena_palettes(id) : palette_block(palettes);
  std::vector<uint8_t> out;
  if (!bg || !floored) {
    part(out, block);
    part(out, pals);
    return out;
  }
  const std::vector<uint8_t> floor_pal = one_palette(arena_floor_palette(id));
  if (kind == mf::BgKind::first) {
    // The second floor is that of the scene's second part, whose file follows the first part's.
    part(out, arena_floor(id + 1, kSecondFloorRows));
    part(out, one_palette(arena_floor_palette(id + 1)));
  }
  if (kind == mf::BgKind::second) {
    part(out, arena_floor(id, kFloorRows));
    part(out, floor_pal);
  }
  part(out, block);
  part(out, pals);
  if (kind != mf::BgKind::second) {
    part(out, arena_floor(id, kFloorRows));
    part(out, floor_pal);
  }
  return out;
}

std::vector<uint8_t> code_file(int id) {
  ByteWriter w;
  const int slot = id - data::kFileFighterCode + 1;
  w.text("VZ fighter code: " + std::string(data::kArtSlots[size_t(slot)].name), 64);
  for (int i = 0; i < 192; ++i) w.u8(uint32_t(slot * 31 + i));
  return w.take();
}

}  // namespace

Image decoded_frame(int bank, int group, int index, uint32_t w, uint32_t h, unsigned colours) {
  Canvas c{int(w), int(h)};
  const uint8_t body = uint8_t(1 + (group * 5 + index) % (colours > 8 ? colours - 4 : colours - 2));
  const uint8_t edge = uint8_t(colours - 1), ink = uint8_t(colours - 2);
  const int W = int(w), H = int(h);
  // A rounded body with a head, outlined, on a transparent ground; a marker in the top-left
  // corner shows flips.
  c.rect(2, H / 4, W - 4, H - H / 4 - 2, body);
  c.frame(2, H / 4, W - 4, H - H / 4 - 2, 1, edge);
  if (H >= 32) c.disc(W / 2, H / 8 + 1, H / 8, body);
  c.rect(0, 0, 4, 4, edge);
  const std::string b = "B" + std::to_string(bank), f = "F" + std::to_string(index);
  if (H >= 32) {
    c.centred_text(W / 2, H / 4 + 4, b, 1, ink);
    c.centred_text(W / 2, H / 4 + 14, f, 1, ink);
  } else {
    c.centred_text(W / 2, (H - 8) / 2, b + " " + f, 1, ink);
  }
  return canvas_image(c);
}

std::vector<uint16_t> bank_palette(int bank, int which, unsigned colours) {
  std::vector<uint16_t> p(colours);
  const int hue = (bank * 53 + which * 97) % 360;
  for (unsigned i = 1; i < colours; ++i) {
    // Bright, distinct colours around the bank's hue; the last two are outline and ink.
    const int h = (hue + int(i) * 360 / int(colours)) % 360;
    const int x = 255 * (60 - std::abs(h % 120 - 60)) / 60;
    int r = 0, g = 0, bl = 0;
    if (h < 120)
      r = 255 - x / 2, g = x;
    else if (h < 240)
      g = 255 - x / 2, bl = x;
    else
      bl = 255 - x / 2, r = x;
    p[i] = file_colour(std::max(r, 64), std::max(g, 64), std::max(bl, 64));
  }
  if (colours >= 3) {
    p[colours - 1] = file_colour(16, 16, 24);     // outline
    p[colours - 2] = file_colour(248, 248, 248);  // ink
  }
  return p;
}

std::vector<uint8_t> palette_block(const std::vector<std::vector<uint16_t>>& palettes) {
  std::vector<uint8_t> out;
  for (const auto& p : palettes) {
    const std::vector<uint8_t> one = one_palette(p);
    out.insert(out.end(), one.begin(), one.end());
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> floor_texture(int rows, int seed) {
  Canvas c(mf::kFloorWidth, rows);
  for (int b = 0; b < 3; ++b) {
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < 320; x += 32) {
        const uint8_t tone = uint8_t(1 + ((x / 32 + y / 8 + b + seed) & 1) * 8 + (y * 6) / rows);
        c.rect(b * 320 + x, y, 32, 1, tone);
      }
    }
    c.centred_text(b * 320 + 160, rows / 2 - 4, "FLOOR " + std::to_string(b), 1, 31);
  }
  std::vector<uint8_t> out(size_t(mf::kFloorWidth) * size_t(rows));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < mf::kFloorWidth; ++x)
      out[size_t(y) * mf::kFloorWidth + size_t(x)] = c.at(x, y);
  return out;
}

std::vector<uint8_t> make_art_file(int id) {
  mf::DecodedArt decoded{};
  mf::ResidentArt resident{};
  if (mf::decoded_art(id, decoded)) return decoded_art_file(id, decoded);
  if (mf::resident_art(id, resident)) return resident_file(id);
  if (id == data::kFileText) return make_text_art();  // the fonts of the on-screen text
  if (id >= data::kFileFighterCode && id < data::kFileFighterCode + data::kArtSlotCount)
    return code_file(id);
  throw std::invalid_argument("the manifest makes no art file " + std::to_string(id));
}

std::vector<DataFile> make_art_files() {
  std::vector<DataFile> files;
  std::set<std::string> written;  // ids that share a path share the file
  for (int id = 0; id < data::kFileCount; ++id) {
    if (!mf::generated(id) || (id >= data::kFileSound && id < data::kFileVersusPicture)) continue;
    const std::string path = data_path(data::file_path(id));
    if (!written.insert(path).second) continue;
    files.push_back({path, make_art_file(id)});
  }
  return files;
}

}  // namespace vz::tools::datagen
