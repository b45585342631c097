// Every move a fighter works for shows pictures drawn for it: each animation the special moves,
// projectiles, leaps, rushes, flurries and finishing moves play (the entries and slots the game's
// code plays, as the tables it loads list them) shows at least one move pose, move picture or
// projectile frame, not only the shared strikes, stance and reactions; and every finishing
// victim ends as what is left of him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "content/anim_content.h"
#include "content/grimtide_content.h"
#include "content/move_art_content.h"
#include "content/pose_content.h"
#include "content/poses.h"
#include "content/projectile_content.h"

namespace move_pictures_test {
namespace {

namespace an = vz::content::anims;
namespace po = vz::content::poses;
namespace gc = vz::content::grimtides;
namespace zc = vz::content::zaps;
namespace ma = vz::content::move_art;
using po::Pose;

struct Played {
  int ch, table, slot;
  an::Script s;
};

std::string name(const Played& p) {
  return "character " + std::to_string(p.ch) + " table " + std::to_string(p.table) + " slot " +
         std::to_string(p.slot) + " (script " + std::to_string(int(p.s)) + ")";
}

// The animations the game's moves play, from the tables it loads.
std::vector<Played> played_by_moves() {
  std::vector<Played> out;
  for (const an::EntryNeed& n : an::kEntryNeeds)
    out.push_back({n.ch, 2, n.entry, an::second_script(n.ch, n.entry)});
  // The projectile moves (the reaction a spear's victim shows aside).
  for (const zc::Need& n : zc::kNeeds) {
    const an::Script s =
        n.table == 1 ? an::slot_script(n.ch, n.slot) : an::second_script(n.ch, n.slot);
    if (s < an::Script::hit_high || s > an::Script::swept)
      out.push_back({n.ch, n.table, n.slot, s});
  }
  // The bosses' own moves (their reactions and plain punch, kick and sweep aside).
  for (const an::BossNeed& b : an::kBossNeeds) {
    const an::Script s = an::slot_script(b.owner, b.need.slot);
    const bool plain = s == an::Script::drelmo_punch || s == an::Script::drelmo_kick ||
                       s == an::Script::drelmo_sweep;
    if ((s >= an::Script::drelmo_grab && !plain) || s == an::Script::special_move ||
        s == an::Script::special_low)
      out.push_back({b.owner, 1, b.need.slot, s});
  }
  return out;
}

// Whether a script item is a picture drawn for a move: a move pose, a move's own picture, or a
// frame of the fighter's projectile.
bool move_picture(int8_t item) {
  if (item >= 0) return item >= int(Pose::throw_windup);
  return item <= an::kPic || (item <= an::kZap && item > an::kPlace);
}

TEST(MovePictures, EveryMoveShowsAPictureDrawnForIt) {
  const std::vector<Played> moves = played_by_moves();
  ASSERT_GT(moves.size(), 200u);
  int failures = 0;
  for (const Played& p : moves) {
    ASSERT_NE(p.s, an::Script::none) << name(p);
    const an::ScriptDef& d = an::script_def(p.s);
    bool own = false;
    for (int i = 0; i < d.count; ++i) {
      // A command's operand is no picture.
      const bool operand = i > 0 && (d.items[size_t(i - 1)] == an::kCallOn ||
                                     d.items[size_t(i - 1)] == an::kPlaceOn);
      own |= !operand && move_picture(d.items[size_t(i)]);
    }
    EXPECT_TRUE(own) << name(p);
    failures += !own;
  }
  EXPECT_EQ(failures, 0);
}

// The moves whose parts hold one picture on purpose: the sub-bosses' duck must crouch in every
// frame of its wind-up, the growing fireballs are held out still while they grow in the hand,
// the impaled victim hangs still on the blades, a frozen body does not move, and the arcing
// shot's trail is six copies of the shot left along its path (one frame each, not a sequence).
bool holds_by_design(an::Script s) {
  return s == an::Script::special_low || s == an::Script::grow_throw ||
         s == an::Script::air_grow_throw || s == an::Script::impale_lift ||
         s == an::Script::frozen_body || s == an::Script::arc_zap;
}

// Each part of a move's animation that shows more than one frame moves: at least two different
// pictures (a wind-up swings into the move, a move's held frame is reached through an in-between
// one), not one pose held frame after frame.
TEST(MovePictures, EveryPartOfAMoveMoves) {
  const std::vector<Played> moves = played_by_moves();
  int held = 0;
  for (const Played& p : moves) {
    if (p.s == an::Script::none || holds_by_design(p.s)) continue;
    const an::ScriptDef& d = an::script_def(p.s);
    std::vector<int8_t> part;
    int number = 1;
    for (int i = 0; i <= d.count; ++i) {
      const int8_t item = i < d.count ? d.items[size_t(i)] : an::kEndPart;
      if (item == an::kEndPart) {
        const bool one =
            std::all_of(part.begin(), part.end(), [&](int8_t f) { return f == part.front(); });
        EXPECT_FALSE(part.size() > 1 && one)
            << name(p) << " part " << number << " holds picture " << int(part.front()) << " for "
            << part.size() << " frames";
        held += part.size() > 1 && one;
        part.clear();
        ++number;
        continue;
      }
      const bool command = item == an::kCallOn || item == an::kPlaceOn || item == an::kSlaveOn ||
                           item == an::kSlaveStep || item == an::kTurnOver;
      if (command) {
        if (item != an::kTurnOver) ++i;  // its operand
        continue;
      }
      part.push_back(item);
    }
  }
  EXPECT_EQ(held, 0);
}

// Where a move goes from a key pose straight to the next and then holds it (a throw's wind-up to
// its release held, the gathering crouch to the cast held), the frame after the first key shows
// the drawn in-between of the two: the arm swings over rather than jumping, and the held key is
// still reached. Every script the fighters' tables hold.
TEST(MovePictures, KeysHeldAfterAJumpAreReachedThroughTheirInBetween) {
  int jumps = 0;
  for (int s = 0; s < an::kScripts; ++s) {
    const an::ScriptDef& d = an::script_def(an::Script(s));
    for (int i = 0; i + 2 < d.count; ++i) {
      const int8_t a = d.items[size_t(i)], b = d.items[size_t(i + 1)], c = d.items[size_t(i + 2)];
      if (a < 0 || b != c) continue;
      for (const po::Between& k : po::kBetween)
        if (int(k.from) == a && int(k.to) == b) {
          ADD_FAILURE() << "script " << s << " item " << i << ": pose " << int(a) << " jumps to "
                        << int(b) << " and holds it; pose " << int(k.pose) << " goes between";
          ++jumps;
        }
    }
  }
  EXPECT_EQ(jumps, 0);
}

// The in-between poses are drawn part way between their keys: every bone as long as in the keys
// (a hand swinging over the shoulder does not shrink into it), and the frame neither key.
TEST(MovePictures, InBetweenPosesKeepTheirBones) {
  namespace dg = vz::tools::datagen;
  struct Case {
    Pose pose, from, to;
  };
  const Case kCases[] = {{Pose::swing_throw, Pose::throw_windup, Pose::throw_release},
                         {Pose::rise_roar, Pose::charge, Pose::roar},
                         {Pose::rise_cast, Pose::charge, Pose::cast},
                         {Pose::raise_aim, Pose::jab_half, Pose::aim},
                         {Pose::turn_fade, Pose::spin_b, Pose::tele_fade}};
  auto len = [](dg::Pt a, dg::Pt b) { return std::hypot(double(b.x - a.x), double(b.y - a.y)); };
  using K = dg::Skeleton;
  const std::pair<dg::Pt K::*, dg::Pt K::*> kBones[] = {
      {&K::neck, &K::front_elbow},  {&K::front_elbow, &K::front_hand},
      {&K::neck, &K::back_elbow},   {&K::back_elbow, &K::back_hand},
      {&K::pelvis, &K::front_knee}, {&K::front_knee, &K::front_foot},
      {&K::pelvis, &K::back_knee},  {&K::back_knee, &K::back_foot}};
  for (const Case& c : kCases) {
    SCOPED_TRACE("pose " + std::to_string(int(c.pose)));
    EXPECT_EQ(po::between_of(c.pose).from, c.from);
    EXPECT_EQ(po::between_of(c.pose).to, c.to);
    EXPECT_FALSE(po::crouching(c.pose));
    EXPECT_EQ(po::striking_limb(c.pose), po::Limb::none);
    const K k = dg::pose_skeleton(c.pose, 96, 112), a = dg::pose_skeleton(c.from, 96, 112),
            b = dg::pose_skeleton(c.to, 96, 112);
    int bone = 0;
    for (auto [from, to] : kBones) {
      const double shortest = std::min(len(a.*from, a.*to), len(b.*from, b.*to));
      EXPECT_GE(len(k.*from, k.*to), shortest - 2.0) << "bone " << bone;
      ++bone;
    }
    EXPECT_FALSE(k.front_hand == a.front_hand && k.back_hand == a.back_hand);
    EXPECT_FALSE(k.front_hand == b.front_hand && k.back_hand == b.back_hand);
  }
}

// The shared strikes and reactions are no move's own pictures: the check above would pass a
// script of them.
TEST(MovePictures, SharedPosesAreNotMovePictures) {
  for (Pose p : {Pose::stance, Pose::strike, Pose::push, Pose::uppercut, Pose::flip_over,
                 Pose::sit_up, Pose::frightened})
    EXPECT_FALSE(move_picture(int8_t(p))) << int(p);
  for (Pose p : {Pose::throw_windup, Pose::dash_lean, Pose::ball_a, Pose::tele_sunk, Pose::skeleton,
                 Pose::crusher_head})
    EXPECT_TRUE(move_picture(int8_t(p))) << int(p);
  EXPECT_FALSE(move_picture(an::kEndPart));
  EXPECT_FALSE(move_picture(an::kLying));
  EXPECT_TRUE(move_picture(an::kZap - 2));
  EXPECT_TRUE(move_picture(int8_t(an::kPic - 3)));
}

// The last picture of a finishing victim's script.
int last_pose(const gc::PoseScript& s) {
  for (int i = s.count - 1; i >= 0; --i)
    if (s.items[size_t(i)] != gc::kEnd) return s.items[size_t(i)];
  return -1;
}

// Every script of his own bank a finishing move shows its victim (the content the game builds
// its victims' scripts from) ends on what is left of him, the picture its entry names, drawn as
// remains; and every look the moves that pick his frames in code show is among them.
TEST(MovePictures, FinishedVictimsEndAsTheirMovesLeaveThem) {
  ASSERT_GE(std::size(gc::kVictimScripts), 12u);
  for (const gc::VictimScript& v : gc::kVictimScripts) {
    const int shown = last_pose(*v.frames);
    EXPECT_EQ(shown, int(v.left_as)) << v.what;
    EXPECT_TRUE(po::remains(Pose(shown))) << v.what << ": pose " << shown << " is no remains";
    // Every frame before the last is a pose of the bank too.
    for (int i = 0; i < v.frames->count; ++i)
      EXPECT_TRUE(v.frames->items[size_t(i)] == gc::kEnd ||
                  (v.frames->items[size_t(i)] >= 0 && v.frames->items[size_t(i)] < po::kPoseCount))
          << v.what << " item " << i;
  }
  for (int look = 0; look < gc::kLooks; ++look) {
    bool listed = false;
    for (const gc::VictimScript& v : gc::kVictimScripts)
      listed |= v.frames == &gc::kLookScripts[size_t(look)];
    EXPECT_TRUE(listed) << "look " << look;
  }
}

// The looks, by what the moves show: literal poses, so a look swapped for another fails.
TEST(MovePictures, LooksShowTheirPoses) {
  struct Case {
    gc::Look look;
    Pose pose;
    int frames;
  };
  const Case kCases[] = {
      {gc::Look::frozen_stiff, Pose::frozen, 3},    {gc::Look::frozen, Pose::frozen, 1},
      {gc::Look::impaled_lifted, Pose::impaled, 4}, {gc::Look::impaled, Pose::impaled, 1},
      {gc::Look::headless, Pose::headless, 1},
  };
  for (const Case& c : kCases) {
    const gc::PoseScript& s = gc::look_script(c.look);
    int frames = 0;
    for (int i = 0; i < s.count; ++i)
      if (s.items[size_t(i)] != gc::kEnd) {
        EXPECT_EQ(s.items[size_t(i)], int(c.pose)) << "look " << int(c.look) << " item " << i;
        ++frames;
      }
    EXPECT_EQ(frames, c.frames) << "look " << int(c.look);
  }
}

// The fixed frames the finishing moves show of a bank: things, or a fighter in the move's pose.
TEST(MovePictures, FixedFinishingFramesShowWhatTheyAre) {
  struct Case {
    const char* what;
    int shown;
    Pose wanted;
  };
  const Case kCases[] = {
      {"the block that falls", int(gc::kDerodFallingFrame), Pose::stone_block},
      {"the curled-up copy that falls", int(gc::kWendoFallingFrame), Pose::ball_a},
      {"the block Xerin lays down", int(gc::kXerinLaidFrame), Pose::stone_block},
      {"Morv grown a giant, stamping down", int(gc::kMorvVictimFrame), Pose::stomp},
      {"Zare's shaken victim falling to pieces", int(gc::kZareShakeFrames[1]), Pose::falling_apart},
      {"the crusher's rod", int(gc::kFerroxPieces[0]), Pose::crusher_rod},
      {"the crusher's base", int(gc::kFerroxPieces[2]), Pose::crusher_base},
      {"the crusher's head", int(gc::kFerroxPieces[4]), Pose::crusher_head},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.shown, int(c.wanted)) << c.what;
}

// Halvor's finishing moves lay his second table's entries 4 and 6 on their victim: a body frozen
// in its ice, every frame.
TEST(MovePictures, HalvorsVictimIsABodyOfIce) {
  constexpr int kHalvor = 4;
  for (int entry : {4, 6}) {
    const an::ScriptDef& d = an::script_def(an::second_script(kHalvor, entry));
    ASSERT_GT(d.count, 0) << "entry " << entry;
    for (int i = 0; i < d.count; ++i) {
      if (d.items[size_t(i)] == an::kEndPart) continue;
      EXPECT_EQ(d.items[size_t(i)], int8_t(Pose::frozen)) << "entry " << entry << " item " << i;
    }
  }
}

// The pictures of script `d` from part `from_part` on (counted from 0): each must be one of
// `allowed`, drawn in bank `bank`, and none a figure. Answers how many there are.
int pictures_only(const an::ScriptDef& d, std::initializer_list<ma::Pic> allowed, int bank,
                  int from_part = 0) {
  int pictures = 0, part = 0;
  for (int i = 0; i < d.count; ++i) {
    const int8_t item = d.items[size_t(i)];
    if (item == an::kEndPart) {
      ++part;
      continue;
    }
    if (part < from_part) continue;
    EXPECT_LE(item, an::kPic) << "item " << i << " is no picture";
    if (item > an::kPic) continue;
    const ma::Pic pic = ma::Pic(an::kPic - item);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), pic), allowed.end())
        << "item " << i << " shows picture " << int(pic);
    EXPECT_GE(ma::pic_index(bank, pic), 0)
        << "picture " << int(pic) << " is not drawn in bank " << bank;
    ++pictures;
  }
  return pictures;
}

// Vezi's bolt (his second table's entry 24, which his lightning move and his second finishing
// move strike with) is a bolt: every frame of it is a bolt picture, none a figure.
TEST(MovePictures, VezisBoltIsABolt) {
  constexpr int kVezi = 26, kNinjaBank = 16;
  EXPECT_GE(pictures_only(an::script_def(an::second_script(kVezi, 24)),
                          {ma::Pic::bolt_a, ma::Pic::bolt_b, ma::Pic::bolt_fade}, kNinjaBank),
            3);
}

// Dizoroda's flame (his second table's entry 15, which his second finishing move shows before
// him, and the second part of entry 14, the fire at his mouth) is fire: every frame a flame
// picture drawn in his bank, none a figure.
TEST(MovePictures, DizorodasFlameIsFire) {
  constexpr int kDizoroda = 18, kNinjaBank = 16;
  // The move shows the third frame at his mouth.
  EXPECT_GE(pictures_only(an::script_def(an::second_script(kDizoroda, 14)),
                          {ma::Pic::flame_a, ma::Pic::flame_b}, kNinjaBank, 1),
            3);
  EXPECT_GE(pictures_only(an::script_def(an::second_script(kDizoroda, 15)),
                          {ma::Pic::flame_a, ma::Pic::flame_b}, kNinjaBank),
            6);
}

// Zavivar's tongue (his second table's entry 30, which his finishing moves send out of his mouth)
// is a tongue: every frame a tongue picture drawn in his bank, none a figure.
TEST(MovePictures, ZavivarsTongueIsATongue) {
  constexpr int kZavivar = 19, kNinjaBank = 16;
  EXPECT_GE(pictures_only(an::script_def(an::second_script(kZavivar, 30)),
                          {ma::Pic::tongue_a, ma::Pic::tongue_b}, kNinjaBank),
            2);
}

// Its grab (entries 27, 28 and 29, one a mouthful) shoots the tongue out to the pieces cut 200 px
// before him, then pulls it in over the ten steps of a mouthful down to his mouth: every frame a
// picture of the tongue stretched out, its reach growing in the first part up to 200 px and
// shrinking in the second to 20 px.
TEST(MovePictures, ZavivarsGrabReachesThePiecesAndPullsThemIn) {
  constexpr int kZavivar = 19;
  for (int entry : {27, 28, 29}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const an::ScriptDef& d = an::script_def(an::second_script(kZavivar, entry));
    std::vector<std::vector<int>> parts(1);
    for (int i = 0; i < d.count; ++i) {
      const int8_t item = d.items[size_t(i)];
      if (item == an::kEndPart) {
        parts.emplace_back();
        continue;
      }
      ASSERT_TRUE(item >= an::kGrab && item < an::kGrab + 15)
          << "item " << i << " is " << int(item);
      parts.back().push_back(ma::kGrabReach[size_t(item - an::kGrab)]);
    }
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[1].size(), 10u);
    EXPECT_EQ(parts[0].back(), 200);
    EXPECT_EQ(parts[1].back(), 20);
    for (const std::vector<int>& part : parts)
      for (size_t i = 1; i < part.size(); ++i)
        if (&part == &parts[0])
          EXPECT_GE(part[i], part[i - 1]) << "reaching out, frame " << i;
        else
          EXPECT_LT(part[i], part[i - 1]) << "pulling in, frame " << i;
  }
}

// The old Dorin Vey's flurry sends out whirlwinds (his second table's entry 2, which each effect
// object plays through): every frame a whirlwind picture drawn in his bank, none a figure, and
// no two frames in a row the same, so the wind whirls.
TEST(MovePictures, TheFlurrysWhirlwindsWhirl) {
  constexpr int kDorinVeyOld = 33, kHisBank = 23;
  const an::ScriptDef& d = an::script_def(an::second_script(kDorinVeyOld, 2));
  EXPECT_EQ(pictures_only(d, {ma::Pic::whirl_a, ma::Pic::whirl_b}, kHisBank), 4);
  for (int i = 1; i < d.count; ++i)
    EXPECT_NE(d.items[size_t(i)], d.items[size_t(i - 1)]) << "item " << i;
}

}  // namespace
}  // namespace move_pictures_test
