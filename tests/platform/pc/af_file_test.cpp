// The accelerator driver file: what the writer makes of the emulated card is a driver file, and
// every entry it names is built into the accelerator.
#include <gtest/gtest.h>

#include "platform/pc/accel.h"
#include "platform/pc/af_file.h"

namespace {

namespace af = vz::platform::pc::af;

TEST(AfFile, TheAcceleratorsFileChecksAndNamesOnlyBuiltIns) {
  const af::Description d = af::accelerator();
  const std::vector<uint8_t> f = af::write_file(d);
  std::array<bool, af::kSlotCount> present{};
  EXPECT_EQ(af::check_image(f.data(), f.size(), &present), "");
  for (size_t slot = 0; slot < af::kSlotCount; ++slot) {
    const bool builtin = af::builtin(af::kSlotNames[slot]);
    EXPECT_EQ(present[slot], builtin) << af::kSlotNames[slot];
  }
  for (std::string_view name : af::kBuiltinEntries)
    EXPECT_NE(vz::platform::pc::af_builtin(name), nullptr) << name;
  EXPECT_NE(vz::platform::pc::af_builtin("DrawRect"), nullptr);
  EXPECT_EQ(vz::platform::pc::af_builtin("StretchBlt"), nullptr);
  // The modes the game plays in are there, at every depth the card has.
  for (int bits : {8, 15, 16, 24, 32}) {
    bool found = false;
    for (const af::AfMode& m : d.modes)
      found |=
          m.info.XResolution == 320 && m.info.YResolution == 240 && m.info.BitsPerPixel == bits;
    EXPECT_TRUE(found) << bits;
  }
  EXPECT_GT(d.modes.size(), 15u);
}

TEST(AfFile, EveryTruncationIsRefused) {
  const std::vector<uint8_t> f = af::write_file(af::accelerator());
  for (size_t n = 0; n < f.size(); ++n) EXPECT_NE(af::check_image(f.data(), n), "") << n;
}

}  // namespace
