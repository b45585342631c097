// The special moves' own pictures and the animals: every picture a move script names is drawn in
// its owner's bank (none falls back to the plain projectile), each drawn and unlike the others;
// the animals sit in their bank's body group where the scripts' frame words point, the
// anteater's snout only on its second object, the skunk's spray a cloud.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/anim_content.h"
#include "content/animal_content.h"
#include "content/character_content.h"
#include "content/feralux_content.h"
#include "content/file_table.h"
#include "content/manifest.h"
#include "host/data/codec_format.h"
#include "host/loaders/layouts.h"
#include "tools/datagen/animal_art.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/move_art.h"
#include "tools/datagen/projectile_art.h"

namespace {

namespace dg = vz::tools::datagen;
namespace an = vz::content::anims;
namespace ma = vz::content::move_art;
namespace am = vz::content::animals;
namespace fl = vz::content::feralux;
namespace mf = vz::data::manifest;

bool has_texels(const vz::tools::codec::Image& im) {
  for (uint8_t t : im.texels)
    if (t) return true;
  return false;
}

// Every picture item of every script a fighter's tables play, with where it is played.
struct PicUse {
  int ch, table, slot;
  ma::Pic pic;
};
std::vector<PicUse> pic_uses() {
  std::vector<PicUse> out;
  auto scan = [&](int ch, int table, int slot, an::Script s) {
    if (s == an::Script::none) return;
    const an::ScriptDef d = an::script_def(s);
    for (int i = 0; i < d.count; ++i)
      if (d.items[size_t(i)] <= an::kPic)
        out.push_back({ch, table, slot, ma::Pic(an::kPic - d.items[size_t(i)])});
  };
  for (int ch = 0; ch < an::kCharacters; ++ch) {
    for (int slot = 0; slot < an::first_slots(ch); ++slot)
      scan(ch, 1, slot, an::slot_script(ch, slot));
    if (!an::second_is_first(ch))
      for (int slot = 0; slot < an::second_slots(ch); ++slot)
        scan(ch, 2, slot, an::second_script(ch, slot));
  }
  return out;
}

TEST(MoveArt, EveryPictureAMovePlaysIsItsOwnersOwn) {
  const std::vector<PicUse> uses = pic_uses();
  std::set<int> named;
  for (const PicUse& u : uses) {
    const int bank = mf::kIdTable[size_t(an::set_owner(u.ch))];
    EXPECT_GE(ma::pic_index(bank, u.pic), 0)
        << "fighter " << u.ch << ", table " << u.table << ", slot " << u.slot << ": picture "
        << int(u.pic) << " is not drawn in bank " << bank;
    // Its frame word lies among the bank's move frames of the small group.
    const uint32_t w = an::pic_frame(an::set_owner(u.ch), u.pic);
    const int index = int((w & 0xFFFF) - mf::kDecodedHeadersAt) / int(mf::kFrameHeaderSize);
    EXPECT_EQ(int((w >> 16) & 0xFF), mf::kSmallGroup);
    EXPECT_EQ(index - mf::first_frame(mf::kFighterArt, mf::kSmallGroup) - mf::kFirstMoveFrame,
              ma::pic_index(bank, u.pic));
    named.insert(int(u.pic));
  }
  // The rocket's eight directions, the net's, bomb's, hat's, columns', shots' and the victory
  // lightning's pictures are all played by some move.
  for (ma::Pic p : {ma::Pic::rocket_0, ma::Pic::rocket_long_7, ma::Pic::net_held_a, ma::Pic::bomb_b,
                    ma::Pic::hat_trail_b, ma::Pic::flame_a, ma::Pic::column_base_b,
                    ma::Pic::shot_hit_b, ma::Pic::ice_block, ma::Pic::fan_a, ma::Pic::orb_form_4,
                    ma::Pic::blade_a, ma::Pic::marker_a, ma::Pic::puddle_dry, ma::Pic::glob_a,
                    ma::Pic::skull_b, ma::Pic::bolt_b, ma::Pic::bolt_fade})
    EXPECT_TRUE(named.count(int(p))) << "picture " << int(p) << " is drawn but no move plays it";
}

// A bank's pictures are drawn, each unlike its others and unlike the plain projectile's frames;
// the frame after a bank's list repeats its first picture, so no frame of the bank is blank.
TEST(MoveArt, EveryBanksPicturesAreDrawnAndDistinct) {
  const mf::FrameGroup& g = mf::kFighterArt.groups[mf::kSmallGroup];
  for (const ma::BankPics& b : ma::kBankPics) {
    SCOPED_TRACE("bank " + std::to_string(b.bank));
    std::vector<std::vector<uint8_t>> seen;
    for (int k = 0; k < mf::kZapFrames; ++k)
      seen.push_back(
          dg::projectile_frame(b.bank, k, g.width, g.height, mf::kFighterArt.colours).texels);
    for (int k = 0; k < b.count; ++k) {
      const vz::tools::codec::Image im =
          dg::move_frame(b.bank, k, g.width, g.height, mf::kFighterArt.colours);
      EXPECT_TRUE(has_texels(im)) << "picture " << k << " is blank";
      for (size_t j = 0; j < seen.size(); ++j)
        EXPECT_NE(im.texels, seen[j]) << "picture " << k << " repeats " << j;
      seen.push_back(im.texels);
    }
    if (b.count < mf::kMoveFrames) {
      EXPECT_EQ(dg::move_frame(b.bank, b.count, g.width, g.height, mf::kFighterArt.colours).texels,
                seen[size_t(mf::kZapFrames)]);
    }
  }
}

// The fighter art files carry the pictures where the frame words point: the bank's small group
// after its baby, its body group after the body frames.
TEST(MoveArt, BankFilesHoldThePicturesAndAnimals) {
  const int id = vz::data::kFileFighterArt + 7;  // bank 8: the rocket, net and bombs; three animals
  const mf::DecodedArt& art = mf::kFighterArt;
  const mf::FrameGroup& s = art.groups[mf::kSmallGroup];
  const mf::FrameGroup& body = art.groups[2];
  EXPECT_EQ(dg::bank_frame(id, art, mf::kSmallGroup, mf::kFirstMoveFrame + 3).texels,
            dg::move_picture(8, ma::Pic::rocket_3, s.width, s.height, art.colours).texels);
  for (int ch : {7, 8, 14})
    for (int k : {0, 4}) {
      SCOPED_TRACE("fighter " + std::to_string(ch) + " picture " + std::to_string(k));
      EXPECT_EQ(
          dg::bank_frame(id, art, 2, am::group_frame(ch, k)).texels,
          dg::animal_picture(am::animal_of(ch), k, body.width, body.height, art.colours).texels);
    }
}

// Every fighter with an animal script has an animal of his own slot, its six pictures drawn and
// all different; the script's pose words point into his slot.
TEST(Animals, EveryScriptShowsItsOwnersAnimal) {
  const mf::FrameGroup& body = mf::kFighterArt.groups[2];
  std::set<std::pair<int, int>> slots;  // bank, slot
  for (int a = 0; a < fl::kAnims; ++a) {
    const int ch = fl::owner_of(fl::Anim(a));
    SCOPED_TRACE("fighter " + std::to_string(ch));
    ASSERT_NE(am::animal_of(ch), am::Kind::none);
    const fl::Script s = fl::script(fl::Anim(a));
    for (int i = 0; i < s.count; ++i) {
      const int16_t item = s.items[size_t(i)];
      if (item == fl::kMove) i += 2;
      if (item == fl::kLoopTo) ++i;
      if (item < 0) continue;
      const uint32_t w = am::frame_ref(ch, vz::content::poses::Pose(item));
      const int index = int((w & 0xFFFF) - mf::kDecodedHeadersAt) / int(mf::kFrameHeaderSize) -
                        mf::first_frame(mf::kFighterArt, 2) - mf::kFirstAnimalFrame;
      EXPECT_EQ(int(w >> 24), mf::kIdTable[size_t(ch)]);
      EXPECT_EQ(int((w >> 16) & 0xFF), 2);
      EXPECT_EQ(index / mf::kAnimalFrames, am::animal_slot(ch)) << "item " << i;
    }
    slots.insert({mf::kIdTable[size_t(ch)], am::animal_slot(ch)});
    std::vector<std::vector<uint8_t>> pics;
    for (int k = 0; k < mf::kAnimalFrames; ++k) {
      const vz::tools::codec::Image im = dg::animal_picture(am::animal_of(ch), k, body.width,
                                                            body.height, mf::kFighterArt.colours);
      EXPECT_TRUE(has_texels(im)) << "picture " << k;
      for (size_t j = 0; j < pics.size(); ++j)
        EXPECT_NE(im.texels, pics[j]) << "picture " << k << " repeats " << j;
      pics.push_back(im.texels);
    }
  }
  // Dizoroda's walk and strike share his slot; every other fighter has one to himself.
  EXPECT_EQ(slots.size(), size_t(fl::kAnims - 1));
}

// The anteater's snout shows only on its second object, its body never there; the skunk's spray
// drops are its cloud.
TEST(Animals, SnoutAndSprayFramesGoWhereTheScriptsShowThem) {
  const fl::Script grisk = fl::script(fl::Anim::grisk);
  for (int i = 0; i < grisk.count; ++i) {
    const int16_t item = grisk.items[size_t(i)];
    if (item < 0) continue;
    const bool on_second = i > 0 && (grisk.items[size_t(i - 1)] == fl::kSlave ||
                                     grisk.items[size_t(i - 1)] == fl::kSlani);
    const int f = am::frame_of(23, vz::content::poses::Pose(item));
    EXPECT_EQ(on_second, f == am::attack || f == am::leap) << "item " << i;
  }
  const fl::Script skunk = fl::script(fl::Anim::zophira);
  int part = 1;
  for (int i = 0; i < skunk.count; ++i) {
    if (skunk.items[size_t(i)] == fl::kEnd) {
      ++part;
    } else if (skunk.items[size_t(i)] >= 0) {
      EXPECT_EQ(part == 2,
                am::frame_of(17, vz::content::poses::Pose(skunk.items[size_t(i)])) == am::leap)
          << "item " << i;
    }
  }
}

}  // namespace

namespace net_hold_test {

namespace mf = vz::data::manifest;
namespace ma = vz::content::move_art;

// A frame of a fighter bank as the game draws it: its y anchor and its first and last rows
// with texels, all in image rows.
struct Drawn {
  int yoff, top, bottom;
};
Drawn drawn(int bank, int group, int frame) {
  const int id = vz::data::kFileFighterArt + bank - 1;
  const std::vector<uint8_t> f = dg::make_art_file(id);
  vz::loaders::ArtLayout l;
  EXPECT_EQ(vz::loaders::read_art_layout(f, l), "");
  const size_t at = l.image.offset + mf::kDecodedHeadersAt +
                    mf::kFrameHeaderSize * size_t(mf::first_frame(mf::kFighterArt, group) + frame);
  Drawn d{int16_t(vz::data::load_le16(f.data() + at + 8)), -1, -1};
  const vz::tools::codec::Image im = dg::bank_frame(id, mf::kFighterArt, group, frame);
  for (uint32_t y = 0; y < im.height; ++y)
    for (uint32_t x = 0; x < im.width; ++x)
      if (im.texels[y * im.width + x]) {
        if (d.top < 0) d.top = int(y);
        d.bottom = int(y);
      }
  return d;
}

// Belvane's held net, put on its victim's point by the held offset, sits on his chest: its
// middle between a fifth and a half of the way down his standing figure, for every fighter
// and for Vorth with his own offset. The other bosses take the general one, higher on their
// taller figures.
TEST(MoveArt, TheHeldNetSitsOnItsVictimsChest) {
  constexpr int kBelvane = 8, kVorth = 32;
  const int net_bank = mf::kIdTable[kBelvane];
  int held = -1;
  for (const ma::BankPics& b : ma::kBankPics)
    for (int k = 0; b.bank == net_bank && k < b.count; ++k)
      if (b.pics[size_t(k)] == ma::Pic::net_held_a) held = k;
  ASSERT_GE(held, 0);
  const Drawn net = drawn(net_bank, mf::kSmallGroup, mf::kFirstMoveFrame + held);
  ASSERT_GE(net.top, 0);
  // World pixels a row of an image covers, as the game draws it.
  const double row = double(0x12D2D) / 0x10000;
  for (int ch = 0; ch < vz::content::characters::kCharacters; ++ch) {
    if (ch == 24 || ch == 25 || ch == 30) continue;
    SCOPED_TRACE("victim " + std::to_string(ch));
    const Drawn him = drawn(mf::kIdTable[size_t(ch)], 0, 0);  // his stance
    ASSERT_GE(him.top, 0);
    const ma::NetHold at = ch == kVorth ? ma::kNetOnVorth : ma::kNetOnHim;
    const double middle = at.dy + ((net.top + net.bottom) / 2.0 - net.yoff) * row;
    const double top = (him.top - him.yoff) * row, height = (him.bottom - him.top) * row;
    EXPECT_GE(middle, top + height / 5);
    EXPECT_LE(middle, top + height / 2);
  }
}

// The ninjas' puddle is laid on the floor at its thrower's feet: each of its pictures' lowest
// drawn row lies on the row of his stance's soles, or at most three rows above it (the dried
// puddle is flatter); none hangs at chest height.
TEST(MoveArt, ThePuddleLiesOnTheFloor) {
  constexpr int kNinjaBank = 16;
  const Drawn stance = drawn(kNinjaBank, 0, 0);
  ASSERT_GE(stance.bottom, 0);
  const int soles = stance.bottom - stance.yoff;
  for (ma::Pic p :
       {ma::Pic::puddle_lay, ma::Pic::puddle_a, ma::Pic::puddle_b, ma::Pic::puddle_dry}) {
    SCOPED_TRACE("picture " + std::to_string(int(p)));
    const int k = ma::pic_index(kNinjaBank, p);
    ASSERT_GE(k, 0);
    const Drawn d = drawn(kNinjaBank, mf::kSmallGroup, mf::kFirstMoveFrame + k);
    ASSERT_GE(d.bottom, 0);
    EXPECT_LE(d.bottom - d.yoff, soles);
    EXPECT_GE(d.bottom - d.yoff, soles - 3);
  }
}

}  // namespace net_hold_test
