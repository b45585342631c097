// The flames the finishing moves breathe and raise (Dizoroda's breath of fire, Xerin Morl's
// column) are fire in every bank: their texels lie on the fire inks each fighter palette carries,
// not on the colours of the bank's costume.
#include <gtest/gtest.h>

#include <string>

#include "content/look_content.h"
#include "content/move_art_content.h"
#include "tools/datagen/move_art.h"

namespace flame_art_test {
namespace {

namespace lc = vz::content::looks;
namespace ma = vz::content::move_art;

TEST(FlameArt, TheFlamesAreDrawnInTheFireInks) {
  struct Case {
    int bank;
    ma::Pic pic;
  };
  // The ninjas' bank (16: Dizoroda's breath) and Xerin Morl's (13: his column), both frames.
  const Case kCases[] = {{16, ma::Pic::flame_a},
                         {16, ma::Pic::flame_b},
                         {13, ma::Pic::flame_a},
                         {13, ma::Pic::flame_b}};
  for (const Case& c : kCases) {
    SCOPED_TRACE("bank " + std::to_string(c.bank) + " picture " + std::to_string(int(c.pic)));
    const vz::tools::codec::Image im = vz::tools::datagen::move_picture(c.bank, c.pic, 48, 40, 48);
    int inked = 0, off_fire = 0;
    for (uint8_t t : im.texels) {
      if (!t) continue;
      ++inked;
      off_fire += t < lc::kFireInk || t > lc::kFireInk + 2;
    }
    EXPECT_GT(inked, 300);
    EXPECT_EQ(off_fire, 0) << "of " << inked << " inked texels";
  }
}

}  // namespace
}  // namespace flame_art_test
