// How a posed frame is drawn: the figure stays in a band round its joints, every texel sits on a
// colour role's ramp of the fighter's palettes, a palette swap moves every role, the generated
// fighter banks are the same on every run, and a bad look or a figure that does not fit its frame
// stops the generator with the fighter, slot and frame named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/character_content.h"
#include "content/file_table.h"
#include "content/look_content.h"
#include "content/manifest.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/figure_art.h"
#include "tools/datagen/figure_draw.h"

namespace {

using namespace vz::tools::datagen;
namespace lk = vz::content::looks;
namespace mf = vz::data::manifest;
namespace ch = vz::content::characters;

constexpr int kDrawW = mf::kFighterArt.groups[0].width, kDrawH = mf::kFighterArt.groups[0].height;
constexpr unsigned kDrawColours = 48;

// Three poses with a limb far from the body: a punch, a sweep along the floor, a flip upside down.
struct Posed {
  const char* name;
  Skeleton s;
};
const Posed kPosed[] = {
    {"punch", skeleton_of({44, 30}, {42, 42}, {38, 74}, {56, 44}, {72, 44}, {34, 56}, {44, 46},
                          {46, 92}, {52, 109}, {30, 92}, {24, 109})},
    {"sweep", skeleton_of({22, 66}, {28, 76}, {40, 96}, {38, 86}, {46, 98}, {22, 90}, {16, 104},
                          {56, 102}, {74, 107}, {38, 100}, {30, 109})},
    {"flip", skeleton_of({40, 90}, {40, 78}, {40, 50}, {28, 80}, {20, 90}, {52, 80}, {60, 90},
                         {30, 34}, {26, 14}, {50, 34}, {54, 14})},
};

double segment_distance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const double t =
      len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

double bone_distance(Pt p, const Skeleton& s) {
  // clang-format off
  const Pt bones[][2] = {{s.head, s.neck},         {s.neck, s.pelvis},          {s.front_shoulder, s.front_elbow},
                         {s.front_elbow, s.front_hand}, {s.back_shoulder, s.back_elbow}, {s.back_elbow, s.back_hand},
                         {s.front_hip, s.front_knee},  {s.front_knee, s.front_foot},  {s.back_hip, s.back_knee},
                         {s.back_knee, s.back_foot}};
  // clang-format on
  double d = 1e9;
  for (const auto& b : bones) d = std::min(d, segment_distance(p, b[0], b[1]));
  return d;
}

TEST(FigureDraw, EveryTexelLiesInABandRoundTheJointsAndBetweenHeadAndSoles) {
  for (int bank : {1, 2, 9, 16, 22}) {
    const lk::Look& look = *lk::look_of(bank);
    // Hair, a sash's ends and a headband's tails hang a little beyond the bones; a tail further.
    const bool tail = std::string_view(look.pieces).find("tail") != std::string_view::npos;
    const int band = std::max<int>(look.shoulders, look.head) + (tail ? 2 * look.hips + 8 : 8);
    for (const Posed& p : kPosed) {
      SCOPED_TRACE(std::string(p.name) + " bank " + std::to_string(bank));
      const std::vector<uint8_t> t = draw_figure(bank, p.s, kDrawW, kDrawH, kDrawColours);
      int top = kDrawH, bottom = -1;
      size_t ink = 0;
      for (int y = 0; y < kDrawH; ++y)
        for (int x = 0; x < kDrawW; ++x) {
          if (!t[size_t(y) * kDrawW + size_t(x)]) continue;
          ++ink;
          top = std::min(top, y), bottom = std::max(bottom, y);
          ASSERT_LE(bone_distance({x, y}, p.s), band) << "at " << x << ", " << y;
        }
      EXPECT_GT(ink, 600u);
      if (std::string(p.name) != "flip") {
        EXPECT_LE(bottom,
                  std::max(p.s.front_foot.y, p.s.back_foot.y) + 2);  // nothing below the soles
      }
      if (std::string(p.name) == "punch") {
        EXPECT_GE(top, p.s.head.y - look.head);  // nothing above the head's top
        EXPECT_EQ(bottom, kDrawH - 1);           // standing on the frame's bottom row
      }
    }
  }
}

TEST(FigureDraw, StandingFramesAreTallAndStandOnTheGround) {
  // The game measures a frame's height from its top (image rows x 1.17647, in 16.16).
  const int rows = mf::kFighterArt.groups[0].height;
  EXPECT_GT((int64_t(rows) * 0x12D2D) >> 16, 128);
  for (int bank = 1; bank <= lk::kBanks; ++bank)
    for (Pose pose : {Pose::stance, Pose::walk}) {
      const vz::tools::codec::Image im =
          figure_frame(bank, pose, kDrawW, uint32_t(rows), kDrawColours);
      bool on_ground = false;
      for (int x = 0; x < kDrawW; ++x)
        on_ground |= im.texels[size_t(rows - 1) * kDrawW + size_t(x)] != 0;
      EXPECT_TRUE(on_ground) << "bank " << bank;
    }
}

// Every drawn texel is the outline, the eyes' white or an entry of a colour role's ramp; what is
// left of a beaten fighter, the things and the things the friendly acts show may use the inks too
// (blood, fire, ice, bone, sparks, metal: entries 29 to 45).
TEST(FigureDraw, EveryTexelIsOnAColourRoleOrTheOutline) {
  const int last_role_entry = lk::role_entry(lk::kRoleCount - 1, lk::kShades - 1);
  for (int bank = 1; bank <= lk::kBanks; ++bank)
    for (int pose = 0; pose < kPoses; ++pose) {
      const bool inked = vz::content::poses::remains(Pose(pose)) ||
                         vz::content::poses::object_picture(Pose(pose)) ||
                         vz::content::poses::act(Pose(pose));
      const vz::tools::codec::Image im =
          figure_frame(bank, Pose(pose), kDrawW, kDrawH, kDrawColours);
      bool roles[lk::kRoleCount] = {};
      for (uint8_t t : im.texels) {
        if (!t || t >= kDrawColours - 2) continue;
        ASSERT_LE(t, inked ? 45 : last_role_entry) << "bank " << bank << " pose " << pose;
        if (t <= last_role_entry) roles[(t - 1) / lk::kShades] = true;
      }
      if (inked) continue;
      // Every figure shows skin or a mask, its costume, belt, gloves and boots; sunk into the
      // floor, its costume and gloves.
      const bool sunk = Pose(pose) == Pose::tele_sunk || Pose(pose) == Pose::tele_rise;
      for (int r : {1, 3, 4, 5}) {
        if (sunk && r != 1 && r != 4) continue;
        EXPECT_TRUE(roles[r]) << "bank " << bank << " pose " << pose << " role "
                              << lk::kRoles[size_t(r)];
      }
    }
}

TEST(FigureDraw, APaletteSwapMovesEveryColourRole) {
  for (int c = 0; c < ch::kCharacters; ++c) {
    const ch::Character& who = ch::kTable[size_t(c)];
    if (who.palette_1 == who.palette_2) continue;
    const int bank = mf::kIdTable[size_t(c)];
    const lk::Look& look = *lk::look_of(bank);
    const auto p1 =
        figure_palette(look, who.palette_1, who.palette_1 == own_palette(bank), kDrawColours);
    const auto p2 =
        figure_palette(look, who.palette_2, who.palette_2 == own_palette(bank), kDrawColours);
    for (int role = 0; role < lk::kRoleCount; ++role)
      for (int shade = 0; shade < lk::kShades; ++shade) {
        const size_t e = size_t(lk::role_entry(role, shade));
        EXPECT_NE(p1[e], p2[e]) << who.name << " (" << c << ") role " << lk::kRoles[size_t(role)]
                                << " shade " << shade;
      }
  }
}

TEST(FigureDraw, FightersSharingABankDifferByPalette) {
  // The palette swaps of one bank: no two fighters in the same colours.
  for (int bank : {8, 16, 17}) {
    std::vector<std::vector<uint16_t>> seen;
    for (int c = 0; c < ch::kCharacters; ++c) {
      if (mf::kIdTable[size_t(c)] != bank) continue;
      const int pal = ch::kTable[size_t(c)].palette_1;
      const auto p =
          figure_palette(*lk::look_of(bank), pal, pal == own_palette(bank), kDrawColours);
      EXPECT_EQ(std::count(seen.begin(), seen.end(), p), 0) << ch::kTable[size_t(c)].name;
      seen.push_back(p);
    }
  }
}

TEST(FigureDraw, SmallPicturesFallAndStandStunned) {
  const mf::FrameGroup& g = mf::kFighterArt.groups[1];
  for (int bank : {1, 9, 22}) {
    for (int k = 0; k < kSmallFrames; ++k) {
      const vz::tools::codec::Image im = small_frame(bank, k, g.width, g.height, kDrawColours);
      int left = g.width, right = -1, top = g.height, bottom = -1;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
          if (im.texels[size_t(y) * g.width + size_t(x)])
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
            bottom = std::max(bottom, y);
      ASSERT_GE(right, left) << "bank " << bank << " frame " << k;
      // Falling: sprawled wider than tall; stunned: on his feet at the bottom row, taller than wide.
      if (k == 1) {
        EXPECT_GT(bottom - top, right - left) << bank;
        EXPECT_EQ(bottom, g.height - 1) << bank;
      } else if (k == 0) {
        EXPECT_GT(right - left, bottom - top) << bank;
      }
    }
  }
}

TEST(FigureDraw, TheSameBanksOnEveryRun) {
  for (int id : {vz::data::kFileFighterArt, vz::data::kFileFighterArt + 15, vz::data::kFileStances})
    EXPECT_EQ(make_art_file(id), make_art_file(id)) << id;
}

TEST(FigureDraw, ALookNamingWhatTheDrawingDoesNotKnowIsRefused) {
  struct Case {
    const char* name;
    lk::Look look;
    const char* says;
  };
  lk::Look good = *lk::look_of(1);
  ASSERT_EQ(look_problem(good), "");
  Case cases[] = {{"piece", good, "unknown costume piece 'cape'"},
                  {"role", good, "unknown colour role 'scarf'"},
                  {"missing role", good, "no colour for the role 'hair'"},
                  {"width", good, "a width out of"}};
  cases[0].look.pieces = "hair cape boots";
  cases[1].look.colours[2].role = "scarf";
  cases[2].look.colours[6].role = "skin";
  cases[3].look.thigh = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(look_problem(c.look).find(c.says), std::string::npos) << look_problem(c.look);
    try {
      draw_figure(c.look, kPosed[0].s, kDrawW, kDrawH, kDrawColours, 1.0);
      ADD_FAILURE() << "drawn";
    } catch (const FigureError& e) {
      EXPECT_NE(std::string(e.what()).find("TAVRO"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(FigureDraw, AFigureThatDoesNotFitItsFrameStopsTheGeneratorNamingFighterSlotAndFrame) {
  // The first slot's bank with frames too narrow for the strike pose's reach.
  mf::DecodedArt art = mf::kFighterArt;
  art.groups[0].width = 40;
  try {
    bank_frame(vz::data::kFileFighterArt, art, 0, int(Pose::strike));
    FAIL() << "drawn";
  } catch (const std::runtime_error& e) {
    const std::string m = e.what();
    for (const char* part :
         {"fighter TAVRO", "slot tavro", "group 0 frame 2", "outside its 40x112 frame"})
      EXPECT_NE(m.find(part), std::string::npos) << m;
  }
}

}  // namespace
