// Test art for the scenery: the frame headers of one scenery set in slot 31, where the set's
// background files hold them, each header's image word telling the frame apart.
#pragma once

#include "content/scenery_content.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"

namespace vz::test {

inline void install_scenery_art(content::scenery::Set set) {
  namespace sc = content::scenery;
  constexpr u32 kBankBytes = 0x4000;
  const u32 base = mem.reserve("scenery test bank", kBankBytes, 4);
  apVRAMIDBase.set(31, base);
  wr32(base + 8, kBankBytes);  // where the page data would begin: every header lies before it
  u32 index = 0;
  for (const sc::Strip& st : sc::strips(set)) {
    for (int f = 0; f < st.frames; ++f, ++index) {
      const u32 h = base + sc::header_offset(set, st.pic, f);
      wr32(h, 0x9F000000u | index);
      wr8(h + 4, st.width);
      wr8(h + 5, st.height);
      wr16(h + 8,
           static_cast<u16>(st.stands ? st.height : 0));  // a standing picture rises from its point
    }
  }
}

}  // namespace vz::test
