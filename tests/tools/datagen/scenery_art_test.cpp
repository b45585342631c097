// The scenery's art in the background files: every arena's file carries the scenery of each of
// its scenes at the headers the game's scripts name, pointing at the drawn frames, in the
// colours the arena palettes hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/arena_content.h"
#include "content/manifest.h"
#include "content/scenery_content.h"
#include "tests/tools/datagen/read_bytes.h"
#include "tools/datagen/arena_art.h"
#include "tools/datagen/scenery_art.h"

namespace {

using namespace vz::tools::datagen;
namespace sc = vz::content::scenery;
namespace ac = vz::content::arenas;
namespace mf = vz::data::manifest;

using vz::test::le32;

// The block is read through raw offsets. The word at 8 gives where the texture pages start, and a
// frame's 12-byte header holds its image word at 0, width at 4, height at 5 and palette at 10. The
// texels reached through the image word are compared with what scenery_images draws.
TEST(SceneryArt, EveryArenaFileHoldsItsScenesSceneryWhereTheGameLooks) {
  std::set<int> files;
  int checked = 0;
  for (int n = 0; n < mf::kBackgrounds; ++n) {
    const int id = mf::kBgDatTable[size_t(n)];
    // Backgrounds can share a file, so a file id already in the set is passed over and its scenes
    // are not counted twice.
    if (!files.insert(id).second) continue;
    const bool floored = mf::file_kind(id) != mf::BgKind::floorless;
    const std::vector<uint8_t> block = arena_resident_block(id, floored);
    const size_t pages_at = le32(block, 8);
    const std::vector<int> scenes = background_file_scenes(id);
    for (size_t k = 0; k < scenes.size(); ++k) {
      const sc::Set set = sc::set_of_scene(ac::kScenes[size_t(scenes[k])].name);
      const std::vector<SceneryImage> images = scenery_images(set);
      // Runs on across the strips without going back to 0, because images holds the frames of the
      // whole set, strip after strip.
      size_t i = 0;
      for (const sc::Strip& st : sc::strips(set)) {
        for (int f = 0; f < st.frames; ++f, ++i) {
          const std::string at = "file " + std::to_string(id) + " frame " + std::to_string(i);
          const size_t h = sc::header_offset(set, st.pic, f);
          // Stops the test before the reads below if the header would run into the pages.
          ASSERT_LE(h + 12, pages_at) << at;
          EXPECT_EQ(block[h + 4], st.width) << at;
          EXPECT_EQ(block[h + 5], st.height) << at;
          // A file's palettes follow the order of its scene list, so the scene at place k uses
          // palette k.
          EXPECT_EQ(block[h + 10], k) << at << ": the scene's own palette";
          const uint32_t osag = le32(block, h);
          ASSERT_EQ(osag >> 24, 0x80u | uint32_t(mf::kBackgroundBank)) << at;
          // Below the top byte come page, u and v, a byte each: low bits 0x024010 mean page 2,
          // column 64, row 16, which is texel 2 * 65536 + 16 * 256 + 64 after pages_at.
          const size_t page = osag >> 16 & 0xFF, u = osag >> 8 & 0xFF, v = osag & 0xFF;
          const SceneryImage& im = images[i];
          // Both loops end at the first wrong texel, so a bad frame gives one failure instead of
          // thousands.
          bool same = true;
          for (int y = 0; y < im.height && same; ++y)
            for (int x = 0; x < im.width && same; ++x)
              same = block[pages_at + page * 65536 + (v + size_t(y)) * 256 + u + size_t(x)] ==
                     im.texels[size_t(y) * size_t(im.width) + size_t(x)];
          EXPECT_TRUE(same) << at << ": the header points at the drawn frame";
          ++checked;
        }
      }
    }
  }
  // Guards against passing with empty scene or strip lists, when none of the checks above would
  // run.
  EXPECT_GT(checked, 300);
}

TEST(SceneryArt, FramesAreDrawnInTheSceneryColoursAndMove) {
  for (int s = 1; s <= int(sc::Set::pit); ++s) {
    for (const sc::Strip& st : sc::strips(sc::Set(s))) {
      const std::vector<SceneryImage> frames = strip_images(st);
      ASSERT_EQ(frames.size(), size_t(st.frames));
      size_t most = 0;
      for (const SceneryImage& im : frames) {
        size_t drawn = 0;
        for (uint8_t t : im.texels) {
          if (!t) continue;
          ++drawn;
          // Texel 0 counts as undrawn and was skipped above. The lowest colour allowed is one past
          // the first scenery entry, which is why the palette test below also starts at 1.
          EXPECT_GE(t, kSceneryFirstColour + 1) << int(st.pic);
        }
        EXPECT_GT(drawn, 0u) << int(st.pic) << ": no frame is blank";
        most = std::max(most, drawn);
      }
      EXPECT_GT(most, frames[0].texels.size() / 8) << int(st.pic) << ": a picture, not a speck";
      // An animation moves: its frames are not all one picture.
      size_t changes = 0;
      // Compares neighbouring frames: six frames make five pairs, of which at least three must
      // differ. A strip of one frame is exempt.
      for (size_t f = 1; f < frames.size(); ++f)
        changes += frames[f].texels != frames[f - 1].texels;
      if (frames.size() > 1) {
        EXPECT_GE(changes, frames.size() / 2) << int(st.pic);
      }
    }
  }
}

TEST(SceneryArt, TheArenaPalettesCarryTheSceneryColours) {
  const std::vector<uint16_t> ours = scenery_palette();
  ASSERT_EQ(ours.size(), size_t(kSceneryColours));
  for (int id : {int(mf::kBgDatTable[0]), int(mf::kBgDatTable[9]), int(mf::kBgDatTable[21])}) {
    const std::vector<uint8_t> block = arena_palettes(id);
    // Steps through the block palette by palette, each a 16-bit count and then its colours, 2 + 2
    // * 256 = 514 bytes.
    size_t at = 0;
    for (size_t k = 0; k < background_file_scenes(id).size(); ++k) {
      const size_t count = size_t(block[at] | block[at + 1] << 8);
      // The colour offsets below rely on a full palette, so another count ends the test.
      ASSERT_EQ(count, 256u);
      for (int i = 1; i < kSceneryColours; ++i) {
        const size_t e = at + 2 + 2 * size_t(kSceneryFirstColour + i);
        EXPECT_EQ(uint16_t(block[e] | block[e + 1] << 8), ours[size_t(i)]) << id << " colour " << i;
      }
      at += 2 + 2 * count;
    }
  }
}

}  // namespace

// The pit's camera stops with the saws' point 285 world rows below its top, drawn at 0.85 height
// (row 242 of a 240-row screen): the saws stand up from that point, so their blades show.
TEST(SceneryArt, ThePitSawsStandInViewWhenThePitCameraStops) {
  constexpr int kScreenRows = 240;
  // 0xD999 / 0x10000 is about 0.85, and the shift drops the fraction: 242.2 becomes 242.
  const int point = int((285 * 0xD999) >> 16);
  int checked = 0;
  std::set<int> files;
  for (int n = 0; n < mf::kBackgrounds; ++n) {
    const int id = mf::kBgDatTable[size_t(n)];
    if (!files.insert(id).second) continue;
    const std::vector<int> scenes = background_file_scenes(id);
    for (int scene : scenes) {
      if (sc::set_of_scene(ac::kScenes[size_t(scene)].name) != sc::Set::pit) continue;
      const std::vector<uint8_t> block =
          arena_resident_block(id, mf::file_kind(id) != mf::BgKind::floorless);
      for (sc::Pic saw : {sc::Pic::saw_a, sc::Pic::saw_b})
        for (int f = 0; f < 6; ++f) {
          const size_t h = sc::header_offset(sc::Set::pit, saw, f);
          const int width = block[h + 4], height = block[h + 5];
          // The offset is signed, so the cast to int16_t is needed to keep a negative one from
          // reading as a large positive number.
          const int yoff = int16_t(block[h + 8] | block[h + 9] << 8);
          const int top = point - yoff;
          EXPECT_GE(top, 0) << "frame " << f;
          // Width stands in for the blade's height, taking the blade as a disc as wide as the
          // picture at its top; the rows under it may run off the screen.
          EXPECT_LE(top + width, kScreenRows) << "frame " << f << ": the blade below the screen";
          // The picture's bottom must come to row 236 or lower, or a gap would show under the saw.
          EXPECT_GE(top + height, kScreenRows - 4) << "frame " << f << ": the saw floats";
          ++checked;
        }
    }
  }
  EXPECT_GT(checked, 0);
}
