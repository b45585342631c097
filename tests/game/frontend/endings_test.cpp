// The final boss's defeat and the winners' endings: where the texts stop, how long the pages
// show, and which characters have which ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/ending_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/frontend/versus.h"
#include "game/kernel/fighter_state.h"
#include "tests/game/frontend/endings_fixture.h"

namespace vz {
namespace endings_test {

namespace ec = content::endings;

// The distinct y of every text letter on screen, in both lists.
std::set<i32> text_rows() {
  std::set<i32> ys;
  for (u32 head : {objlst.addr(), objlst2.addr()})
    for (u32 q = rd32(head); q; q = obj(q).olink)
      if (static_cast<u16>(obj(q).oid) == kTextId) ys.insert(obj_y(obj(q)));
  return ys;
}

// The lines of a character's story, page by page.
std::vector<std::vector<std::string>> pages_of(int ch) {
  std::vector<std::vector<std::string>> pages(1);
  ec::for_each_line(ec::story_of(ch), [&](std::string_view l) {
    if (ec::is_page_end(l))
      pages.emplace_back();
    else
      pages.back().emplace_back(l);
  });
  pages.pop_back();
  return pages;
}

class Endings : public test::EndingTest {};

// The victory texts rise by whole ticks and stop at y 56, 104, 128 and 144; then the treasure
// screen opens.
TEST_F(Endings, TheBossDeathTextsStopWhereTheyShould) {
  won_by(3);
  enter(a_vetra_orrug_death_fx);
  std::set<i32> last;
  std::set<i32> all;
  const u32 n = until(
      [&] {
        const std::set<i32> now = text_rows();
        if (!now.empty() && *now.rbegin() < 160) last = now;
        all.insert(now.begin(), now.end());
        return processes(kBlinkProcId) != 0;
      },
      4000);
  ASSERT_LT(n, 4000u);
  EXPECT_EQ(last, (std::set<i32>{56, 104, 128, 144}));
  // 8 pixels a tick from below the screen: never between two whole steps.
  for (i32 y : all)
    if (y < 240) {
      EXPECT_EQ((256 - y) % 8, 0) << y;
    }
  EXPECT_EQ(phases.front(), kStateGameOver);
}

// A picture ending: lines 11 apart from y 166 centred; 220 ticks moving, 720 frozen, then the
// page goes and the next begins.
TEST_F(Endings, PicturePagesShowFor940TicksWithTheirLinesElevenApart) {
  const int ch = 0;
  const auto pages = pages_of(ch);
  ASSERT_GE(pages.size(), 2u);
  won_by(ch);
  enter(a_do_normal_ending);
  until([] { return !test::EndingTest::shown().empty(); }, 50);
  std::vector<std::string> want;
  for (size_t i = 0; i < pages[0].size(); ++i)
    want.push_back(pages[0][i] + "@160," + std::to_string(166 + 11 * i));
  std::vector<std::string> got = shown();
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  const u32 frozen = until([] { return f_novel.get() == 0; }, 2);
  EXPECT_EQ(frozen, 2u);  // frozen from the first tick of the page
  // The page's text stays 940 ticks, then the second page replaces it.
  const std::string first = pages[0][0];
  auto first_shown = [&first] {
    for (const std::string& l : shown())
      if (l.rfind(first + "@", 0) == 0) return true;
    return false;
  };
  const u32 t = until([&] { return !first_shown(); }, 2000);
  EXPECT_NEAR(static_cast<double>(t), 940.0, 2.0);
  until([this] { return in_attract(); }, 20000);
  EXPECT_TRUE(in_attract());
}

// A portrait ending: the lines rise from y 256, 18 apart, a pixel a tick; 220 ticks, 300 still.
TEST_F(Endings, PortraitLinesRiseFromTheBottomEighteenApart) {
  const int ch = 17;
  const auto pages = pages_of(ch);
  won_by(ch);
  enter(a_do_normal_ending);
  until([] { return !text_rows().empty(); }, 80);
  std::set<i32> want;
  // Made at y 256, they have risen once by the end of that tick.
  for (size_t i = 0; i < pages[0].size(); ++i) want.insert(255 + 18 * static_cast<i32>(i));
  EXPECT_EQ(text_rows(), want);
  for (u32 t = 0; t < 10; ++t) step();
  std::set<i32> risen;
  for (i32 y : want) risen.insert(y - 10);
  EXPECT_EQ(text_rows(), risen);
  // The first page moves 220 ticks, then holds still 300.
  until([] { return f_novel.get() == 1; }, 400);
  const i32 top = *text_rows().begin();
  EXPECT_NEAR(top, 256 - 220, 1);
  for (u32 t = 0; t < 299; ++t) step();
  EXPECT_EQ(*text_rows().begin(), top);
  until([this] { return in_attract(); }, 20000);
  EXPECT_TRUE(in_attract());
}

// A portrait ending builds the ladder's backdrop (background 32's record: its scroll table and
// display lists) and slides the portrait in for 22 ticks from 176 left of the record's rest x,
// where it stays: 132 pixels on, 44 short of it.
TEST_F(Endings, PortraitEndingsSlideTheirPortraitInOverTheLadderBackdrop) {
  for (const int ch : {17, 26}) {
    SCOPED_TRACE(ch);
    won_by(static_cast<i16>(ch));
    host_.pictures = true;
    enter(a_do_normal_ending);
    until([] { return !text_rows().empty(); }, 80);
    EXPECT_EQ(scrtab.get(), rd32(ladder_mod() + 16));
    EXPECT_EQ(dlists.get(), rd32(ladder_mod() + 20));
    const i32 rest = sext16(rd16(versus_pictures.get(static_cast<u32>(ch))));
    std::set<i32> xs;
    for (u32 q = baklst3.get(); q; q = obj(q).olink) xs.insert(obj_x(obj(q)));
    EXPECT_EQ(xs, std::set<i32>{rest - 44});
    for (u32 t = 0; t < 50; ++t) step();
    std::set<i32> later;
    for (u32 q = baklst3.get(); q; q = obj(q).olink) later.insert(obj_x(obj(q)));
    EXPECT_EQ(later, xs);
    until([this] { return in_attract(); }, 20000);
  }
}

// Which ending each character has, and every portrait ending has a portrait to show.
TEST(EndingTable, EachCharacterHasItsKindOfEnding) {
  const std::set<int> portraits = {17, 20, 21, 22, 23, 26, 29, 31}, none = {27, 30, 32};
  for (int ch = 0; ch < ec::kCharacters; ++ch) {
    SCOPED_TRACE(ch);
    const ec::Ending& e = ec::kEndings[static_cast<size_t>(ch)];
    if (none.count(ch)) {
      EXPECT_LT(e.from, 0);
      continue;
    }
    ASSERT_GE(e.from, 0);
    EXPECT_FALSE(ec::story_of(ch).empty());
    EXPECT_EQ(e.picture == 0, portraits.count(ch) == 1);
    if (e.picture) {
      EXPECT_TRUE(e.picture >= ec::kFirstPictureFile && e.picture <= ec::kLastPictureFile);
    }
  }
  // The old versions: 33 and 34 whole, 35 and 36 the story over a picture of their own.
  EXPECT_EQ(ec::kEndings[33].from, 9);
  EXPECT_EQ(ec::kEndings[33].picture, ec::kEndings[9].picture);
  EXPECT_EQ(ec::kEndings[34].picture, ec::kEndings[2].picture);
  EXPECT_EQ(ec::kEndings[35].from, 28);
  EXPECT_EQ(ec::kEndings[35].picture, 199);
  EXPECT_EQ(ec::kEndings[36].from, 0);
  EXPECT_EQ(ec::kEndings[36].picture, 201);
}

TEST_F(Endings, EveryPortraitEndingHasAVersusPicture) {
  for (u32 ch = 0; ch < kEndingCharacters; ++ch)
    if (ending_texts.get(ch) && !ending_pictures.get(ch)) {
      EXPECT_NE(versus_pictures.get(ch), 0u) << ch;
    }
}

}  // namespace endings_test
}  // namespace vz
