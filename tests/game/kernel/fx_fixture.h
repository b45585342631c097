// Fixture for the effects: the effects' art of the generated misc file installed where the
// game's frame references point, a source object at (160, 100) on a ground at y 200, a fixed
// seed, and helpers that start effects, run ticks and read back what they made.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/file_table.h"
#include "game/data/vars.h"
#include "game/effects/explode.h"
#include "game/effects/fx_art.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objutil.h"
#include "game/kernel/random.h"
#include "host/machine/host.h"
#include "tests/game/kernel/kernel_fixture.h"
#include "tools/datagen/art_set.h"

namespace vz::test {

class FxTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // The misc file's resident block: its frame headers are slot 0 of the resident table.
    std::vector<uint8_t> file = tools::datagen::make_art_file(data::kFileMisc);
    const u32 n = file[0] | file[1] << 8 | file[2] << 16 | u32(file[3]) << 24;
    misc_ = mem.reserve("misc art", n, 4);
    for (u32 i = 0; i < n; ++i) wr8(misc_ + i, file[4 + i]);
    reset();
  }

  // A fresh round of state: pools, seed, lists, ground, source, recorded host calls.
  void reset() {
    pinit();
    oinit();
    declare_effect_kinds();
    rand_seed();
    apVRAMIDBase.set(0, misc_);
    dlists.set(dlists_bogus.addr());
    ground_y.set(200);
    gstate.set(2);
    rA13 = active.addr();
    rA5 = 0;
    gso_dmawnz();
    source = rA8;
    set_obj_x(obj(source), 160);
    set_obj_y(obj(source), 100);
    obj(source).oid = 1;
    rA0 = source;
    insobj();
    fake_host.calls.clear();
  }

  u32 start_fx(u32 n, u32 object = 0) {
    rA13 = active.addr();
    rA8 = object ? object : source;
    rA9 = rA8;  // the debris blast's source
    rA0 = n;
    create_fx();
    return rA0;
  }
  static void tick() {
    dispatch_checked();
    display();
  }

  // The main list's objects other than the source.
  std::vector<u32> pieces() const {
    std::vector<u32> out;
    for (u32 p = objlst.get(); p; p = obj(p).olink)
      if (p != source) out.push_back(p);
    return out;
  }
  u64 positions_hash() const {
    u64 h = 1469598103934665603ull;
    for (u32 p : pieces()) {
      for (i32 v : {obj(p).oxval, obj(p).oyval}) {
        h ^= static_cast<u32>(v);
        h *= 1099511628211ull;
      }
    }
    return h;
  }
  static u32 processes(u16 id) {
    u32 n = 0;
    for (u32 p = active.get(); p; p = proc(p).plink) n += static_cast<u16>(proc(p).procid) == id;
    return n;
  }
  // Sound requests of the splash list (samples 50-54 of the common bank).
  u32 splishes() const { return sounds_in(50, 54); }
  u32 sounds_in(u32 first, u32 last) const {
    u32 n = 0;
    for (const std::string& c : fake_host.calls) {
      if (c.rfind("VZPlaySound ", 0) != 0) continue;
      const u32 word = static_cast<u32>(std::stoul(c.substr(12), nullptr, 16));
      const u32 sample = (word >> 15) & 0xFF;
      n += sample >= first && sample <= last;
    }
    return n;
  }

  // A one-row piece list in test memory.
  static u32 one_row(u32 frame, i16 count, i16 dx, i16 dy, i16 xrange, i16 xbase, i16 yrange,
                     i16 ybase, i16 landing) {
    const u32 a = mem.reserve("test piece list", kPieceGroupBytes + 2, 4);
    wr16(a, static_cast<u16>(count));
    wr16(a + 2, static_cast<u16>(dx));
    wr16(a + 4, static_cast<u16>(dy));
    wr16(a + 6, 0x4000);
    wr32(a + 8, frame);
    wr32(a + 12, piece_script(0));
    wr16(a + 16, static_cast<u16>(xrange));
    wr16(a + 18, static_cast<u16>(xbase));
    wr16(a + 20, static_cast<u16>(yrange));
    wr16(a + 22, static_cast<u16>(ybase));
    wr16(a + 24, 3);
    wr16(a + 26, static_cast<u16>(landing));
    wr16(a + kPieceGroupBytes, 0);
    return a;
  }

  u32 source = 0;

 private:
  u32 misc_ = 0;
};

}  // namespace vz::test
