// The emulated SuperVGA card: its VESA BIOS (functions 4F00h-4F0Ah), video memory reached
// through the linear frame buffer or the banked A0000h window, the protected-mode table, the
// resident "Extended VESA VBE" layer and the scan-out of the VESA modes.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/pc/card_data.h"
#include "platform/pc/internal.h"
#include "platform/win32/extras.h"

namespace vz::platform::pc {

using namespace detail;

namespace {

// Where the BIOS keeps its data in its ROM segment.
constexpr std::uint16_t kRomSeg = 0xC000;
constexpr std::uint16_t kOemOff = 0x0100, kVendorOff = 0x0180, kProductOff = 0x01A0,
                        kRevOff = 0x01C0;
constexpr std::uint16_t kModesOff = 0x0200;
constexpr std::uint16_t kTableOff = 0x0800;
constexpr std::uint16_t kLayerOem = 0x0010, kLayerModes = 0x0040, kLayerTable = 0x0400;

struct Mode {
  int number;
  int w, h, bits;
};

// The protected-mode routines: window control, display start and palette. Their bytes stand for
// the code; the emulated processor knows each by them.
const std::vector<std::uint8_t> kTableWindowBody(kWindowBody.begin(), kWindowBody.end());
const std::vector<std::uint8_t> kStartBody = {0x50, 0x51, 0x52, 0x66, 0xB8, 0x07,
                                              0x4F, 0x5A, 0x59, 0x58, 0xC3};
const std::vector<std::uint8_t> kPaletteBody = {0x56, 0x57, 0x66, 0xB8, 0x09,
                                                0x4F, 0x5F, 0x5E, 0xC3};
// The FBADFBADh form's body: a C3h inside an operand, so only the length tells where it ends.
const std::vector<std::uint8_t> kWindowBodyFbad = {0x50, 0x52, 0xB0, 0xC3, 0x66,
                                                   0xB8, 0x05, 0x4F, 0x5A, 0x58};

struct CardState {
  bool present = false;
  Card card;
  std::unique_ptr<guard::Memory> memory;
  std::vector<Mode> modes;
  int mode = 0;  // 0: none
  bool linear = false;
  std::uint32_t pitch = 0;
  std::uint32_t start_x = 0, start_y = 0;
  int dac_bits = 6;
  int window[2] = {0, 0};
  bool window_live = false;  // the A0000h window is a view of video memory at window A
  std::uint32_t window_offset = 0;
  // The resident layer.
  bool layer = false;
  std::uint16_t layer_seg = 0;
  std::uint32_t layer_old10 = 0;
  std::uint16_t table_len = 0;
};

CardState& cs() {
  static CardState c;
  return c;
}

std::uint8_t* mem(std::uint16_t seg, std::uint16_t off) {
  return real_memory() + ((static_cast<std::uint32_t>(seg) << 4) + off) % kRealMemory;
}
void put16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v), p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t far(std::uint16_t seg, std::uint16_t off) {
  return static_cast<std::uint32_t>(seg) << 16 | off;
}

int bytes_of(int bits) { return (bits + 7) / 8; }

const Mode* find(int number) {
  for (const Mode& m : cs().modes)
    if (m.number == (number & 0x1FF)) return &m;
  return nullptr;
}

void build_modes() {
  CardState& c = cs();
  c.modes.clear();
  const std::uint64_t memory = static_cast<std::uint64_t>(c.card.memory_kb) * 1024;
  for (int d = 0; d < 5; ++d)
    for (int r = 0; r < 15; ++r) {
      const CardResolution& res = kCardResolutions[r];
      if (static_cast<std::uint64_t>(res.w) * bytes_of(kCardDepths[d]) * res.h > memory) continue;
      const bool std8 = kCardDepths[d] == 8 && res.w == 640 && res.h == 480;
      c.modes.push_back({std8 ? 0x101 : 0x110 + d * 0x10 + r, res.w, res.h, kCardDepths[d]});
    }
  if (c.card.duplicate_640x480x8) c.modes.push_back({0x1FF, 640, 480, 8});
}

// The ROM's strings, mode list and protected-mode table.
void write_rom() {
  CardState& c = cs();
  const Card& k = c.card;
  auto str = [](std::uint16_t off, const std::string& s) {
    std::memcpy(mem(kRomSeg, off), s.c_str(), s.size() + 1);
  };
  if (k.unterminated) {
    std::memset(mem(kRomSeg, kOemOff), 'X', 0x100);
    for (int i = 0; i < 0x300; ++i)
      put16(mem(kRomSeg, static_cast<std::uint16_t>(kModesOff + 2 * i)), 0x101);
  } else {
    str(kOemOff, k.oem);
    std::uint16_t at = kModesOff;
    for (const Mode& m : c.modes) put16(mem(kRomSeg, at), static_cast<unsigned>(m.number)), at += 2;
    put16(mem(kRomSeg, at), 0xFFFF);
  }
  str(kVendorOff, "VZ Quenary Works");
  str(kProductOff, "VZ SuperVGA");
  str(kRevOff, "Rev. 1");
  // The table: four word offsets, then (FBAD form) the marker and the body length + 1.
  std::uint8_t* t = mem(kRomSeg, kTableOff);
  std::memset(t, 0, 0x100);
  const bool fbad = k.pm_form == 1;
  const std::vector<std::uint8_t>& body = fbad ? kWindowBodyFbad : kTableWindowBody;
  std::uint16_t at = fbad ? 16 : 8;
  put16(t + 0, at);
  if (fbad) {
    put32(t + 8, 0xFBADFBADu);
    put32(t + 12, static_cast<std::uint32_t>(body.size() + 1));
  }
  std::memcpy(t + at, body.data(), body.size());
  at = static_cast<std::uint16_t>(at + body.size());
  t[at++] = 0xC3;
  if (k.pm_form == 2) {
    // The window body runs to the table's end: the length below stops before any C3h.
    c.table_len = at - 1;
    put16(t + 6, 0);
    return;
  }
  put16(t + 2, at);
  std::memcpy(t + at, kStartBody.data(), kStartBody.size());
  at = static_cast<std::uint16_t>(at + kStartBody.size());
  put16(t + 4, at);
  std::memcpy(t + at, kPaletteBody.data(), kPaletteBody.size());
  at = static_cast<std::uint16_t>(at + kPaletteBody.size());
  if (k.pm_ports) {
    put16(t + 6, at);
    for (unsigned port : {0x3C4u, 0x3C5u, 0x3CEu, 0x3CFu}) put16(t + at, port), at += 2;
    put16(t + at, 0xFFFF), at += 2;
    if (k.pm_memory) {
      put32(t + at, kMmioBase), at += 4;
      put16(t + at, 0x100), at += 2;
    }
    put16(t + at, 0xFFFF), at += 2;
  }
  c.table_len = at;
}

std::uint32_t memory_bytes() { return cs().card.memory_kb * 1024u; }

// The window as a view of video memory at window A's position: what was written through it goes
// back before it moves or the picture is read.
void flush_window() {
  CardState& c = cs();
  if (!c.window_live || !c.memory) return;
  const EmulatorTouch touch;
  const std::uint32_t n = std::min<std::uint32_t>(kWindowSize, memory_bytes() - c.window_offset);
  std::memcpy(c.memory->data() + c.window_offset, video_window(), n);
}

void load_window() {
  CardState& c = cs();
  if (!c.window_live || !c.memory) return;
  const EmulatorTouch touch;
  const std::uint32_t n = std::min<std::uint32_t>(kWindowSize, memory_bytes() - c.window_offset);
  std::memcpy(video_window(), c.memory->data() + c.window_offset, n);
}

bool ok(Regs& r) {
  set16(r.eax, 0x004F);
  return true;
}
bool failed(Regs& r) {
  set16(r.eax, 0x014F);
  return true;
}

void fill_info(std::uint8_t* b, bool v2, bool layer) {
  const Card& k = cs().card;
  std::memset(b, 0, v2 ? 512 : 256);
  std::memcpy(b, "VESA", 4);
  put16(b + 4, layer ? 0x200 : static_cast<unsigned>(k.version));
  put32(b + 6, layer ? far(cs().layer_seg, kLayerOem) : far(kRomSeg, kOemOff));
  put32(b + 10, k.version >= 0x200 || layer ? 1u : 0u);  // DAC switchable
  put32(b + 14, layer ? far(cs().layer_seg, kLayerModes) : far(kRomSeg, kModesOff));
  put16(b + 18, k.memory_kb / 64);
  if (v2 && (k.version >= 0x200 || layer)) {
    put16(b + 20, 0x0100);
    if (k.vendor || layer) {
      put32(b + 22, far(kRomSeg, kVendorOff));
      put32(b + 26, far(kRomSeg, kProductOff));
      put32(b + 30, far(kRomSeg, kRevOff));
    }
  }
}

void fill_mode(std::uint8_t* b, const Mode& m, bool layer) {
  const Card& k = cs().card;
  std::memset(b, 0, 256);
  const bool lin = k.linear && !layer;
  const std::uint32_t row_bytes = static_cast<std::uint32_t>(m.w * bytes_of(m.bits));
  const std::uint32_t pitch = k.short_lines ? row_bytes / 2 : row_bytes;
  // Pages start on 64 KB boundaries.
  const std::uint32_t page = (row_bytes * static_cast<std::uint32_t>(m.h) + 0xFFFF) & ~0xFFFFu;
  const unsigned pages = memory_bytes() / page - 1 + (k.pages_past_memory ? 1 : 0);
  put16(b + 0, 0x1B | (lin ? 0x80 : 0));  // supported, colour, graphics (+ linear)
  b[2] = k.dual_windows ? 3 : 7;
  b[3] = k.dual_windows ? 5 : 0;
  put16(b + 4, k.granularity_kb);
  put16(b + 6, 64);
  put16(b + 8, 0xA000);
  put16(b + 10, k.dual_windows ? 0xA000 : 0);
  put16(b + 16, pitch);
  put16(b + 18, static_cast<unsigned>(m.w));
  put16(b + 20, static_cast<unsigned>(m.h));
  b[22] = 8, b[23] = 16;
  b[24] = 1;
  b[25] = static_cast<std::uint8_t>(m.bits == 15 && k.rsvd1_16 ? 16 : m.bits);
  b[26] = 1;
  b[29] = static_cast<std::uint8_t>(k.zero_pages ? 0 : std::min(pages, 255u));
  b[30] = 1;
  struct Fields {
    std::uint8_t rs, rp, gs, gp, bs, bp, xs, xp;
  } f{};
  switch (m.bits) {
    case 15: f = {5, 10, 5, 5, 5, 0, 1, 15}; break;
    case 16: f = {5, 11, 6, 5, 5, 0, 0, 0}; break;
    case 24: f = {8, 16, 8, 8, 8, 0, 0, 0}; break;
    case 32: f = {8, 16, 8, 8, 8, 0, 8, 24}; break;
    default: break;
  }
  b[27] = m.bits == 8 ? 4 : 6;
  if (k.packed16 && (m.bits == 15 || m.bits == 16)) {
    b[27] = 4;
    if (!k.rsvd1_16) f = {};
  }
  std::memcpy(b + 31, &f, 8);
  if (k.version >= 0x200 && lin) {
    put32(b + 40, kLinearBase);
    put16(b + 50, pitch);
    b[52] = b[29];
    b[53] = b[29];
    std::memcpy(b + 54, &f, 8);
  }
}

void set_vesa_mode(Regs& r) {
  CardState& c = cs();
  const unsigned bx = lo16(r.ebx);
  const Mode* m = find(static_cast<int>(bx));
  const bool lin = (bx & 0x4000) != 0;
  if (!m || (lin && !c.card.linear)) {
    failed(r);
    return;
  }
  flush_window();
  c.mode = m->number;
  c.linear = lin;
  c.pitch = static_cast<std::uint32_t>(m->w * bytes_of(m->bits));
  c.start_x = c.start_y = 0;
  c.window[0] = c.window[1] = 0;
  c.window_offset = 0;
  c.window_live = !lin;
  if (!(bx & 0x8000)) std::memset(c.memory->data(), 0, memory_bytes());
  if (machine().window) machine().window->unshut();
  load_window();
  real_memory()[kBiosData + 0x49] = 0x62;  // what the BIOS leaves for an extended mode
  machine().dirty = true;
  ok(r);
}

void wait_retrace() {
  while (!in_retrace()) ++machine().beam;
}

bool set_window(int window, unsigned position) {
  CardState& c = cs();
  const std::uint64_t offset = static_cast<std::uint64_t>(position) * c.card.granularity_kb * 1024;
  if (window < 0 || window > 1 || offset >= memory_bytes()) return false;
  c.window[window] = static_cast<int>(position);
  if (window == 0) {
    flush_window();
    c.window_offset = static_cast<std::uint32_t>(offset);
    load_window();
  }
  return true;
}

void palette(Regs& r, std::uint8_t* data) {
  Adapter& a = machine().vga;
  const unsigned count = lo16(r.ecx), first = lo16(r.edx);
  if (lo8(r.ebx) == 0x80) wait_retrace();
  for (unsigned i = 0; i < count && first + i < 256; ++i) {
    const std::uint8_t* e = data + 4 * i;
    if (lo8(r.ebx) == 1) {
      std::uint8_t* o = data + 4 * i;
      o[2] = a.dac[(first + i) * 3], o[1] = a.dac[(first + i) * 3 + 1],
      o[0] = a.dac[(first + i) * 3 + 2];
      continue;
    }
    const auto mask = static_cast<std::uint8_t>(dac_mask());
    a.dac[(first + i) * 3] = e[2] & mask;
    a.dac[(first + i) * 3 + 1] = e[1] & mask;
    a.dac[(first + i) * 3 + 2] = e[0] & mask;
  }
  machine().dirty = true;
}

bool display_start_call(Regs& r) {
  CardState& c = cs();
  const std::uint8_t bl = lo8(r.ebx);
  if (bl == 1) {
    set_hi8(r.ebx, 0);
    set16(r.ecx, c.start_x);
    set16(r.edx, c.start_y);
    return ok(r);
  }
  if (bl != 0 && bl != 0x80) return failed(r);
  const std::uint64_t at = static_cast<std::uint64_t>(lo16(r.edx)) * c.pitch;
  if (at >= memory_bytes()) return failed(r);
  if (bl == 0x80) wait_retrace();
  c.start_x = lo16(r.ecx);
  c.start_y = lo16(r.edx);
  machine().dirty = true;
  return ok(r);
}

bool scanline_call(Regs& r) {
  CardState& c = cs();
  const Mode* m = find(c.mode);
  if (!m) return failed(r);
  const std::uint32_t bpp = static_cast<std::uint32_t>(bytes_of(m->bits));
  const std::uint32_t most =
      std::min<std::uint32_t>(0x7FFF, memory_bytes() / static_cast<std::uint32_t>(m->h));
  std::uint32_t pitch = c.pitch;
  switch (lo8(r.ebx)) {
    case 0: pitch = lo16(r.ecx) * bpp; break;
    case 2: pitch = lo16(r.ecx); break;
    case 1: break;
    case 3:
      set16(r.ebx, most);
      set16(r.ecx, most / bpp);
      return ok(r);
    default: return failed(r);
  }
  pitch = (pitch + 3) & ~3u;  // the card counts lines in double words
  if (pitch < m->w * bpp || pitch > most) return failed(r);
  c.pitch = pitch;
  set16(r.ebx, pitch);
  set16(r.ecx, pitch / bpp);
  set16(r.edx, memory_bytes() / pitch);
  machine().dirty = true;
  return ok(r);
}

bool card_bios(Regs& r, SRegs& s, bool layer) {
  CardState& c = cs();
  const Card& k = c.card;
  std::uint8_t* esdi = mem(s.es, lo16(r.edi));
  switch (lo8(r.eax)) {
    case 0x00: {
      const bool v2 = std::memcmp(esdi, "VBE2", 4) == 0;
      fill_info(esdi, v2, layer);
      return ok(r);
    }
    case 0x01: {
      const Mode* m = find(static_cast<int>(lo16(r.ecx)));
      if (!m) return failed(r);
      fill_mode(esdi, *m, layer);
      return ok(r);
    }
    case 0x02: set_vesa_mode(r); return true;
    case 0x03:
      set16(r.ebx, c.mode ? static_cast<unsigned>(c.mode) | (c.linear ? 0x4000u : 0u)
                          : real_memory()[kBiosData + 0x49]);
      return ok(r);
    case 0x05:
      if (hi8(r.ebx) == 1) {
        if (lo8(r.ebx) > 1) return failed(r);
        set16(r.edx, static_cast<unsigned>(c.window[lo8(r.ebx)]));
        return ok(r);
      }
      return set_window(lo8(r.ebx), lo16(r.edx)) ? ok(r) : failed(r);
    case 0x06: return scanline_call(r);
    case 0x07: return display_start_call(r);
    case 0x08:
      if (lo8(r.ebx) == 0) {
        const int want = hi8(r.ebx);
        if (k.version < 0x200 && !layer) return failed(r);
        c.dac_bits = want >= 8 ? 8 : 6;
        set_hi8(r.ebx, static_cast<unsigned>(c.dac_bits));
        return ok(r);
      }
      if (lo8(r.ebx) == 1) {
        set_hi8(r.ebx, static_cast<unsigned>(c.dac_bits));
        return ok(r);
      }
      return failed(r);
    case 0x09:
      if (k.version < 0x200 && !layer) return failed(r);
      palette(r, esdi);
      return ok(r);
    case 0x0A:
      if ((k.version < 0x200 || !k.pm_table) && !layer) return failed(r);
      if (lo8(r.ebx) != 0) return failed(r);
      s.es = layer ? c.layer_seg : kRomSeg;
      set16(r.edi, layer ? kLayerTable : kTableOff);
      set16(r.ecx, c.table_len);
      return ok(r);
    default: return false;
  }
}

void layer_int10(Regs& r, SRegs& s) {
  CardState& c = cs();
  const std::uint8_t fn = lo8(r.eax);
  if (hi8(r.eax) == 0x4F && (fn == 0x00 || fn == 0x01 || fn == 0x08 || fn == 0x09 || fn == 0x0A)) {
    record("xvbe ax=" + hex(lo16(r.eax), 4) + " bx=" + hex(lo16(r.ebx), 4));
    card_bios(r, s, true);
    return;
  }
  far_call(static_cast<std::uint16_t>(c.layer_old10 >> 16),
           static_cast<std::uint16_t>(c.layer_old10), r, s);
}

std::uint32_t widen6(std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); }

}  // namespace

namespace detail {

bool vesa_bios(Regs& r, SRegs& s) {
  if (!cs().present) return false;
  return card_bios(r, s, false);
}

void leave_vesa() {
  CardState& c = cs();
  flush_window();
  c.mode = 0;
  c.linear = false;
  c.window_live = false;
  c.dac_bits = 6;
}

void remove_card() {
  cs() = CardState{};
  remove_accelerator();
}

int card_mode_number(int width, int height, int bits) {
  if (!cs().present) return 0;
  for (const Mode& m : cs().modes)
    if (m.w == width && m.h == height && m.bits == bits) return m.number;
  return 0;
}

guard::Memory* card_memory_block() { return cs().memory.get(); }

void card_palette(const std::uint8_t* entries, unsigned first, unsigned count, bool wait) {
  Regs r{};
  r.ebx = wait ? 0x80 : 0;
  r.ecx = count;
  r.edx = first;
  palette(r, const_cast<std::uint8_t*>(entries));
}

int dac_mask() { return cs().dac_bits == 8 ? 0xFF : 0x3F; }

bool vesa_scan_out(std::vector<std::uint32_t>& out, int* width, int* height) {
  CardState& c = cs();
  const Mode* m = c.present ? find(c.mode) : nullptr;
  if (!m) return false;
  const EmulatorTouch touch;
  flush_window();
  const std::uint32_t bpp = static_cast<std::uint32_t>(bytes_of(m->bits));
  const std::uint8_t* v = c.memory->data();
  const std::uint32_t size = memory_bytes();
  *width = m->w, *height = m->h;
  out.assign(static_cast<std::size_t>(m->w) * static_cast<std::size_t>(m->h), 0);
  const Adapter& a = machine().vga;
  const bool wide = c.dac_bits == 8;
  std::uint32_t* o = out.data();
  for (int y = 0; y < m->h; ++y) {
    const std::uint64_t row =
        static_cast<std::uint64_t>(c.start_y + static_cast<std::uint32_t>(y)) * c.pitch +
        static_cast<std::uint64_t>(c.start_x) * bpp;
    if (row + static_cast<std::uint64_t>(m->w) * bpp > size) {
      o += m->w;
      continue;  // past video memory: black
    }
    const std::uint8_t* p = v + row;
    for (int x = 0; x < m->w; ++x, p += bpp) {
      std::uint32_t rgb = 0;
      switch (m->bits) {
        case 8: {
          const std::uint8_t* d = &a.dac[(p[0] & a.pel_mask) * 3u];
          rgb = wide ? static_cast<std::uint32_t>(d[0]) << 16 | d[1] << 8 | d[2]
                     : widen6(d[0]) << 16 | widen6(d[1]) << 8 | widen6(d[2]);
          break;
        }
        case 15: {
          const unsigned w = static_cast<unsigned>(p[0] | p[1] << 8);
          const unsigned r5 = (w >> 10) & 31, g5 = (w >> 5) & 31, b5 = w & 31;
          rgb = (r5 << 3 | r5 >> 2) << 16 | (g5 << 3 | g5 >> 2) << 8 | (b5 << 3 | b5 >> 2);
          break;
        }
        case 16: {
          const unsigned w = static_cast<unsigned>(p[0] | p[1] << 8);
          const unsigned r5 = (w >> 11) & 31, g6 = (w >> 5) & 63, b5 = w & 31;
          rgb = (r5 << 3 | r5 >> 2) << 16 | (g6 << 2 | g6 >> 4) << 8 | (b5 << 3 | b5 >> 2);
          break;
        }
        default: rgb = static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]; break;
      }
      *o++ = rgb;
    }
  }
  accel_overlay(out, m->w, m->h, m->bits);
  return true;
}

}  // namespace detail

bool detail::vesa_present(::win32::HWND screen) {
  CardState& c = cs();
  const Mode* m = c.present ? find(c.mode) : nullptr;
  if (!m || (m->bits != 15 && m->bits != 16 && m->bits != 32) || accel_overlay_active())
    return false;
  const std::uint32_t bpp = static_cast<std::uint32_t>(bytes_of(m->bits));
  const std::uint64_t start = static_cast<std::uint64_t>(c.start_y) * c.pitch + c.start_x * bpp;
  if (start + static_cast<std::uint64_t>(m->h - 1) * c.pitch +
          static_cast<std::uint64_t>(m->w) * bpp >
      memory_bytes())
    return false;
  const EmulatorTouch touch;
  flush_window();
  // The pixels as they lie in video memory: the presentation reads them in their own format.
  using vz::platform::win32::kFormat555;
  using vz::platform::win32::kFormat565;
  using vz::platform::win32::kFormatXRGB;
  vz::platform::win32::PresentClient(screen, c.memory->data() + start, m->w, m->h,
                                     static_cast<int>(c.pitch),
                                     m->bits == 15   ? kFormat555
                                     : m->bits == 16 ? kFormat565
                                                     : kFormatXRGB);
  return true;
}

void install_card(const Card& card) {
  real_memory();
  remove_accelerator();
  CardState& c = cs();
  c = CardState{};
  c.present = true;
  c.card = card;
  if (c.card.version < 0x200) c.card.linear = false, c.card.pm_table = false;
  c.memory = guard::Memory::make_fenced(c.card.memory_kb * 1024u, "pc: linear frame buffer");
  build_modes();
  write_rom();
}

bool have_card() { return cs().present; }
const Card& card() { return cs().card; }
std::uint8_t* linear_memory() { return cs().memory ? cs().memory->data() : nullptr; }
std::uint32_t linear_size() { return cs().present ? memory_bytes() : 0; }
int vesa_mode() { return cs().mode; }
int dac_width() { return cs().dac_bits; }
std::uint32_t display_start() {
  const CardState& c = cs();
  const Mode* m = find(c.mode);
  return m ? c.start_y * c.pitch + c.start_x * static_cast<std::uint32_t>(bytes_of(m->bits)) : 0;
}
std::uint32_t bytes_per_line() { return cs().pitch; }
int window_position(int window) { return cs().window[window & 1]; }

std::vector<std::uint8_t> window_body() {
  return cs().card.pm_form == 1 ? kWindowBodyFbad : kTableWindowBody;
}

bool call_protected(const void* code, Regs& regs, const void* data) {
  const auto* p = static_cast<const std::uint8_t*>(code);
  auto is = [&](const std::vector<std::uint8_t>& body) {
    return p && std::memcmp(p, body.data(), body.size()) == 0;
  };
  if (is(kTableWindowBody) || is(kWindowBodyFbad)) {
    record("pm setWindow bx=" + hex(lo16(regs.ebx), 4) + " dx=" + hex(lo16(regs.edx), 4));
    if (!set_window(lo8(regs.ebx), lo16(regs.edx))) return false;
    set16(regs.eax, 0x004F);
    return true;
  }
  if (is(kStartBody)) {
    // CX:DX is the start in double words (low word in CX).
    CardState& c = cs();
    const std::uint32_t start =
        (static_cast<std::uint32_t>(lo16(regs.edx)) << 16 | lo16(regs.ecx)) * 4;
    record("pm setDisplayStart " + hex(start, 8));
    if (!c.pitch || start >= memory_bytes()) return false;
    const Mode* m = find(c.mode);
    if (!m) return false;
    if (lo8(regs.ebx) == 0x80) wait_retrace();
    c.start_y = start / c.pitch;
    c.start_x = (start % c.pitch) / static_cast<std::uint32_t>(bytes_of(m->bits));
    machine().dirty = true;
    return true;
  }
  if (is(kPaletteBody)) {
    record("pm setPalette cx=" + hex(lo16(regs.ecx), 4) + " dx=" + hex(lo16(regs.edx), 4));
    palette(regs, static_cast<std::uint8_t*>(const_cast<void*>(data)));
    return true;
  }
  report_unsupported("protected-mode call of code the card's table does not hold");
  return false;
}

void install_resident_layer(std::uint16_t seg, std::uint32_t old_int10) {
  CardState& c = cs();
  c.layer = true;
  c.layer_seg = seg;
  c.layer_old10 = old_int10;
  // The layer's own OEM string, mode list and table (the ROM's bodies, VBE 2.0 form).
  const std::string oem = "Extended VESA VBE";
  std::memcpy(mem(seg, kLayerOem), oem.c_str(), oem.size() + 1);
  std::uint16_t at = kLayerModes;
  for (const Mode& m : c.modes) put16(mem(seg, at), static_cast<unsigned>(m.number)), at += 2;
  put16(mem(seg, at), 0xFFFF);
  const Card saved = c.card;
  c.card.pm_form = 0, c.card.pm_ports = false, c.card.version = 0x200;
  write_rom();
  c.card = saved;
  std::memcpy(mem(seg, kLayerTable), mem(kRomSeg, kTableOff), c.table_len);
  set_handler(seg, 0, layer_int10);
}

void set_direct_access(bool on) {
  CardState& c = cs();
  if (!c.mode || c.linear) return;
  if (on) {
    flush_window();
    c.window_live = false;
  } else {
    c.window_live = true;
    load_window();
  }
}

bool resident_layer_active() {
  const CardState& c = cs();
  const std::uint8_t* v = real_memory() + 0x10 * 4;
  return c.layer && (v[0] | v[1] << 8) == 0 && (v[2] | v[3] << 8) == c.layer_seg;
}

}  // namespace vz::platform::pc
