// The drawing interface: the input (see drawing_ops.h) makes two memory contexts of any depth
// and format, each on a buffer with guard bytes around it and in every row's padding, then runs
// a sequence of public calls on them: viewports, origins, clips, colour-map modes, pens, every
// primitive, text in both font kinds, scans, blits, stretches and keyed copies between the two,
// with coordinates up to the int limits. After every call both buffers' guards must be intact.
// The one fatal error allowed is the scratch buffer refusing a scan list too large for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/dov/fonts.h"
#include "tests/dov/guarded.h"
#include "tests/fuzz/dov_fuzz.h"
#include "tests/fuzz/drawing_ops.h"
#include "tools/datagen/font_file.h"

namespace {

using dovtest::Guarded;
namespace ops = vz::fuzz::drawing;

using vz::fuzz::Fatal;

// The two test fonts, served from memory to the font loader.
const std::vector<uint8_t>& fontBytes(bool vector) {
  // Each font is encoded once, on the first call, and kept for the whole process, because the
  // streams openFont hands out read straight from these vectors.
  static const std::vector<uint8_t> prop = vz::tools::datagen::encode_font(dovtest::propFont());
  static const std::vector<uint8_t> vec = vz::tools::datagen::encode_font(dovtest::vecFont());
  return vector ? vec : prop;
}
// Only a name containing "vec" selects the vector font; any other name opened for reading gets the
// proportional one.
FILE* openFont(const char* name, const char* mode) {
  if (std::strchr(mode, 'w')) return std::fopen("/dev/null", "wb");
  const auto& b = fontBytes(std::strstr(name, "vec") != nullptr);
  return fmemopen(const_cast<uint8_t*>(b.data()), b.size(), "rb");
}

// Past the end of the input both the tag and the value read as 0, so a truncated coordinate
// becomes 0.
class Reader : public vz::fuzz::ByteReader {
 public:
  using ByteReader::ByteReader;
  int coord() {
    switch (u8() % 3) {
      // The signed cast makes the byte cover -128 to 127: 0xFB gives -5.
      case ops::kSmall: return static_cast<int8_t>(u8());
      case ops::kRaw: return i32();
      default: return ops::kEdges[u8() % std::size(ops::kEdges)];
    }
  }
};

// Takes exactly three bytes: format, width, height. The buffer and its guards belong to the
// returned Guarded.
std::unique_ptr<Guarded> makeContext(Reader& in) {
  // A pf of -1 means that no pixel format is passed; the other entries index __DOV_pixelFormats.
  static const struct {
    int bits, pf;
  } formats[ops::kFormats] = {{1, -1},
                              {4, -1},
                              {8, -1},
                              {15, DOV_pf555},
                              {16, DOV_pf565},
                              {24, DOV_pfRGB24},
                              {24, DOV_pfBGR24},
                              {32, DOV_pfARGB32},
                              {32, DOV_pfABGR32},
                              {32, DOV_pfRGBA32},
                              {32, DOV_pfBGRA32}};
  const auto& f = formats[in.u8() % ops::kFormats];
  // The remainder plus one keeps both sides within 1 to 80: a byte of 200 gives 41, and 0 gives 1.
  const int w = in.u8() % 80 + 1, h = in.u8() % 80 + 1;
  auto g = std::make_unique<Guarded>(w, h, f.bits, f.pf < 0 ? nullptr : &__DOV_pixelFormats[f.pf]);
  // Every format in the table is expected to yield a context, so a missing one counts as a
  // failure, not as an input to skip.
  if (!g->dc()) std::abort();
  return g;
}

// Runs the commands with A current first. A fatal library error leaves this function as a Fatal
// exception, which the caller sorts out.
void run(Reader& in, Guarded& a, Guarded& b, font_t* fonts[2]) {
  Guarded* ctx[2] = {&a, &b};
  int current = 0;
  DOV_makeCurrentDC(a.dc());
  uint8_t image[64];
  // At most 64 commands run per input. The end of input is tested only between commands, so a
  // command cut short still runs, with zeros for its missing operands.
  for (int n = 0; n < 64 && in.more(); ++n) {
    const int op = in.u8() % ops::kCount;
    switch (op) {
      case ops::kViewport: {
        // Operands are read into locals first because declarators are evaluated in order while
        // function arguments need not be; a given input thus means the same calls under any
        // compiler.
        const int l = in.coord(), t = in.coord(), r = in.coord(), btm = in.coord();
        DOV_setViewport(l, t, r, btm);
        break;
      }
      case ops::kRelViewport: {
        const int l = in.coord(), t = in.coord(), r = in.coord(), btm = in.coord();
        DOV_setRelViewport(l, t, r, btm);
        break;
      }
      case ops::kOrigin: {
        const int x = in.coord(), y = in.coord();
        DOV_setViewportOrg(x, y);
        break;
      }
      case ops::kClipRect: {
        const int l = in.coord(), t = in.coord(), r = in.coord(), btm = in.coord();
        DOV_setClipRect(l, t, r, btm);
        break;
      }
      case ops::kClipMode: DOV_setClipMode(in.u8() & 1); break;
      case ops::kColorMapMode: DOV_setColorMapMode(in.u8() % 3); break;
      case ops::kPen: {
        const int h = in.u8() % 9 + 1, w = in.u8() % 9 + 1;
        DOV_setPenSize(h, w);
        DOV_setPenStyle(in.u8() % 4);
        pattern_t pat;
        for (auto& p : pat.p) p = in.u8();
        DOV_setPenBitmapPattern(&pat);
        break;
      }
      case ops::kWriteMode: DOV_setWriteMode(in.u8() % 4); break;
      case ops::kLineStyle: {
        DOV_setLineStyle(in.u8() & 1);
        const int lo = in.u8(), hi = in.u8();
        // The low byte comes first: 0x34 then 0x12 gives the stipple 0x1234.
        DOV_setLineStipple(static_cast<uint32_t>(lo | hi << 8));
        break;
      }
      case ops::kLine: {
        const int x1 = in.coord(), y1 = in.coord(), x2 = in.coord(), y2 = in.coord();
        DOV_lineCoord(x1, y1, x2, y2);
        break;
      }
      case ops::kLineFX: {
        // These are taken raw, with no tag byte, so any 32-bit pattern reaches the call.
        const fix32_t x1 = in.i32(), y1 = in.i32(), x2 = in.i32(), y2 = in.i32();
        DOV_lineCoordFX(x1, y1, x2, y2);
        break;
      }
      case ops::kLineTo: {
        // Both coordinates are consumed whatever the kind, so changing the kind byte does not
        // shift the commands after it.
        const int kind = in.u8() % 3, x = in.coord(), y = in.coord();
        if (kind == 0) DOV_moveToCoord(x, y);
        if (kind == 1) DOV_lineToCoord(x, y);
        if (kind == 2) DOV_lineRelCoord(x, y);
        break;
      }
      case ops::kRect:
      case ops::kFillRect: {
        const int l = in.coord(), t = in.coord(), r = in.coord(), btm = in.coord();
        if (op == ops::kRect)
          DOV_rectCoord(l, t, r, btm);
        else
          DOV_fillRectCoord(l, t, r, btm);
        break;
      }
      case ops::kPixel: {
        const int x = in.coord(), y = in.coord();
        DOV_pixelCoord(x, y);
        // The read swaps the coordinates, so unless x equals y it probes a different point from
        // the one just drawn.
        DOV_getPixelCoord(y, x);
        break;
      }
      case ops::kScanLine: {
        const int y = in.coord(), x1 = in.coord(), x2 = in.coord();
        DOV_scanLine(y, x1, x2);
        break;
      }
      case ops::kScans: {
        const int kind = in.u8() % 4, x = in.coord(), y = in.coord();
        const color_t c = in.u8();
        if (kind == 0) DOV_scanRightForColor(x, y, c);
        if (kind == 1) DOV_scanLeftForColor(x, y, c);
        if (kind == 2) DOV_scanRightWhileColor(x, y, c);
        if (kind == 3) DOV_scanLeftWhileColor(x, y, c);
        break;
      }
      case ops::kEllipse: {
        // Within 2^20 pixels, as in fuzz_shapes: the ellipse walks take time in proportion to
        // the radii, clipped or not.
        const int kind = in.u8() % 4;
        // The remainder keeps its sign, so results stay within ±1048575: 2147483647 becomes
        // 1048575, and -40000 is unchanged.
        const auto near = [&in] { return in.coord() % (1 << 20); };
        // A braced list is evaluated left to right, so the four reads keep their input order.
        const rect_t r{near(), near(), near(), near()};
        const int s = in.i32(), e = in.i32();
        if (kind == 0) DOV_ellipse(&r);
        if (kind == 1) DOV_fillEllipse(&r);
        if (kind == 2) DOV_ellipseArc(&r, s, e);
        if (kind == 3) DOV_fillEllipseArc(&r, s, e);
        break;
      }
      case ops::kText: {
        const int which = in.u8();
        const int just = in.u8();
        const int x = in.coord(), y = in.coord();
        char text[17] = {};
        const int length = in.u8() % 16;
        // Setting the low bit keeps each byte nonzero, so the string cannot end early; with at
        // most 15 bytes written, the zeroed array always leaves a terminator.
        for (int i = 0; i < length; ++i) text[i] = static_cast<char>(in.u8() | 1);
        // In which, bit 0 picks the font, bits 1 and 2 the direction, and bit 3 drawing from the
        // current position instead of at a given point.
        DOV_useFont(fonts[which & 1]);
        DOV_setTextDirection((which >> 1) % 4);
        DOV_setTextJustify(just % 3, (just >> 2) % 4);
        if (which & 8) {
          DOV_moveToCoord(x, y);
          DOV_drawStr(text);
        } else {
          DOV_drawStrXY(x, y, text);
        }
        break;
      }
      case ops::kTextSize: {
        const int a1 = in.i32(), a2 = in.i32(), a3 = in.i32(), a4 = in.i32();
        DOV_setTextSize(a1, a2, a3, a4);
        break;
      }
      case ops::kBlit:
      case ops::kStretch:
      case ops::kKeyed: {
        // Bit 0 picks the destination and bit 1 the source, so 0 or 3 copies a context onto
        // itself. The bits above choose the blit's operation or the keyed side: 6 is A from B with
        // operation 1.
        const int sel = in.u8();
        Guarded& dst = *ctx[sel & 1];
        Guarded& src = *ctx[(sel >> 1) & 1];
        const int l = in.coord(), t = in.coord(), r = in.coord(), btm = in.coord();
        const int x = in.coord(), y = in.coord();
        if (op == ops::kBlit) {
          DOV_bitBltCoord(dst.dc(), src.dc(), l, t, r, btm, x, y, (sel >> 2) % 4);
        } else if (op == ops::kStretch) {
          const int x2 = in.coord(), y2 = in.coord();
          DOV_stretchBltCoord(dst.dc(), src.dc(), l, t, r, btm, x, y, x2, y2);
        } else {
          const color_t key = in.u8();
          DOV_transBltCoord(dst.dc(), src.dc(), l, t, r, btm, x, y, key, (sel >> 2) & 1);
        }
        break;
      }
      case ops::kMonoImage: {
        const int which = in.u8() & 1;
        const int x = in.coord(), y = in.coord();
        const int bw = in.u8() % 8 + 1, h = in.u8() % 8 + 1;
        // Both factors are at most 8, so the product never exceeds the 64 bytes of image.
        for (int i = 0; i < bw * h; ++i) image[i] = in.u8();
        DOV_putMonoImage(ctx[which]->dc(), x, y, bw, h, image);
        break;
      }
      case ops::kClear: {
        const int kind = in.u8() & 1;
        DOV_setBackColor(in.u8());
        if (kind)
          DOV_clearViewport();
        else
          DOV_clearDevice();
        break;
      }
      case ops::kSwitch:
        // Only the current context changes here; the copies and mono images name theirs
        // explicitly.
        current ^= 1;
        DOV_makeCurrentDC(ctx[current]->dc());
        break;
      // Since op is below kCount, only kColor reaches the default.
      default: DOV_setColor(in.u8()); break;
    }
    // Both buffers are checked whichever one the command aimed at, so a stray write is caught at
    // the command that made it.
    if (!a.intact() || !b.intact()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // The size of 0 keeps the fuzz bytes from being served as a file; here they are commands, and
  // openFont replaces the file hook below.
  vz::fuzz::startLibrary(bytes, 0);
  vz::fuzz::catchFatalErrors();
  fileio_t io = DOV_state.fileio;
  io.fopen = openFont;
  DOV_setFileIO(&io);
  // Loading happens outside the try block, so a fatal error here ends the run.
  font_t* fonts[2] = {DOV_loadFont("prop.fnt"), DOV_loadFont("vec.fnt")};
  if (!fonts[0] || !fonts[1]) std::abort();
  Reader in(bytes, size);
  bool finished = true;
  {
    // A is built before B, so the first six input bytes describe the contexts and the rest are
    // commands. The enclosing block destroys both before the fonts and the library go.
    std::unique_ptr<Guarded> a = makeContext(in);
    std::unique_ptr<Guarded> b = makeContext(in);
    try {
      run(in, *a, *b, fonts);
    } catch (const Fatal& e) {
      // Any other fatal message is a finding and aborts.
      if (std::string(e.what()).find("Scratch buffer too small") == std::string::npos) std::abort();
      finished = false;  // the library has shut down
    }
    // Neither context is left current when the two are destroyed at the end of this block.
    if (finished) DOV_makeCurrentDC(nullptr);
    if (!finished) {
      // The contexts went with the library: only their buffers remain to check.
      a->forget();
      b->forget();
    }
    // A command that threw skipped the check inside run, so the guards are checked once more here.
    if (!a->intact() || !b->intact()) std::abort();
  }
  // Fonts belong to the caller, and outlive a shut-down library.
  DOV_unloadFont(fonts[0]);
  DOV_unloadFont(fonts[1]);
  vz::fuzz::stopLibrary();
  return 0;
}
