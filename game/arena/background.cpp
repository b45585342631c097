#include "game/arena/background.h"

#include <cstdio>
#include <string>

#include "game/arena/arenas.h"
#include "game/arena/scenery.h"
#include "game/data/vars.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/script_check.h"
#include "game/kernel/shake.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

// The slots lie one after the other: a record's slot list fills them in turn.
const GameVar<u32> bak1mods{"bak1mods"};
const GameVar<u32> bak2mods{"bak2mods", 0, &bak1mods};
const GameVar<u32> bak3mods{"bak3mods", 0, &bak2mods};
const GameVar<u32> bak4mods{"bak4mods", 0, &bak3mods};
const GameVar<u32> bak5mods{"bak5mods", 0, &bak4mods};
const GameVar<u32> bak6mods{"bak6mods", 0, &bak5mods};
const GameVar<u32> bak7mods{"bak7mods", 0, &bak6mods};
const GameVar<u32> bak8mods{"bak8mods", 0, &bak7mods};
const GameArray<u8, kMaxBlocks> bak1bits{"bak1bits"}, bak2bits{"bak2bits"}, bak3bits{"bak3bits"},
    bak4bits{"bak4bits"}, bak5bits{"bak5bits"}, bak6bits{"bak6bits"}, bak7bits{"bak7bits"},
    bak8bits{"bak8bits"};
// Its address is the marker; it holds an empty module so nothing reading it goes astray.
const GameArray<u32, 2> dumbgnd{"dumbgnd"};
const GameVar<u32> scrtab{"scrtab"};

namespace {

const GameArray<u8, kMaxBlocks>* const kBits[kPlanes] = {
    &bak1bits, &bak2bits, &bak3bits, &bak4bits, &bak5bits, &bak6bits, &bak7bits, &bak8bits};

constexpr u8 kPresent = 0x80;
constexpr i32 kMarginX = 40, kMarginY = 8;
constexpr i32 kSearchMargin = 250;  // block art is at most this wide
constexpr u32 kBgBank = 31;
constexpr u32 kResidentBlockHeader = 12;  // page counts and the page data's offset
constexpr u16 kKeepSky = 0x1BC;
constexpr i16 kKeepCamera = -2;
constexpr u32 kSlotEnd = 0xFFFFFFFF, kSlotCentre = 0xFFFFFFFE, kSlotUnused = 1;

// Packed halves: y high, x low, each 16-bit on its own.
inline i16 lo(u32 v) { return static_cast<i16>(v); }
inline i16 hi(u32 v) { return static_cast<i16>(v >> 16); }

// Module placement offset: 0x8000 ends the module at 0, 0x8001 starts it at 0.
inline i16 module_offset(u16 off, i16 size) {
  if (off == 0x8000) return static_cast<i16>(-size);
  if (off == 0x8001) return 0;
  return static_cast<i16>(off);
}

struct Window {
  i16 left, top, right, bottom;
};

// True when a box at (x, y) of w x h lies wholly outside the window.
inline bool outside(const Window& w, i32 x, i32 y, i32 bw, i32 bh) {
  return x > w.right || y > w.bottom || x + bw < w.left || y + bh < w.top;
}

// Only the plane's block objects are pruned: they point back at a presence byte of this plane.
// Anything else in the list (scenery) belongs to its own process.
void prune(u32 head, u32 presence, const Window& w) {
  for (u32 cell = head; u32 o = rd32(cell);) {
    const DispObj& d = obj(o);
    const u32 back = static_cast<u32>(d.ograv);
    if (back < presence || back - presence >= kMaxBlocks) {
      cell = o;
      continue;
    }
    const i32 fw = rd8(d.oimg + 4), fh = rd8(d.oimg + 5);
    if (outside(w, obj_x(d), obj_y(d), fw, fh)) {
      wr8(static_cast<u32>(d.ograv), 0);
      wr32(cell, d.olink);
      obj_free(o);
    } else {
      cell = o;
    }
  }
}

// Makes the block's object; false when the pool is empty.
bool create(u32 head, u32 block, u32 presence, u32 header, i16 mx, i16 my) {
  const u32 o = obj_take();
  if (!o) return false;
  wr8(presence, rd8(presence) | kPresent);
  DispObj& d = obj(o);
  const u16 flags = rd16(block);
  d.oxval = static_cast<i32>(static_cast<u32>(static_cast<i16>(rd16(block + 2)) + mx) << 16);
  d.oyval = static_cast<i32>(static_cast<u32>(static_cast<i16>(rd16(block + 4)) + my) << 16);
  d.ozval = flags >> 8;
  d.oflags = static_cast<i16>(flags);
  d.osag = rd32(header);
  d.osizex = rd8(header + 4);
  d.osizey = rd8(header + 5);
  d.opal = static_cast<i16>(rd16(header + 10));
  d.oimg = header;
  d.ograv = static_cast<i32>(presence);
  obj_insert(head, o);
  return true;
}

// Answers false when the pool ran out.
bool fill(u32 entry, u32 presence, u32 head, const Window& win) {
  const u32 module = rd32(entry);
  const i16 w = static_cast<i16>(rd16(module)), h = static_cast<i16>(rd16(module + 2));
  const i16 mx = module_offset(rd16(entry + 4), w), my = module_offset(rd16(entry + 6), h);
  if (outside(win, mx, my, w, h)) return true;
  const Window rel{static_cast<i16>(win.left - mx), static_cast<i16>(win.top - my),
                   static_cast<i16>(win.right - mx), static_cast<i16>(win.bottom - my)};
  const u32 count = rd16(module + 4), list = rd32(module + 6);
  const u32 base = apVRAMIDBase.get(kBgBank);
  // Without loaded art there are no frame headers to make objects from (the renderer would draw
  // nothing of them either).
  if (base == 0) return true;
  auto block_x = [&](u32 i) { return static_cast<i16>(rd16(list + kBlockSize * i + 2)); };

  const i32 key = rel.left - kSearchMargin;
  u32 first = 0, end = count;
  while (end - first > 5) {
    const u32 mid = first + (end - first) / 2;
    if (block_x(mid) < key)
      first = mid + 1;
    else
      end = mid + 1;
  }
  while (first < count && block_x(first) < key) ++first;

  for (u32 i = first; i < count; ++i) {
    const u32 block = list + kBlockSize * i;
    if (rd8(presence + i)) continue;
    const i32 bx = block_x(i), by = static_cast<i16>(rd16(block + 4));
    const u32 header = base + (rd32(block + 6) & 0xFFFFFF);
    const i32 fw = rd8(header + 4), fh = rd8(header + 5);
    if (bx < rel.left) {
      if (bx + fw < rel.left || by > rel.bottom || by + fh < rel.top) continue;
    } else {
      if (bx > rel.right) break;
      if (by > rel.bottom || by + fh < rel.top) continue;
    }
    if (!create(head, block, presence + i, header, mx, my)) return false;
  }
  return true;
}

}  // namespace

u32 bakmods_addr(u32 n) { return bak1mods.addr() + 4 * (n - 1); }
u32 bakbits_addr(u32 n) { return kBits[n - 1]->addr(); }

void bgnd_ud1() {
  const u32 tl = scrntl.get(), br = scrnlr.get();
  const Window w{
      static_cast<i16>(lo(rA3) + lo(tl) - kMarginX), static_cast<i16>(hi(rA3) + hi(tl) - kMarginY),
      static_cast<i16>(lo(rA3) + lo(br) + kMarginX), static_cast<i16>(hi(rA3) + hi(br) + kMarginY)};
  prune(rA8, rA7, w);
  rC = fill(rA0, rA7, rA8, w) ? 0 : 1;
}

void multi_plane() {
  const u32 s0 = rA0, s3 = rA3, s4 = rA4, s7 = rA7, s8 = rA8;
  // The cameras' whole parts in plane-art pixels, kept to 16 bits.
  const u16 oy = static_cast<u16>(picture_y(whole(worldtly.get())));
  for (u32 n = 1; n <= kPlanes; ++n) {
    const u32 slot = rd32(bakmods_addr(n));
    if (slot == 0 || slot == kSlotUnused) continue;
    if (slot == dumbgnd.addr()) break;
    const u16 ox = static_cast<u16>(picture_x(whole(static_cast<i32>(rd32(worldtlx_addr(n))))));
    rA0 = slot;
    rA3 = rA4 = static_cast<u32>(oy) << 16 | ox;
    rA7 = bakbits_addr(n);
    rA8 = baklst_addr(n);
    bgnd_ud1();
  }
  rA0 = s0, rA3 = s3, rA4 = s4, rA7 = s7, rA8 = s8;
}

VZ_ROUTINE(vzbackground) {
  VZ_BEGIN(vzbackground);
  rA10 = 4;
  for (;;) {
    multi_plane();
    VZ_SLEEP(rA10);
  }
}

void setup_floor_info() {
  skew_oc.set(0);
  skew_scroll.set(rd32(rA0 + 4));
  f_skew.set(1);
}

namespace {

// The arena number of a record, or its address, for reports.
std::string record_name(u32 rec) {
  for (u32 n = 0; n < kArenas; ++n)
    if (table_o_mods.get(n) == rec) return "arena " + std::to_string(n);
  char buf[32];
  std::snprintf(buf, sizeof buf, "background record 0x%08X", rec);
  return buf;
}

// The planes just filled from `rec` against the loaded background's frame headers (from the
// start of its resident block up to its page data): a map naming headers the file does not hold
// would have the planes read past them. Without loaded art the planes make no objects.
void check_planes(u32 rec) {
  const u32 base = apVRAMIDBase.get(kBgBank);
  if (base == 0) return;
  const u32 headers = mem.valid(base, kResidentBlockHeader) ? rd32(base + 8) & ~3u : 0;
  for (u32 n = 1; n <= kPlanes; ++n) {
    const u32 slot = rd32(bakmods_addr(n));
    if (slot == 0 || slot == kSlotUnused || slot == dumbgnd.addr()) continue;
    std::string e = mem.valid(slot, kPlaneEntrySize) ? check_block_module(rd32(slot), base, headers)
                                                     : "plane entry lies outside memory";
    if (!e.empty()) fatal_stop(record_name(rec) + ", plane " + std::to_string(n) + ": " + e);
  }
}

}  // namespace

void init_bakmods_partial() {
  for (u32 n = 1; n <= kPlanes; ++n) mem.clear(bakbits_addr(n), kMaxBlocks);
  const u32 rec = rA0;
  u32 p = rec;
  const u16 sky = rd16(p);
  if (sky != kKeepSky) irqskye.set(sky);
  const i16 top = static_cast<i16>(rd16(p + 2));
  worldtly.set(with_whole(worldtly.get(), top));
  ceiling_y.set(top);
  ground_y.set(static_cast<i16>(top + static_cast<i16>(rd16(p + 4))));
  if (const i16 x = static_cast<i16>(rd16(p + 6)); x != kKeepCamera) {
    KeepRegs keep{rA0};
    set_all_worldtlx(static_cast<u32>(static_cast<i32>(x)) << 16);
  }
  left_edge.set(static_cast<i16>(rd16(p + 8)));
  right_edge.set(static_cast<i16>(rd16(p + 10)));
  {
    KeepRegs keep{rA0, rA9, rA10, rA11};
    call(rd32(p + 12));
  }
  scrtab.set(rd32(p + 16));
  dlists.set(rd32(p + 20));
  u32 slot = rd32(p + 24);
  p += 28;
  for (;;) {
    const u32 w = rd32(p);
    if (w == kSlotEnd) {
      p += 4;
      break;
    }
    if (w == kSlotCentre) {
      p += 4;
      for (u32 m; (m = rd32(p)) != 0; p += 8) {
        const u32 width = rd16(m);
        const u32 centre = (((width * 0x14000u) >> 16) >> 1) - 199;
        wr32(rd32(p + 4), centre << 16);
      }
      p += 4;
      break;
    }
    if (w == kSlotUnused) {
      wr32(slot, kSlotUnused);
      p += 4;
    } else {
      wr32(slot, p);
      p += kPlaneEntrySize;
    }
    slot += 4;
  }
  if (rd32(p)) {
    KeepRegs keep{rA0};
    rA0 = p;
    setup_floor_info();
  }
  check_planes(rec);
}

void set_up_planes(u32 record) {
  init_bakmods(record);
  multi_plane();
}

void load_background(u32 n) {
  rA2 = n;
  host().LoadBackground();
}

void init_bakmods() {
  for (u32 n = 1; n <= 9; ++n) wr32(baklst_addr(n), 0);
  forget_loose_scenery();
  for (u32 n = 1; n <= kPlanes; ++n) wr32(bakmods_addr(n), 0);
  BGND_BRIGHTNESS.set(0);
  init_bakmods_partial();
}

void do_a11_background() {
  const u32 record = table_o_mods.get(static_cast<u32>(rA11));
  const u32 s0 = rA0;
  init_bakmods(record);
  rA0 = s0;
  const u32 s1 = rA1, s7 = rA7;
  new_process(kBackgroundProcId, a_vzbackground);
  rA0 = s0, rA1 = s1, rA7 = s7;
  rA11 = record;
}

void bakclr() {
  for (u32 n = 1; n <= kPlanes; ++n) {
    wr32(baklst_addr(n), 0);
    mem.clear(bakbits_addr(n), kMaxBlocks);
    wr32(bakmods_addr(n), dumbgnd.addr());
  }
  {
    KeepRegs keep{rA0};
    set_all_worldtlx(0);
  }
  stop_scrolling();
}

}  // namespace vz
