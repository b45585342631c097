// The emulated VGA: its registers on the port bus, the simulated beam behind the input status
// register, the CMOS clock, the video BIOS functions the drivers call and the scan-out.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/pc/glyphs_8x8.h"
#include "platform/pc/internal.h"

namespace vz::platform::pc {

using namespace detail;

namespace {

constexpr std::uint16_t kBiosSegment = 0xF000;
constexpr std::uint16_t kInt10 = 0xF065;
constexpr std::uint16_t kNoCode = 0xFF53;  // where every other vector points: no handler

Adapter& vga() { return machine().vga; }
std::uint8_t& bda(unsigned offset) { return machine().memory[kBiosData + offset]; }

void put_word(unsigned offset, unsigned value) {
  bda(offset) = static_cast<std::uint8_t>(value);
  bda(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

int rows() { return vga().lines / vga().char_height; }

// The 16 text colours, 6 bits a component: dark and bright, brown for dark yellow.
Rgb6 text_colour(int i) {
  const std::uint8_t lo = (i & 8) ? 0x15 : 0;
  const std::uint8_t hi = static_cast<std::uint8_t>(lo + 0x2A);
  return {(i & 4) ? hi : lo, (i == 6) ? std::uint8_t{0x15} : ((i & 2) ? hi : lo),
          (i & 1) ? hi : lo};
}

// The BIOS's first 32 colours of mode 13h: the 16 text colours, then a grey ramp.
void load_default_dac() {
  Adapter& a = vga();
  a.dac.fill(0);
  for (int i = 0; i < 16; ++i) {
    const Rgb6 c = text_colour(i);
    a.dac[i * 3 + 0] = c.r;
    a.dac[i * 3 + 1] = c.g;
    a.dac[i * 3 + 2] = c.b;
  }
  static constexpr std::uint8_t kGrey[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                             28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) a.dac[(16 + i) * 3 + c] = kGrey[i];
}

void set_mode(std::uint8_t al) {
  Adapter& a = vga();
  const int mode = al & 0x7F;
  const bool keep = (al & 0x80) != 0;
  std::uint8_t* store = video_window();
  // The BIOS chains the adapter again before it clears the window.
  if (machine().window) machine().window->unshut();
  if (mode == 3 || mode == 7) {
    a.misc = mode == 7 ? 0x66 : 0x67;
    a.seq = {0x03, 0x00, 0x03, 0x00, 0x02, 0, 0, 0};
    a.crtc.fill(0);
    a.crtc[0x09] = 0x4F;
    a.crtc[0x0A] = 0x0D;
    a.crtc[0x0B] = 0x0E;
    a.crtc[0x11] = 0x8E;
    a.crtc[0x12] = a.lines == 350 ? 0x5D : 0x8F;
    a.crtc[0x13] = 0x28;
    a.crtc[0x14] = 0x1F;
    a.crtc[0x17] = 0xA3;
    a.gc = {0, 0, 0, 0, 0, 0x10, 0x0E, 0, 0xFF};
    a.attr[0x10] = 0x0C;
    a.char_height = a.lines == 350 ? 14 : 16;
    a.crtc[0x09] = static_cast<std::uint8_t>(0x40 | (a.char_height - 1));
    bda(0x49) = static_cast<std::uint8_t>(mode);
    put_word(0x4A, 80);
    bda(0x84) = static_cast<std::uint8_t>(rows() - 1);
    put_word(0x85, static_cast<unsigned>(a.char_height));
    put_word(0x60, 0x0607);
    if (!keep && store)
      for (unsigned i = 0; i < 0x8000; i += 2) store[i] = ' ', store[i + 1] = 0x07;
  } else if (mode == 0x13) {
    a.misc = 0x63;
    a.seq = {0x03, 0x01, 0x0F, 0x00, 0x0E, 0, 0, 0};
    // 400 lines, each row scanned twice; the vertical display end's bit 8 is in the overflow.
    a.crtc = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0,    0,   0,
              0,    0,    0,    0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};
    a.gc = {0, 0, 0, 0, 0, 0x40, 0x05, 0x0F, 0xFF};
    a.attr[0x10] = 0x41;
    load_default_dac();
    bda(0x49) = 0x13;
    put_word(0x4A, 40);
    bda(0x84) = 24;
    put_word(0x85, 8);
    if (!keep && store) std::memset(store, 0, kWindowSize);
    if (!keep) clear_planes();
  } else {
    report_unsupported("int 10h set mode " + hex(static_cast<unsigned>(mode), 2) + "h");
    follow_memory_mode();
    return;
  }
  bda(0x87) = static_cast<std::uint8_t>((bda(0x87) & 0x7F) | (keep ? 0x80 : 0));
  machine().dirty = true;
  follow_memory_mode();
}

// The video BIOS. Registers of a function it lacks stay as they were.
void int10(Regs& r, SRegs& sr) {
  const std::uint16_t ax = lo16(r.eax);
  record("int10 ax=" + hex(ax, 4) + " bx=" + hex(lo16(r.ebx), 4) + " cx=" + hex(lo16(r.ecx), 4));
  Adapter& a = vga();
  if (hi8(r.eax) == 0x4F && vesa_bios(r, sr)) return;
  switch (hi8(r.eax)) {
    case 0x00:
      leave_vesa();
      set_mode(lo8(r.eax));
      return;
    case 0x01: put_word(0x60, lo16(r.ecx)); return;
    case 0x0F:
      set_lo8(r.eax, bda(0x49) | (bda(0x87) & 0x80));
      set_hi8(r.eax, bda(0x4A));
      set_hi8(r.ebx, bda(0x62));
      return;
    default: break;
  }
  if (ax == 0x1A00 && machine().config.dcc) {
    set_lo8(r.eax, 0x1A);
    set_lo8(r.ebx, machine().config.active_display);
    set_hi8(r.ebx, machine().config.alternate_display);
    return;
  }
  if (ax == 0x1112 && (bda(0x49) == 3 || bda(0x49) == 7)) {
    a.char_height = 8;
    a.crtc[0x09] = static_cast<std::uint8_t>((a.crtc[0x09] & 0xE0) | 7);
    bda(0x84) = static_cast<std::uint8_t>(rows() - 1);
    put_word(0x85, 8);
    return;
  }
  if (ax == 0x1130 && hi8(r.ebx) == 0) {
    set16(r.ecx, static_cast<unsigned>(a.char_height));
    set_lo8(r.edx, bda(0x84));
    return;
  }
  report_unsupported("int 10h ax=" + hex(ax, 4) + " bx=" + hex(lo16(r.ebx), 4));
}

bool protected_crtc(int index) { return index <= 7 && (vga().crtc[0x11] & 0x80); }

std::uint8_t status() {
  Machine& m = machine();
  ++m.beam;
  vga().attr_data = false;
  const std::uint64_t pos = m.beam % kBeamFrame;
  const bool retrace = pos >= kBeamFrame - kRetrace;
  // A change of the DAC or the start shows from the retrace that follows it.
  if (retrace && pos == kBeamFrame - kRetrace && m.dirty) refresh();
  return static_cast<std::uint8_t>(retrace ? 0x09 : (pos & 1));
}

std::uint8_t read_port(std::uint16_t port) {
  Adapter& a = vga();
  switch (port) {
    case 0x3C0: return a.attr_index;
    case 0x3C1: return (a.attr_index & 0x1F) < a.attr.size() ? a.attr[a.attr_index & 0x1F] : 0;
    case 0x3C4: return a.seq_index;
    case 0x3C5: return a.seq[a.seq_index & 7];
    case 0x3C6: return a.pel_mask;
    case 0x3C8: return static_cast<std::uint8_t>(a.dac_write / 3);
    case 0x3C9: {
      const std::uint8_t v = a.dac[static_cast<std::size_t>(a.dac_read)];
      a.dac_read = (a.dac_read + 1) % 768;
      return v;
    }
    case 0x3CC: return a.misc;
    case 0x3CE: return a.gc_index;
    case 0x3CF: return a.gc_index < a.gc.size() ? a.gc[a.gc_index] : 0;
    case 0x3D4: return a.crtc_index;
    case 0x3D5: return a.crtc_index < a.crtc.size() ? a.crtc[a.crtc_index] : 0;
    case 0x3DA: return status();
    case 0x71: return a.cmos[a.cmos_index];
    default: break;
  }
  report_unsupported("in from port " + hex(port, 4) + "h");
  return 0xFF;
}

void write_port(std::uint16_t port, std::uint8_t v) {
  Adapter& a = vga();
  Machine& m = machine();
  switch (port) {
    case 0x3C0:
    case 0x3C1:
      if (!a.attr_data && port == 0x3C0) {
        a.attr_index = v;
        a.attr_data = true;
      } else {
        if ((a.attr_index & 0x1F) < a.attr.size()) a.attr[a.attr_index & 0x1F] = v;
        a.attr_data = false;
      }
      return;
    case 0x3C2: a.misc = v; return;
    case 0x3C4: a.seq_index = v; return;
    case 0x3C5:
      a.seq[a.seq_index & 7] = v;
      if ((a.seq_index & 7) == 4) follow_memory_mode();
      return;
    case 0x3C6:
      a.pel_mask = v;
      m.dirty = true;
      return;
    case 0x3C7: a.dac_read = v * 3; return;
    case 0x3C8: a.dac_write = v * 3; return;
    case 0x3C9:
      a.dac[static_cast<std::size_t>(a.dac_write)] = static_cast<std::uint8_t>(v & dac_mask());
      a.dac_write = (a.dac_write + 1) % 768;
      m.dirty = true;
      return;
    case 0x3CE: a.gc_index = v; return;
    case 0x3CF:
      if (a.gc_index < a.gc.size()) a.gc[a.gc_index] = v;
      return;
    case 0x3D4: a.crtc_index = v; return;
    case 0x3D5:
      if (a.crtc_index >= a.crtc.size()) return;
      if (protected_crtc(a.crtc_index)) {
        // Only the line-compare bit of the overflow register stays writable.
        if (a.crtc_index == 7)
          a.crtc[7] = static_cast<std::uint8_t>((a.crtc[7] & ~0x10) | (v & 0x10));
        return;
      }
      a.crtc[a.crtc_index] = v;
      if (a.crtc_index == 0x0C || a.crtc_index == 0x0D) m.dirty = true;
      return;
    case 0x3DA: return;  // feature control
    case 0x70: a.cmos_index = v & 0x7F; return;
    case 0x71: a.cmos[a.cmos_index] = v; return;
    default: break;
  }
  report_unsupported("out to port " + hex(port, 4) + "h");
}

void trace_port(const char* what, std::uint16_t port, unsigned value, int digits) {
  if (machine().tracing) record(std::string(what) + " " + hex(port, 3) + " " + hex(value, digits));
}

}  // namespace

namespace detail {

bool in_retrace() { return machine().beam % kBeamFrame >= kBeamFrame - kRetrace; }

void power_on_adapter() {
  Machine& m = machine();
  remove_card();
  m.vga = Adapter{};
  m.vga.planes.assign(4u * kWindowSize, 0);
  m.beam = 0;
  for (int i = 0; i < 256; ++i) {
    std::uint8_t* v = &m.memory[static_cast<std::size_t>(i) * 4];
    const std::uint16_t off = i == 0x10 ? kInt10 : kNoCode;
    v[0] = static_cast<std::uint8_t>(off), v[1] = static_cast<std::uint8_t>(off >> 8);
    v[2] = static_cast<std::uint8_t>(kBiosSegment),
    v[3] = static_cast<std::uint8_t>(kBiosSegment >> 8);
  }
  set_handler(kBiosSegment, kInt10, int10);
  // Equipment: 80-column colour (or monochrome) text; the BIOS keeps its CRTC at 3D4h.
  const bool mono = m.config.text_mode == 7;
  bda(0x10) = mono ? 0x30 : 0x20;
  put_word(0x63, mono ? 0x3B4 : 0x3D4);
  m.vga.lines = m.config.text_rows == 43 ? 350 : 400;
  m.vga.cmos[0x0E] = 0x00;  // diagnostics: all well
  m.vga.cmos[0x10] = 0x40;  // one 1.44 MB floppy
  set_mode(static_cast<std::uint8_t>(mono ? 7 : 3));
  if (m.config.text_rows != 25) {
    m.vga.char_height = 8;
    bda(0x84) = static_cast<std::uint8_t>(rows() - 1);
    put_word(0x85, 8);
  }
  m.dirty = false;
}

}  // namespace detail

std::uint8_t inb(std::uint16_t port) {
  const std::uint8_t v = read_port(port);
  trace_port("inb", port, v, 2);
  return v;
}

std::uint16_t inw(std::uint16_t port) {
  const auto v = static_cast<std::uint16_t>(read_port(port) |
                                            read_port(static_cast<std::uint16_t>(port + 1)) << 8);
  trace_port("inw", port, v, 4);
  return v;
}

std::uint32_t ind(std::uint16_t port) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | read_port(static_cast<std::uint16_t>(port + i));
  trace_port("ind", port, v, 8);
  return v;
}

void outb(std::uint16_t port, std::uint8_t value) {
  trace_port("outb", port, value, 2);
  write_port(port, value);
}

void outw(std::uint16_t port, std::uint16_t value) {
  trace_port("outw", port, value, 4);
  write_port(port, static_cast<std::uint8_t>(value));
  write_port(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

void outd(std::uint16_t port, std::uint32_t value) {
  trace_port("outd", port, value, 8);
  for (int i = 0; i < 4; ++i)
    write_port(static_cast<std::uint16_t>(port + i), static_cast<std::uint8_t>(value >> (8 * i)));
}

Rgb6 dac(int index) {
  const auto& d = vga().dac;
  const auto i = static_cast<std::size_t>(index & 0xFF) * 3;
  return {d[i], d[i + 1], d[i + 2]};
}
std::uint8_t crtc(int index) {
  return vga().crtc[static_cast<std::size_t>(index) % vga().crtc.size()];
}
std::uint8_t sequencer(int index) { return vga().seq[static_cast<std::size_t>(index) & 7]; }
std::uint8_t attribute(int index) {
  return vga().attr[static_cast<std::size_t>(index) % vga().attr.size()];
}
std::uint8_t misc_output() { return vga().misc; }
std::uint16_t crt_start() {
  return static_cast<std::uint16_t>(vga().crtc[0x0C] << 8 | vga().crtc[0x0D]);
}
int video_mode() { return real_memory()[kBiosData + 0x49]; }
int text_rows() { return rows(); }
std::uint16_t cursor_shape() {
  const std::uint8_t* b = real_memory() + kBiosData;
  return static_cast<std::uint16_t>(b[0x60] | b[0x61] << 8);
}
std::uint64_t frames() { return machine().beam / kBeamFrame; }
void set_cmos(int index, std::uint8_t value) {
  vga().cmos[static_cast<std::size_t>(index) & 0x7F] = value;
}

namespace {

std::uint32_t rgb_of(Rgb6 c) {
  auto widen = [](std::uint8_t v) { return static_cast<std::uint32_t>((v << 2) | (v >> 4)); };
  return widen(c.r) << 16 | widen(c.g) << 8 | widen(c.b);
}

// The text screen into a 640x400 picture: 80 columns of 8-pixel cells, the character height's
// rows from the CRTC start (counted in characters), each glyph's eight rows stretched over the
// cell. Colour text takes the attribute's colours (bit 7 a bright background, not blinking);
// monochrome shows normal, bright and reverse video in greys.
void text_scan_out(const std::uint8_t* store, std::vector<std::uint32_t>& out) {
  const int height = std::max(1, vga().char_height);
  const int lines = std::min(400, vga().lines);
  const bool mono = video_mode() == 7;
  const unsigned start = crt_start() * 2u;
  for (int row = 0; (row + 1) * height <= lines; ++row)
    for (int col = 0; col < 80; ++col) {
      const unsigned at = (start + 2u * static_cast<unsigned>(row * 80 + col)) & 0x7FFF;
      const std::uint8_t attr = store[at + 1];
      int fg = attr & 0x0F, bg = attr >> 4;
      if (mono) {
        const bool reverse = (attr & 0x77) == 0x70;
        fg = reverse ? 0 : (attr & 7) ? ((attr & 8) ? 15 : 7) : 0;
        bg = reverse ? 7 : 0;
      }
      const std::uint32_t ink = rgb_of(text_colour(fg)), paper = rgb_of(text_colour(bg));
      // Character 0 is blank on the screen, not the missing-character box.
      const std::array<std::uint8_t, 8> glyph =
          store[at] ? glyph_bits_8x8(store[at]) : std::array<std::uint8_t, 8>{};
      for (int y = 0; y < height; ++y) {
        const std::uint8_t bits = glyph[static_cast<std::size_t>(y * 8 / height)];
        std::uint32_t* px = &out[static_cast<std::size_t>((row * height + y) * 640 + col * 8)];
        for (int x = 0; x < 8; ++x) px[x] = (bits & (0x80 >> x)) ? ink : paper;
      }
    }
}

}  // namespace

std::vector<std::uint32_t> scan_out(int* width, int* height) {
  Adapter& a = vga();
  const std::uint8_t* store = video_window();
  std::vector<std::uint32_t> planar_out;
  if (vesa_scan_out(planar_out, width, height)) return planar_out;
  if (video_mode() == 0x13 && planar_scan_out(planar_out, width, height)) return planar_out;
  if (video_mode() != 0x13 || !store) {
    *width = 640, *height = 400;
    std::vector<std::uint32_t> out(640u * 400u, 0);
    if (store && (video_mode() == 3 || video_mode() == 7)) text_scan_out(store, out);
    return out;
  }
  *width = 320, *height = 200;
  std::vector<std::uint32_t> out(320u * 200u);
  // Mode 13h counts its start address in double words.
  const unsigned unit = (a.crtc[0x14] & 0x40) ? 4 : 1;
  const unsigned start = crt_start() * unit;
  auto widen = [](std::uint8_t c) { return static_cast<std::uint32_t>((c << 2) | (c >> 4)); };
  for (unsigned i = 0; i < 320u * 200u; ++i) {
    const std::uint8_t index = store[(start + i) & 0xFFFF] & a.pel_mask;
    const std::uint8_t* c = &a.dac[index * 3u];
    out[i] = widen(c[0]) << 16 | widen(c[1]) << 8 | widen(c[2]);
  }
  return out;
}

}  // namespace vz::platform::pc
