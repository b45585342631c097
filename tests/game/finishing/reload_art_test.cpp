// The finishing reload on the real loader with four fighters in the match: after it, nothing the
// game holds points into the art and code loaded before it. The old area is overwritten (and,
// under the address sanitizer, made unreadable) while the fight goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/vars.h"
#include "game/finishing/finishing.h"
#include "game/kernel/anim.h"
#include "game/kernel/frames.h"
#include "host/data/heap.h"
#include "host/loaders/fighters.h"
#include "host/loaders/tables.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"
#include "host/render/driver.h"
#include "host/sound/sound.h"
#include "tests/game/finishing/finish_duel.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VZ_TEST_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VZ_TEST_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VZ_TEST_POISON(p, n) ((void)(p), (void)(n))
#define VZ_TEST_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vz {
namespace finish_reload_art {

// The fake host, but the finishing art comes from the real loader.
class RealReloadHost : public test::FakeHost {
 public:
  void LoadGrimtides() override {
    FakeHost::LoadGrimtides();
    loaders::LoadGrimtides();
  }
};

class FinishReloadArt : public test::FinishDuel {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    data::InitMemMgr();
    render::ResetRenderer();
    sound::ResetSoundMemory();
    loaders::ResetLoaderState();
    loaders::InstallRegionLists();
    set_host(&host_);
  }
  void TearDown() override {
    if (poisoned_) VZ_TEST_UNPOISON(mem.at(from_, to_ - from_), to_ - from_);
    set_host(&fake_host);
    DuelTest::TearDown();
  }
  RealReloadHost host_;
  u32 from_ = 0, to_ = 0;
  bool poisoned_ = false;
};

TEST_F(FinishReloadArt, NothingPointsIntoTheOldArtAfterAFourFighterReload) {
  const i16 chars[2] = {3, 5};
  u32 bank[2];
  for (u32 i = 0; i < fighter_ids.count(); ++i) fighter_ids.set(i, -1);
  from_ = data::GetTopOfHeap();
  for (u32 i = 0; i < 2; ++i) {
    bank[i] = static_cast<u32>(id_table.get(static_cast<u32>(chars[i])));
    fighter_ids.set(i, static_cast<i16>(bank[i]));
    loaders::LoadFighter(loaders::dat_table, static_cast<int>(bank[i]), 0);
  }
  to_ = data::GetTopOfHeap();
  fighter_ids.set(2, static_cast<i16>(id_table.get(9)));  // a third fighter: the reload happens
  p1_char.set(chars[0]);
  p2_char.set(chars[1]);
  for (u32 i = 0; i < 2; ++i) {
    od(i).ochar = chars[i];
    as(i);
    rA0 = make_frame_ref(false, bank[i], 4);  // the bank's first frame
    ani2();
    ASSERT_NE(od(i).osag, 0u);
  }
  as(0);
  rA1 = kFinishGrimtide;
  call(a_init_death_blow);
  ASSERT_EQ(std::count(host_.calls.begin(), host_.calls.end(), "LoadGrimtides 3 5 0"), 1);

  const auto old = [&](u32 a) { return a >= from_ && a < to_; };
  for (u32 i = 0; i < 2; ++i) EXPECT_FALSE(old(apIDBase.get(bank[i]))) << "bank " << bank[i];
  // Wipe the old area (under the sanitizer: fence it off), then let the fight run on.
  for (u32 a = from_; a < to_; ++a) wr8(a, 0xA5);
  VZ_TEST_POISON(mem.at(from_, to_ - from_), to_ - from_);
  poisoned_ = true;
  frames(30);
  for (u32 o = objlst.get(); o; o = obj(o).olink) {
    if (!obj(o).oshape) continue;
    const u32 h = frame_header_addr(obj(o).oshape);
    EXPECT_FALSE(old(h)) << "object " << o << " shows a frame of the old art";
    EXPECT_EQ(obj(o).osag, rd32(h)) << "object " << o;
  }
}

}  // namespace finish_reload_art
}  // namespace vz
