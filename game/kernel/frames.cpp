#include "game/kernel/frames.h"

#include "host/machine/host.h"

namespace vz {

u32 frame_header_addr(u32 ref) {
  u32 slot = frame_slot(ref);
  u32 base = (ref & kFrameVramTable) ? apVRAMIDBase.get(slot) : apIDBase.get(slot);
  return base ? base + (ref & kFrameOffsetMask) : 0;
}

void get_frame_header_addr() { rA0 = frame_header_addr(rA0); }

void take_header(DispObj& o, u32 hdr) {
  const FrameHeader& h = view<FrameHeader>(hdr);
  o.osag = h.image;
  o.osizex = h.width;
  o.osizey = h.height;
  o.oanioffx = h.xoff;
  o.oanioffy = h.yoff;
}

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
  u32 saved = rA4;
  rA4 = static_cast<u16>(obj(rA8).oflags);
  ani();
  rA4 = saved;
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
