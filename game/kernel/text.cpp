/*
 * Turns zero-ended strings into rows of glyph display objects. Each print routine sets font,
 * alignment, id and drift registers around the caller's string and position, then calls lm_setup,
 * which expands any '%' through format and hands one row to lay_out_row. printf_text always
 * expands, then calls lay_out_row once per line. Both share pf_buffer, which the next expansion
 * overwrites; that is harmless once the letters exist as objects. Creating objects changes rA8, so
 * both entry points save the register file first and reload it at the end.
 */
#include "game/kernel/text.h"

#include <cstdio>

#include "content/kernel_content.h"
#include "game/kernel/frames.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

// Builds the initialiser of a font table: entry i, at byte offset i * 4, receives the frame
// reference of code 0x20 + i.
template <u32 N>
GameSym::Init font_refs(u32 font) {
  static_assert(N > 0);
  return [font](u32 at) {
    for (u32 i = 0; i < N; ++i)
      wr32(at + i * 4, content::glyph_frame_ref(font, kTextFirstCode + i));
  };
}

constexpr u32 kMaxText = 256;  // the longest string laid out (and formatted)

// Which of the three fonts `font` is, or -1.
i32 font_index(u32 font);

struct Font {
  u32 table;
  u32 entries;
  const content::FontStyle* style;  // nullptr: a table not known here
};

// An unknown table gets 0 entries and no style, so glyph answers 0 for every code: the text draws
// nothing, and only spaces move the pen.
Font font_of(u32 table) {
  i32 i = font_index(table);
  u32 entries = i == 0   ? zr7font.count()
                : i == 1 ? zr15font.count()
                : i == 2 ? tamsy_small_font.count()
                         : 0;
  return {table, entries, i >= 0 ? &content::kFonts[i] : nullptr};
}

u32 space_advance(const Font& f) { return f.style ? f.style->space_advance : 4; }

// The frame reference of code `c`, 0 for none.
u32 glyph(const Font& f, u8 c) {
  // The lower bound is tested first because the subtraction is unsigned. 'A' (0x41) is entry 33;
  // 59 entries end at 'Z' and 65 at 0x60, so lower-case letters have no glyph in these fonts.
  if (c < kTextFirstCode || c - kTextFirstCode >= f.entries) return 0;
  return rd32(f.table + (c - kTextFirstCode) * 4);
}

bool narrow_w(const Font& f, u8 c) { return f.table == zr15font.addr() && c == 'W'; }

// What a glyph counts: its frame's width (2 less for the large font's 'W').
u32 advance(const Font& f, u8 c, u32 width) {
  // The width is unsigned, so a 'W' no wider than the reduction counts 0 instead of wrapping
  // round.
  if (narrow_w(f, c)) return width > content::kNarrowW ? width - content::kNarrowW : 0;
  return width;
}

u32 glyph_width(const Font& f, u8 c) {
  u32 ref = glyph(f, c);
  if (!ref) return 0;
  u32 hdr = frame_header_addr(ref);
  return is_header(hdr) ? advance(f, c, rd8(hdr + 4)) : 0;
}

// Width of `len` codes from `text` (stopping at a 0).
u32 measure(const Font& f, u32 text, u32 len) {
  // Must count as lay_out_row moves its pen, missing glyphs included, or centred and right-aligned
  // rows shift.
  u32 width = 0;
  for (u32 i = 0; i < len; ++i) {
    u8 c = rd8(text + i);
    if (!c) break;
    width += c == ' ' ? space_advance(f) : glyph_width(f, c);
  }
  return width;
}

u32 length(u32 text) {
  u32 n = 0;
  while (n < kMaxText && rd8(text + n)) ++n;
  return n;
}

// Lays out `len` codes from `text` as one row. Registers are the caller's to keep.
void lay_out_row(const Font& f, u32 text, u32 len, u32 align, i32 x, i32 y, u16 id, i32 yvel) {
  i32 width = static_cast<i32>(measure(f, text, len));
  // x is the row's left edge, right edge or middle. With a width of 31 and x = 160 the pen starts
  // at 160, 129 or 145, since the half width rounds down.
  i32 pen = align == kAlignLeft ? x : align == kAlignRight ? x - width : x - width / 2;
  for (u32 i = 0; i < len; ++i) {
    u8 c = rd8(text + i);
    if (!c) break;
    if (c == ' ') {
      pen += static_cast<i32>(space_advance(f));
      continue;
    }
    u32 ref = glyph(f, c);
    if (!ref) continue;  // no glyph: no advance, nothing drawn
    gso_dmawnz(ref);
    if (rZ || !rA8) break;  // the object pool is empty: the rest of the row is dropped
    DispObj& o = obj(rA8);
    // Positions are 16.16 fixed point, so whole pixels go in the high half.
    o.oxval = pen << 16;
    o.oyval = y << 16;
    o.ozval = 0;
    o.oid = static_cast<i16>(id);
    o.oyvel = yvel;
    o.oflags = kScreenRel;
    o.oflags2 &= 0xFFFF0000u;
    obj_insert(objlst2.addr(), rA8);
    pen += static_cast<i32>(advance(f, c, static_cast<u16>(o.osizex)));
  }
}

i32 font_index(u32 font) {
  if (font == zr7font.addr()) return 0;
  if (font == zr15font.addr()) return 1;
  if (font == tamsy_small_font.addr()) return 2;
  return -1;
}

// The print routines: font, alignment, id and drift, then lm_setup with the caller's registers
// kept.
void print(u32 font, u32 align, u32 id, i32 yvel) {
  // rA8 and rA9 are not touched here: the caller must already have loaded the string and position
  // that lm_setup reads.
  KeepRegs keep{rA1, rA3, rA4, rA6};
  rA1 = font, rA3 = align, rA4 = id, rA6 = static_cast<u32>(yvel);
  lm_setup();
}

// The expanded text of the formatting printer.
const GameArray<u8, kMaxText> pf_buffer{"pf_buffer"};

// Expands the format at rA8 into pf_buffer; answers its length.
u32 format() {
  // "%d" and "%c" draw on one running index into pf_ram; past its four words the value is 0.
  u32 out = 0, value = 0;
  auto put = [&](u8 c) {
    // Keeps the last byte free for the closing 0: at most 255 codes are stored and the rest are
    // dropped.
    if (out + 1 < kMaxText) pf_buffer.set(out++, c);
  };
  for (u32 i = 0; i < kMaxText; ++i) {
    u8 c = rd8(rA8 + i);
    if (!c) break;
    if (c != '%') {
      put(c);
      continue;
    }
    u8 kind = rd8(rA8 + i + 1);
    if (kind == 'd' || kind == 'c') {
      u32 v = value < pf_ram.count() ? pf_ram.get(value) : 0;
      ++value;
      if (kind == 'c') {
        put(static_cast<u8>(v));
      } else {
        // The longest number, "-2147483648", needs 12 bytes with its 0.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", static_cast<i32>(v));
        for (const char* d = digits; *d; ++d) put(static_cast<u8>(*d));
      }
      ++i;
    } else if (kind == '%') {
      put('%');
      ++i;
    } else {
      // An unknown letter after '%', or the string's end, leaves the '%' itself as text; the next
      // pass handles what follows it.
      put('%');
    }
  }
  pf_buffer.set(out, 0);
  return out;
}

}  // namespace

void print_at(u32 font, u32 align, u16 id, u32 text, i32 x, i32 y) {
  KeepRegs keep{rA8, rA9};
  rA8 = text;
  // The cast on x stops a negative value from setting the bits of y: -1 is packed as 0xFFFF, which
  // lm_setup sign-extends back to -1.
  rA9 = static_cast<u32>(y) << 16 | static_cast<u16>(x);
  print(font, align, id, 0);
}

const GameArray<u32, 65> zr7font{"zr7font", font_refs<65>(0)};
const GameArray<u32, 59> zr15font{"zr15font", font_refs<59>(1)};
const GameArray<u32, 59> tamsy_small_font{"tamsy_small_font", font_refs<59>(2)};
// Ties each table's length to the last code of its font's content; a font that gains letters needs
// its array size, its font_refs argument and this check changed together.
static_assert(content::kFonts[0].last_code - kTextFirstCode + 1 == 65);
static_assert(content::kFonts[1].last_code - kTextFirstCode + 1 == 59);
static_assert(content::kFonts[2].last_code - kTextFirstCode + 1 == 59);
const GameArray<u32, 4> pf_ram{"pf_ram"};

// Measures the codes as they stand: a "%d" is not replaced by its number first.
u32 text_width(u32 font, u32 text) { return measure(font_of(font), text, kMaxText); }

void lm_setup() {
  RegisterFile saved = regs_save();
  Font f = font_of(saved.a[1]);
  u32 text = saved.a[8], len = length(text);
  // A "%d" in the string prints pf_ram, as the formatting printer does (one row here).
  bool formatted = false;
  // A single '%' anywhere sends the whole string through format, so a literal percent sign is best
  // written "%%".
  for (u32 i = 0; i < len && !formatted; ++i) formatted = rd8(text + i) == '%';
  if (formatted) {
    len = format();
    text = pf_buffer.addr();
  }
  lay_out_row(f, text, len, saved.a[3], static_cast<i16>(saved.a[9]),
              static_cast<i16>(saved.a[9] >> 16), static_cast<u16>(saved.a[4]),
              static_cast<i32>(saved.a[6]));
  regs_load(saved);
}

// An id given as rA4 is read when the routine runs and passed by value, before print loads rA4
// itself.
#define VZ_PRINTER(name, font, align, id, yvel) \
  VZ_ROUTINE(name) {                            \
    VZ_BEGIN(name);                             \
    print(font.addr(), align, id, yvel);        \
    VZ_RETS;                                    \
  }

VZ_PRINTER(p15_centered, zr15font, kAlignCentre, kTextId, 0)
VZ_PRINTER(p15_centered_oid, zr15font, kAlignCentre, rA4, 0)
VZ_PRINTER(p15_left_oid, zr15font, kAlignLeft, rA4, 0)
VZ_PRINTER(p15_right_oid, zr15font, kAlignRight, rA4, 0)
VZ_PRINTER(p7_centered, zr7font, kAlignCentre, kTextId, 0)
VZ_PRINTER(p7_centered_vel, zr7font, kAlignCentre, kTextId, kTextDrift)
VZ_PRINTER(p7_left, zr7font, kAlignLeft, kTextId, 0)
VZ_PRINTER(p7_left_oid, zr7font, kAlignLeft, rA4, 0)
VZ_PRINTER(p7_right_oid, zr7font, kAlignRight, rA4, 0)
VZ_PRINTER(pds_centered, tamsy_small_font, kAlignCentre, kTextId, 0)
VZ_PRINTER(pds_right, tamsy_small_font, kAlignLeft, kTextId, 0)
VZ_PRINTER(pds_left, tamsy_small_font, kAlignLeft, kTextId, 0)
VZ_PRINTER(pds_left_vel, tamsy_small_font, kAlignLeft, kTextId, kTextDrift)

VZ_ROUTINE(printf_text) {
  VZ_BEGIN(printf_text);
  {
    RegisterFile saved = regs_save();
    Font f = font_of(rA1);
    u32 len = format();
    u32 step = f.style ? f.style->line_step : 10;
    i32 x = static_cast<i16>(rA9), y = static_cast<i16>(rA9 >> 16);
    u32 start = 0;
    // Runs one step past the text so that the last line, which has no '\n', is laid out too.
    // "AB\nC" gives codes 0-1 at y, then code 3 at y + step; an empty line draws nothing but still
    // moves y down.
    for (u32 i = 0; i <= len; ++i) {
      if (i < len && pf_buffer.get(i) != '\n') continue;
      lay_out_row(f, pf_buffer.addr() + start, i - start, saved.a[3], x, y,
                  static_cast<u16>(saved.a[4]), static_cast<i32>(saved.a[6]));
      y += static_cast<i32>(step);
      start = i + 1;
    }
    regs_load(saved);
  }
  VZ_RETS;
}

}  // namespace vz
