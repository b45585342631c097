// The fighter and background loaders on the generated data set: the slot and four-fighter
// paths, a change of form, banks without code, the background layouts and floors, resident
// art and text; and, on planted files, that every malformed or oversized file stops at a
// data-file error naming it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/data/vars.h"
#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/loaders/backgrounds.h"
#include "host/loaders/fighters.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"
#include "host/machine/regs.h"
#include "host/render/cache.h"
#include "host/render/driver.h"
#include "host/render/vram.h"
#include "host/sound/sound.h"
#include "tests/support/generated_art.h"
#include "tests/support/machine_test.h"
#include "tools/datagen/arena_art.h"
#include "tools/datagen/bytes.h"

namespace {

using namespace vz;
using namespace vz::loaders;
namespace fs = std::filesystem;

class LoadersTest : public test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    set_file_error_hook(throwing_fatal_hook);
    data::InitMemMgr();
    render::ResetRenderer();
    sound::ResetSoundMemory();
    ResetLoaderState();
    InstallRegionLists();
    gstate.set(0);
  }
  void TearDown() override {
    set_file_error_hook(nullptr);
    data::set_data_directory("");
    if (!scratch.empty()) fs::remove_all(scratch);
    MachineTest::TearDown();
  }
  void set_ids(i16 a, i16 b, i16 c, i16 d) {
    fighter_ids.set(0, a), fighter_ids.set(1, b), fighter_ids.set(2, c), fighter_ids.set(3, d);
  }
  // Palette rows (0-15) of a bank's first two palettes.
  int row_of(int bank, int palette) {
    return render::asPaletteY[bank][palette] - render::kClutRow0;
  }

  // A scratch data directory holding the generated files of `ids`, for planting faults.
  void scratch_set(std::initializer_list<int> ids) {
    scratch = fs::temp_directory_path() / ("vz_loaders_" + std::to_string(::getpid()));
    for (int id : ids) put(id, test::generated_art(id));
    data::set_data_directory(scratch.string());
  }
  void put(int id, const std::vector<uint8_t>& bytes) {
    const fs::path p = scratch / tools::datagen::data_path(data::file_path(id));
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::path scratch;
};

TEST_F(LoadersTest, TheRoundsTwoFightersGoToTheirSlots) {
  FindSlotFighterSizes();
  // Every fighter's art fits a slot: the largest file and a margin.
  uint32_t largest = 0;
  for (int bank = 1; bank <= data::kArtSlotCount; ++bank)
    largest = std::max(largest, data::GetFileLength(dat_table[size_t(bank)]));
  EXPECT_EQ(lSlotFighterArtSize, largest + 4096);
  set_ids(3, 5, -1, -1);
  LoadAllFighters();
  EXPECT_EQ(sSoundSet.get(), 0);
  // Code slots first, then the art slots, one after the other.
  EXPECT_EQ(pSlotFighterCodeBase[1], pSlotFighterCodeBase[0] + lSlotFighterCodeSize + 4);
  EXPECT_EQ(pSlotFighterArtBase[0], pSlotFighterCodeBase[1] + lSlotFighterCodeSize + 4);
  EXPECT_EQ(apIDBase.get(3), pSlotFighterArtBase[0] + 4);
  EXPECT_EQ(apIDBase.get(5), pSlotFighterArtBase[1] + 4);
  EXPECT_EQ(apIDBaseLoadCount[3], 1u);
  for (int p = 0; p < 2; ++p) {
    EXPECT_GE(row_of(3, p), 8);
    EXPECT_LE(row_of(3, p), 11);
    EXPECT_GE(row_of(5, p), 12);
    EXPECT_LE(row_of(5, p), 15);
  }
  // The common bank, and both fighters' voice and own banks.
  EXPECT_GE(sound::asBankToSlot[0], 0);
  EXPECT_GE(sound::asBankToSlot[mf::kSoundTable[3][0] & 0xFFFF], 0);
  EXPECT_GE(sound::asBankToSlot[mf::kSoundTable[5][1] & 0xFFFF], 0);
}

TEST_F(LoadersTest, AttractModeLoadsFourFighterPathInBqArt) {
  const struct {
    i16 state;
    i16 ids[4];
  } cases[] = {{1, {3, 5, -1, -1}}, {0, {3, 5, 7, -1}}, {0, {-1, -1, 4, 6}}};
  for (auto c : cases) {
    data::ResetHeap();
    render::ResetDisplaySystem();
    gstate.set(c.state);
    set_ids(c.ids[0], c.ids[1], c.ids[2], c.ids[3]);
    const u32 top = data::GetTopOfHeap();
    LoadAllFighters();
    EXPECT_EQ(sSoundSet.get(), 1);
    EXPECT_EQ(pFighterBase, top);
    for (i16 b : c.ids) {
      if (b < 0) continue;
      const u32 first_ref = rd32(apIDBase.get(u32(b)) + mf::kDecodedHeadersAt);
      EXPECT_EQ(first_ref & 0xE0000000u, data::kImageBqBit) << b;  // the bq art
      EXPECT_LT(row_of(b, 0), 8) << b;                             // palettes from row 0
    }
  }
}

TEST_F(LoadersTest, AChangeOfFormReplacesOnlyItsSlot) {
  set_ids(3, 5, -1, -1);
  LoadAllFighters();
  const int p1_rows[2] = {row_of(3, 0), row_of(3, 1)};
  const u32 p1_art = rd32(apIDBase.get(3) + 4);
  const u32 top = data::GetTopOfHeap();
  rA2 = 1;
  rA3 = 12;
  LoadMorphFighter();
  EXPECT_EQ(fighter_ids.get(1), 12);
  EXPECT_EQ(apIDBase.get(12), pSlotFighterArtBase[1] + 4);
  EXPECT_EQ(data::GetTopOfHeap(), top);  // reloaded in place
  EXPECT_EQ(row_of(3, 0), p1_rows[0]);
  EXPECT_EQ(row_of(3, 1), p1_rows[1]);
  EXPECT_EQ(rd32(apIDBase.get(3) + 4), p1_art);
  EXPECT_GE(row_of(12, 0), 12);
  // Every region must decode again.
  for (const auto& r : *render::apCharTPageInfo[0][3]) EXPECT_EQ(r.lCurrShape, 0u);

  rA2 = 2;
  EXPECT_NE(test::fatal_message([] { LoadMorphFighter(); }).find("no player slot 2"),
            std::string::npos);
  rA2 = 0, rA3 = 30;
  EXPECT_NE(test::fatal_message([] { LoadMorphFighter(); }).find("no art bank 30"),
            std::string::npos);
}

TEST_F(LoadersTest, SharedBanksLoadArtWithoutCode) {
  FindSlotFighterSizes();
  set_ids(27, 29, -1, -1);
  LoadAllFighters();
  EXPECT_EQ(apIDBase.get(27), pSlotFighterArtBase[0] + 4);
  EXPECT_EQ(apIDBase.get(29), pSlotFighterArtBase[1] + 4);
  // The code slots stay as they were.
  EXPECT_EQ(rd32(pSlotFighterCodeBase[0]), 0u);
  EXPECT_EQ(rd32(pSlotFighterCodeBase[1]), 0u);
}

TEST_F(LoadersTest, FinishingAndVersusArt) {
  rA2 = 24;  // the boss: bank 9, its own
  rA3 = 13;  // bank 14
  rA4 = 1;
  LoadGrimtides();
  EXPECT_EQ(sSoundSet.get(), 0);
  EXPECT_EQ((rd32(apIDBase.get(9) + 4) >> 24) & 31, 9u);
  EXPECT_EQ((rd32(apIDBase.get(14) + 4) >> 24) & 31, 14u);
  // Bank 14 has no finishing art of its own: its normal art (RLE) stands in.
  EXPECT_EQ(rd32(apIDBase.get(14) + 4) & 0xE0000000u, data::kImageRleBit);
  const u32 top = data::GetTopOfHeap();
  rA2 = 0;
  LoadVSFighter();
  const u32 n = rd32(apIDBase.get(1) - 4);
  EXPECT_EQ(data::GetTopOfHeap(), apIDBase.get(1) + n + 4);  // trimmed to the image area
  EXPECT_EQ(apIDBase.get(1), top + 4);
  EXPECT_LT(row_of(1, 0), 8);
}

TEST_F(LoadersTest, BackgroundKindsAndFloors) {
  render::sFloorHeight = 77;
  // Where each layout's resident block starts: after the floor parts that come before it.
  const u32 after_floor = 12 + tools::datagen::kFloorRows * 960 + 66;
  const u32 after_floor2 = 12 + tools::datagen::kSecondFloorRows * 960 + 66;
  // clang-format off
  const struct { int n; int floor; u32 block; } cases[] = {{2, tools::datagen::kFloorRows, 4}, {10, -1, 4},
                                                          {0, tools::datagen::kFloorRows, after_floor2},
                                                          {1, tools::datagen::kFloorRows, after_floor}, {43, -1, 4}};
  // clang-format on
  for (auto c : cases) {
    data::ResetHeap();
    render::ResetDisplaySystem();
    const i16 before = render::sFloorHeight;
    rA2 = u32(c.n);
    LoadBackground();
    if (c.floor < 0) {
      EXPECT_EQ(render::sFloorHeight, before) << c.n;  // a floorless arena keeps the last height
    } else {
      EXPECT_EQ(render::sFloorHeight, c.floor) << c.n;
      EXPECT_EQ(skew_height.get(), i16((c.floor * 0x12D2D) >> 16)) << c.n;
      EXPECT_GE(render::asPaletteX[31][79], 0) << c.n;
    }
    // Only the frame headers stay in the heap.
    EXPECT_EQ(data::GetTopOfHeap(), pBackgroundData + ((lBackgroundSize + 3) & ~3u) + 4) << c.n;
    EXPECT_LT(lBackgroundSize, c.block + 1024) << c.n;
    EXPECT_EQ(apVRAMIDBase.get(31), pBackgroundData + c.block) << c.n;
    EXPECT_GE(render::as8TPageXref[31][0], 10) << c.n;
  }
  // The second floor of a two-part scene.
  data::ResetHeap();
  render::ResetDisplaySystem();
  rA2 = 0;
  LoadBackground();
  ASSERT_NE(pFloor2Data, 0u);
  DownloadFloor2();
  EXPECT_EQ(render::sFloorHeight, tools::datagen::kSecondFloorRows);
  EXPECT_EQ(skew_height.get(), i16((tools::datagen::kSecondFloorRows * 0x12D2D) >> 16));
  const int page = render::as8TPageXref[31][0];
  const u8* vram = render::vram_bytes() + size_t(page & 15) * 128 + size_t(page / 16) * 256 * 2048;
  // The second floor is the floor of the scene's second part (the file after the first part's).
  const std::vector<uint8_t> floor2 =
      tools::datagen::arena_floor(mf::kBgDatTable[0] + 1, tools::datagen::kSecondFloorRows);
  EXPECT_EQ(0, std::memcmp(vram + 2048 * 5, &floor2[960 * 5], 320));               // band 0, row 5
  EXPECT_EQ(0, std::memcmp(vram + 2048 * (72 + 5), &floor2[960 * 5 + 320], 320));  // band 1
  EXPECT_EQ(0, std::memcmp(vram + 2048 * (144 + 71), &floor2[960 * 71 + 640], 320));  // band 2
}

TEST_F(LoadersTest, KeepLeavesTheFileForAnotherPass) {
  rA2 = 0;
  LoadBackgroundNoProcess();
  const u32 file = pBackgroundData, size = lBackgroundSize;
  const std::vector<u8> bytes(mem.at(file, size), mem.at(file, size) + size);
  ProcessBackground(0, 1);
  EXPECT_EQ(pBackgroundData, file);
  EXPECT_EQ(lBackgroundSize, size);
  EXPECT_EQ(0, std::memcmp(mem.at(file, size), bytes.data(), size));
  // Headers and the second floor moved to a copy above the file.
  EXPECT_GT(apVRAMIDBase.get(31), file + size);
  EXPECT_GT(pFloor2Data, file + size);
  EXPECT_EQ(0, std::memcmp(mem.at(pFloor2Data, 960), mem.at(file + 4, 960), 960));
  render::ResetDisplaySystem();
  ProcessBackground(0, 1);  // the same file again
  EXPECT_GE(render::as8TPageXref[31][0], 10);
}

TEST_F(LoadersTest, ResidentArtAndText) {
  rA2 = 0;
  rA3 = data::kFileMisc;
  LoadVRAMData();
  const u32 block = apVRAMIDBase.get(0);
  EXPECT_EQ(data::GetTopOfHeap(), block + (rd32(block + 8) & ~3u) + 4);  // the pages left the heap
  // The 4-bit page follows misc's 8-bit pages, which start at page 10 and take two each.
  EXPECT_EQ(render::as4TPageXref[0][0], 10 + 2 * mf::kMiscArt.pages8);
  const u32 text_top = data::GetTopOfHeap();
  LoadText();
  EXPECT_EQ(apIDBase.get(30), text_top + 4);
  const u32 n = rd32(text_top);
  EXPECT_EQ(data::GetTopOfHeap(), text_top + ((n + 4 + 3) & ~3u) + 4);  // trimmed to the image area
  EXPECT_LT(row_of(30, 0), 8);
  EXPECT_GE(render::asPaletteX[30][47], 0);  // every text colour placed
  rA2 = 32;
  EXPECT_NE(test::fatal_message([] { LoadVRAMData(); }).find("no art bank 32"), std::string::npos);
  rA2 = 44;
  EXPECT_NE(test::fatal_message([] { LoadBackground(); }).find("no background 44"),
            std::string::npos);
}

TEST_F(LoadersTest, TheNinetySixRowFloorStaysInItsPage) {
  // A single background with a 92,160-byte floor: 96 rows; its third band is cut at the page's
  // last row, so nothing lands in the page below.
  const int id = mf::kBgDatTable[5];  // an arena without a sound bank
  scratch_set({});
  std::vector<uint8_t> f = test::generated_art(id);
  const size_t floor_at = f.size() - (80 * 960 + 8 + 66);
  f.resize(floor_at);
  tools::datagen::ByteWriter w;
  w.u32(92160);
  for (int i = 0; i < 92160; ++i) w.u8(7);
  w.u32(6);
  w.u16(2), w.u16(0x7FFF), w.u16(0x001F);
  f.insert(f.end(), w.bytes().begin(), w.bytes().end());
  put(id, f);
  const int page_row_below = 256;  // the next page row starts here
  std::vector<u16> below(render::fakeVRAM() + 2048 / 2 * page_row_below,
                         render::fakeVRAM() + 2048 / 2 * (page_row_below + 32));
  rA2 = 5;
  LoadBackground();
  EXPECT_EQ(render::sFloorHeight, 96);
  EXPECT_EQ(skew_height.get(), 112);
  const int page = render::as8TPageXref[31][0];
  ASSERT_LT(page, 16);
  const u8* vram = render::vram_bytes() + size_t(page & 15) * 128;
  EXPECT_EQ(vram[2048 * 255 + 10], 7);  // band 2 down to the page's last row
  // Only the floor's columns matter: the background's own later pages may lie in that row.
  const size_t x0 = size_t(page & 15) * 64, x1 = x0 + 160;
  for (int row = 0; row < 32; ++row)
    EXPECT_TRUE(std::equal(below.begin() + ptrdiff_t(row * 1024 + x0),
                           below.begin() + ptrdiff_t(row * 1024 + x1),
                           render::fakeVRAM() + 1024 * (page_row_below + row) + x0))
        << "row " << row;
}

TEST_F(LoadersTest, EveryMalformedFileIsADataFileErrorNamingIt) {
  using Poke = void (*)(std::vector<uint8_t>&);
  const struct {
    const char* name;
    int id;
    Poke poke;
    int call;  // 0 slot fighters, 1 background, 2 misc art, 3 text, 4 versus, 5 LoadFighter (bq art),
               // 6 finishing art, 7 change of form, 8 the second floor, 9 a kept background
    const char* want;
  } cases[] = {
      {"art cut short", 3, [](std::vector<uint8_t>& f) { f.resize(f.size() - 3); }, 0,
       "palette block"},
      {"art area past the end", 5, [](std::vector<uint8_t>& f) { f[3] = 0x40; }, 0, "image area"},
      {"background cut in its pages", mf::kBgDatTable[2],
       [](std::vector<uint8_t>& f) { f.resize(100000); }, 1, "resident-page block"},
      {"background floor of part rows", mf::kBgDatTable[2],
       [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }, 1, "floor"},
      {"misc with eleven pages", data::kFileMisc, [](std::vector<uint8_t>& f) { f[4] = 11; }, 2,
       "at most 10"},
      {"text palette too long", data::kFileText,
       [](std::vector<uint8_t>& f) { f[f.size() - 2] = 5; }, 3, "palette"},
      {"versus header outside", mf::kVsTable[1],
       [](std::vector<uint8_t>& f) { f[4] = 0xF0, f[5] = 0xFF; }, 4, "decoder header offset"},
      {"bq art cut short", mf::kDat2Table[5],
       [](std::vector<uint8_t>& f) { f.resize(f.size() - 3); }, 5, "palette block"},
      {"finishing art past the end", mf::kFatalDatTable[3],
       [](std::vector<uint8_t>& f) { f[3] = 0x40; }, 6, "image area"},
      {"changed form's art cut short", mf::kDatTable[5],
       [](std::vector<uint8_t>& f) { f.resize(f.size() - 3); }, 7, "palette block"},
      {"second floor of part rows", mf::kBgDatTable[0],
       [](std::vector<uint8_t>& f) { f[0] = u8(f[0] + 1); }, 8, "second floor"},
      {"second floor's palette too long", mf::kBgDatTable[0],
       [](std::vector<uint8_t>& f) {
         const size_t count = 4 + size_t(tools::datagen::kSecondFloorRows) * 960 + 4;
         f[count] = 0xFF, f[count + 1] = 0xFF;
       },
       8, "second floor: its floor palette"},
      {"kept background cut in its pages", mf::kBgDatTable[2],
       [](std::vector<uint8_t>& f) { f.resize(100000); }, 9, "resident-page block"},
  };
  const std::string real_data = data::data_directory();
  for (const auto& c : cases) {
    scratch_set({1, 2, 3, 5, 80, 81, 82, 84, data::kFileMisc, data::kFileText, mf::kVsTable[1],
                 mf::kBgDatTable[2], mf::kBgDatTable[0], mf::kDat2Table[5], mf::kFatalDatTable[3]});
    // The sounds of the fighter whose form changes, from the generated set.
    for (u32 pair : mf::kSoundTable[5]) {
      if (pair == 0xFFFFFFFFu) continue;
      const int sound = int(pair >> 16);
      const fs::path from = fs::path(real_data) / tools::datagen::data_path(data::file_path(sound));
      std::ifstream in(from, std::ios::binary);
      put(sound, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    set_ids(-1, -1, -1, -1);
    for (int s = 1; s <= 26; ++s)
      put(mf::kDatTable[size_t(s)], test::generated_art(mf::kDatTable[size_t(s)]));
    for (int s = 1; s <= 26; ++s)
      put(mf::kCodeTable[size_t(s)], test::generated_art(mf::kCodeTable[size_t(s)]));
    std::vector<uint8_t> f = test::generated_art(c.id);
    c.poke(f);
    put(c.id, f);
    data::ResetHeap();
    render::ResetDisplaySystem();
    const std::string msg = test::fatal_message([&] {
      switch (c.call) {
        case 0:
          FindSlotFighterSizes();
          pSlotFighterCodeBase[0] = data::GetMemory(lSlotFighterCodeSize);
          pSlotFighterArtBase[0] = data::GetMemory(lSlotFighterArtSize);
          LoadSlotFighter(dat_table, c.id, 0);
          break;
        case 1: rA2 = 2, LoadBackground(); break;
        case 2: rA2 = 0, rA3 = data::kFileMisc, LoadVRAMData(); break;
        case 3: LoadText(); break;
        case 5: rA2 = dat_2_table_cells.addr(), rA3 = 5, rA4 = 1, LoadFighter(); break;
        case 6: rA2 = 2, rA3 = 2, rA4 = 1, LoadGrimtides(); break;  // characters 2: bank 3
        case 7:
          FindSlotFighterSizes();
          for (int s = 0; s < 2; ++s)
            pSlotFighterCodeBase[s] = data::GetMemory(lSlotFighterCodeSize);
          for (int s = 0; s < 2; ++s) pSlotFighterArtBase[s] = data::GetMemory(lSlotFighterArtSize);
          rA2 = 1, rA3 = 5, LoadMorphFighter();
          break;
        case 8: rA2 = 0, LoadBackground(), DownloadFloor2(); break;
        case 9: rA2 = 2, LoadBackgroundNoProcess(), ProcessBackground(2, 1); break;
        default: rA2 = 0, LoadVSFighter();
      }
    });
    EXPECT_EQ(msg.rfind("Data File Error - " + std::string(data::file_path(c.id)) + ": ", 0), 0u)
        << c.name << ": " << msg;
    EXPECT_NE(msg.find(c.want), std::string::npos) << c.name << ": " << msg;
    fs::remove_all(scratch);
  }
}

// The game's own calls: the file table comes from game memory (rA2), checked.
TEST_F(LoadersTest, LoadFighterTakesTheGamesFileTable) {
  const struct {
    u32 table;
    int bank;
    int download;
    u32 codec;    // the art's first image
    bool placed;  // palettes placed and the file trimmed
  } cases[] = {{dat_2_table_cells.addr(), 7, 1, data::kImageBqBit, true},
               {dat_table_cells.addr(), 7, 1, data::kImageRleBit, true},
               {dat_2_table_cells.addr(), 7, 0, data::kImageBqBit, false}};
  for (const auto& c : cases) {
    data::ResetHeap();
    render::ResetDisplaySystem();
    ResetCodeBase();
    rA2 = c.table, rA3 = u32(c.bank), rA4 = u32(c.download);
    const u32 top = data::GetTopOfHeap();
    LoadFighter();
    const u32 code = data::GetFileLength(mf::kCodeTable[size_t(c.bank)]);
    const u32 art = apIDBase.get(u32(c.bank));
    EXPECT_EQ(art, top + ((code + 3) & ~3u) + 4 + 4) << "code first, then the art";
    EXPECT_EQ(rd32(art + mf::kDecodedHeadersAt) & 0xE0000000u, c.codec);
    if (c.placed) {
      EXPECT_LT(row_of(c.bank, 0), 8);  // from row 0
      EXPECT_EQ(data::GetTopOfHeap(), art + ((rd32(art - 4) + 3) & ~3u) + 4);
    } else {
      EXPECT_LT(render::asPaletteY[c.bank][0], 0);
      EXPECT_GT(data::GetTopOfHeap(), art + rd32(art - 4) + 64);  // the palette block stays
    }
  }
  const struct {
    u32 table;
    const char* want;
  } bad[] = {{0xFFFFFFF0u, "LoadFighter: no file table"}, {0, "LoadFighter: no file table"}};
  for (const auto& b : bad) {
    rA2 = b.table, rA3 = 7, rA4 = 1;
    EXPECT_NE(test::fatal_message([] { LoadFighter(); }).find(b.want), std::string::npos)
        << b.table;
  }
  // A table in game memory whose entry names no file.
  const u32 table = data::GetMemory(2 * mf::kBankTableSize);
  for (int i = 0; i < mf::kBankTableSize; ++i)
    wr16(table + 2 * u32(i), u16(mf::kDatTable[size_t(i)]));
  wr16(table + 2 * 7, u16(data::kFileCount));
  rA2 = table, rA3 = 7, rA4 = 1;
  EXPECT_NE(test::fatal_message([] { LoadFighter(); }).find("names no file"), std::string::npos);
}

TEST_F(LoadersTest, TreasureFightersFreeBackToTheFighterBase) {
  LoadCommonSounds();
  const u32 common_top = sound::pTopOfCommon;
  ASSERT_NE(common_top, 0u);
  EXPECT_GE(sound::asBankToSlot[0], 0);
  SetFighterBase();
  const u32 base = pFighterBase;
  // The screen's fighters on the heap above the base, with their sounds.
  set_ids(3, 5, 7, -1);
  gstate.set(1);
  LoadAllFighters();
  ASSERT_GT(data::GetTopOfHeap(), base);
  // Decoded images of a fighter must not survive the reload.
  render::apCharTPageInfo[0][4]->front().lCurrShape = 0x1234;
  const struct {
    i16 ids[4];
    int first, second;  // the two fighters loaded, in slot order
  } cases[] = {{{4, 6, -1, -1}, 4, 6}, {{-1, 6, -1, 4}, 6, 4}};
  for (const auto& c : cases) {
    set_ids(c.ids[0], c.ids[1], c.ids[2], c.ids[3]);
    rA2 = dat_table_cells.addr();
    LoadTreasureFighters();
    EXPECT_EQ(pFighterBase, base);
    EXPECT_EQ(sSoundSet.get(), 0);
    // The first fighter's code lands at the base: everything above it was freed.
    const u32 code = data::GetFileLength(mf::kCodeTable[size_t(c.first)]);
    EXPECT_EQ(apIDBase.get(u32(c.first)), base + ((code + 3) & ~3u) + 4 + 4);
    EXPECT_GT(apIDBase.get(u32(c.second)), apIDBase.get(u32(c.first)));
    EXPECT_EQ(rd32(apIDBase.get(u32(c.first)) + mf::kDecodedHeadersAt) & 0xE0000000u,
              data::kImageRleBit);
    // Palettes in the slots' rows: 8-11 for the first, 12-15 for the second.
    for (int p = 0; p < 2; ++p) {
      EXPECT_GE(row_of(c.first, p), 8);
      EXPECT_LE(row_of(c.first, p), 11);
      EXPECT_GE(row_of(c.second, p), 12);
      EXPECT_LE(row_of(c.second, p), 15);
    }
    // The common bank stays; the two fighters' banks are loaded above it.
    ASSERT_NE(mf::kSoundTable[size_t(c.first)][1], 0xFFFFFFFFu);
    ASSERT_NE(mf::kSoundTable[size_t(c.second)][1], 0xFFFFFFFFu);
    EXPECT_EQ(sound::pTopOfCommon, common_top);
    EXPECT_GE(sound::asBankToSlot[0], 0);
    EXPECT_GE(sound::asBankToSlot[mf::kSoundTable[size_t(c.first)][1] & 0xFFFF], 0);
    EXPECT_GE(sound::asBankToSlot[mf::kSoundTable[size_t(c.second)][1] & 0xFFFF], 0);
    EXPECT_EQ(render::apCharTPageInfo[0][4]->front().lCurrShape, 0u);
  }
  rA2 = 0xFFFFFF00u;
  EXPECT_NE(test::fatal_message([] {
              LoadTreasureFighters();
            }).find("LoadTreasureFighters: no file table"),
            std::string::npos);
}

TEST_F(LoadersTest, AFileLargerThanItsSlotIsRefused) {
  scratch_set({});
  for (int s = 1; s <= 26; ++s) put(mf::kDatTable[size_t(s)], test::generated_art(mf::kDatTable[size_t(s)]));
  for (int s = 1; s <= 26; ++s)
    put(mf::kCodeTable[size_t(s)], test::generated_art(mf::kCodeTable[size_t(s)]));
  FindSlotFighterSizes();
  for (int s = 0; s < 2; ++s) pSlotFighterCodeBase[s] = data::GetMemory(lSlotFighterCodeSize);
  for (int s = 0; s < 2; ++s) pSlotFighterArtBase[s] = data::GetMemory(lSlotFighterArtSize);
  const u32 guard = data::GetMemory(16);
  wr32(guard, 0xC0FFEE);
  // The file changed after the slots were sized: it no longer fits its slot.
  std::vector<uint8_t> big = test::generated_art(mf::kDatTable[7]);
  big.resize(lSlotFighterArtSize + 100, 0);
  put(mf::kDatTable[7], big);
  const std::string msg = test::fatal_message([] { LoadSlotFighter(dat_table, 7, 1); });
  EXPECT_EQ(msg, "File Read Error - " + std::string(data::file_path(7)) + "!");
  EXPECT_EQ(rd32(guard), 0xC0FFEEu);
}

}  // namespace
