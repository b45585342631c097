// Test art: frame headers built in game memory under one slot of the host's base tables, and a
// writer for animation scripts, so makers and scripts run on real data.
#pragma once

#include <optional>
#include <stdexcept>

#include "game/kernel/frames.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"

namespace vz::test {

class ArtBank {
 public:
  // Reserves a bank and installs it as slot `slot` of apVRAMIDBase (vram) or apIDBase.
  ArtBank(bool vram, u32 slot, u32 size = 0x1000) : vram_(vram), slot_(slot), size_(size) {
    base_ = mem.reserve("test art bank", size, 4);
    (vram ? apVRAMIDBase : apIDBase).set(slot, base_);
  }
  u32 base() const { return base_; }

  // Adds a frame header (12 bytes when it carries a palette); answers its frame reference.
  u32 frame(u32 image, u8 width, u8 height, i16 xoff, i16 yoff,
            std::optional<i16> palette = std::nullopt) {
    if (next_ + 12 > size_) throw std::length_error("test art bank is full");
    u32 off = next_;
    u32 at = base_ + off;
    wr32(at, image);
    wr8(at + 4, width);
    wr8(at + 5, height);
    wr16(at + 6, static_cast<u16>(xoff));
    wr16(at + 8, static_cast<u16>(yoff));
    if (palette) wr16(at + 10, static_cast<u16>(*palette));
    next_ += 12;
    return make_frame_ref(vram_, slot_, off);
  }
  // A frame whose image word tells it apart: image = 0x1000 + n, sizes from n.
  u32 numbered(u32 n, std::optional<i16> palette = std::nullopt) {
    return frame(0x1000 + n, static_cast<u8>(8 + n), static_cast<u8>(16 + n), static_cast<i16>(n),
                 static_cast<i16>(-static_cast<i32>(n)), palette);
  }
  // The header address of a reference made here.
  u32 header(u32 ref) const { return base_ + (ref & 0xFFFF); }

 private:
  bool vram_;
  u32 slot_;
  u32 size_;
  u32 base_ = 0;
  u32 next_ = 0x10;
};

// Writes a script (32-bit words and 16-bit operands) into reserved game memory.
class ScriptWriter {
 public:
  explicit ScriptWriter(u32 capacity = 0x400) : start_(mem.reserve("test script", capacity, 4)) {
    at_ = start_;
  }
  u32 start() const { return start_; }
  u32 here() const { return at_; }
  ScriptWriter& word(u32 v) {
    wr32(at_, v);
    at_ += 4;
    return *this;
  }
  ScriptWriter& half(i32 v) {
    wr16(at_, static_cast<u16>(v));
    at_ += 2;
    return *this;
  }
  // A word to fill in later; answers its address.
  u32 hole() {
    u32 a = at_;
    word(0xFFFFFFFE);
    return a;
  }
  static void patch(u32 hole, u32 v) { wr32(hole, v); }

 private:
  u32 start_;
  u32 at_;
};

}  // namespace vz::test
