#include "game/kernel/frames.h"

#include "content/manifest.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

void load_art(u32 slot, u32 file) {
  rA2 = slot;
  rA3 = file;
  host().LoadVRAMData();
}

u32 frame_header_addr(u32 ref) {
  u32 slot = frame_slot(ref);
  u32 base = (ref & kFrameVramTable) ? apVRAMIDBase.get(slot) : apIDBase.get(slot);
  return base ? base + (ref & kFrameOffsetMask) : 0;
}

void get_frame_header_addr() { rA0 = frame_header_addr(rA0); }

void take_header(DispObj& o, u32 hdr) {
  const FrameHeader& h = view<const FrameHeader>(hdr);
  o.osag = h.image;
  o.osizex = h.width;
  o.osizey = h.height;
  o.oanioffx = h.xoff;
  o.oanioffy = h.yoff;
}

namespace {

// Whether the header at `hdr`, of an image in `bank`, is one of a fighter bank's headers without a
// palette word: the bank's 10-byte headers, before its change-of-form ones.
bool fighter_header_without_palette(u32 hdr, u32 bank) {
  namespace mf = data::manifest;
  bool fighters = false;
  for (const auto id : mf::kIdTable) fighters = fighters || static_cast<u32>(id) == bank;
  const u32 headers = apIDBase.get(bank);
  return fighters && headers && hdr > headers &&
         hdr - headers < mf::form_header_at(mf::kFighterArt, 0);
}

// Whether object `o` shows an image of `bank`.
bool shows_bank(u32 o, u32 bank) { return o && (obj(o).osag >> 24 & 31) == bank; }

}  // namespace

i16 frame_palette(u32 hdr, i16 keep, u32 held) {
  const u32 bank = rd32(hdr) >> 24 & 31;  // the image's bank, as the renderer reads it
  if (!fighter_header_without_palette(hdr, bank))
    return static_cast<i16>(rd16(hdr + kHeaderPaletteOffset));
  const u32 one = player(0).obj.get(), two = player(1).obj.get();
  const bool by_one = shows_bank(one, bank), by_two = shows_bank(two, bank);
  if (by_one != by_two) return obj(by_one ? one : two).opal;
  if (!by_one) return keep;
  // Both show it: the acting fighter's palette; else the one the picture in hand wears, as a
  // fighter's helper (his projectile, its trail, his effect) wears his; else player 1's.
  const u32 me = current_process();
  if (me && player(0).proc.get() == me) return obj(one).opal;
  if (me && player(1).proc.get() == me) return obj(two).opal;
  if (is_obj(held) && shows_bank(held, bank)) return obj(held).opal;
  return obj(one).opal;
}

i16 frame_palette_on_a8(u32 hdr) { return frame_palette(hdr, rA8 ? obj(rA8).opal : 0, rA8); }

void ani() {
  if (!rA8) return;
  DispObj& o = obj(rA8);
  u16 flags = static_cast<u16>(rA4 & kAniFlagsMask);
  if (o.oshape == rA1 && static_cast<u16>(o.oflags) == flags) return;
  o.oshape = rA1;
  u32 hdr = frame_header_addr(rA1);
  if (!is_header(hdr)) return;  // an empty slot: only the frame word changes
  o.oflags = static_cast<i16>(flags);
  take_header(o, hdr);
}

void ani_flag() {
  if (!rA8) return;
  KeepRegs keep{rA4};
  rA4 = static_cast<u16>(obj(rA8).oflags);
  ani();
}

void ani2() {
  rC = 0;
  if (!rA8) return;
  DispObj& o = obj(rA8);
  o.oshape = rA0;
  u32 hdr = frame_header_addr(rA0);
  if (is_header(hdr)) take_header(o, hdr);
}

}  // namespace vz
