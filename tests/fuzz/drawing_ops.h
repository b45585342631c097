// The input layout of the drawing-interface fuzz target, shared with its seed generator.
//
// Two contexts, A and B, each from three bytes: a depth and format choice, a width and a height
// (1 to 80 pixels). Then commands, each an opcode byte and its operands; a coordinate operand is
// a tag byte and its value (see Coord). A is current at the start.
#pragma once

#include <cstdint>
#include <vector>

namespace vz::fuzz::drawing {

// Depths and formats a context byte chooses from (the byte modulo the count).
inline constexpr int kFormats = 11;

enum Op : uint8_t {
  kViewport,      // 4 coords
  kRelViewport,   // 4 coords
  kOrigin,        // 2 coords
  kClipRect,      // 4 coords
  kClipMode,      // u8
  kColorMapMode,  // u8
  kPen,           // u8 height, u8 width, u8 style, 8 pattern bytes
  kWriteMode,     // u8
  kLineStyle,     // u8 style, u8 u8 stipple
  kLine,          // 4 coords
  kLineFX,        // 4 raw i32
  kLineTo,        // u8 kind, 2 coords
  kRect,          // 4 coords
  kFillRect,      // 4 coords
  kPixel,         // 2 coords
  kScanLine,      // 3 coords
  kScans,         // u8 kind, 2 coords, u8 colour
  kEllipse,       // u8 kind, 4 coords, 2 raw i32 angles
  kText,          // u8 font and direction, u8 justification, 2 coords, u8 length, the bytes
  kTextSize,      // 4 raw i32
  kBlit,          // u8 pair and op, 6 coords
  kStretch,       // u8 pair, 8 coords
  kKeyed,         // u8 pair and side, 6 coords, u8 key
  kMonoImage,     // u8 context, 2 coords, u8 byte width, u8 height
  kClear,         // u8 kind, u8 colour
  kSwitch,        // make the other context current
  kColor,         // u8
  kCount
};

// Coordinate tags: an int8, a raw i32, or one of the values that overflow naive arithmetic.
enum CoordTag : uint8_t { kSmall, kRaw, kEdge };
inline constexpr int32_t kEdges[] = {
    0,     -1,    1,      32767,      32768,           -32768,     -32769,     65535,
    65536, 40000, -40000, 2147483647, -2147483647 - 1, 2147483646, -2147483647};

// Writers for the seed generator.
struct Writer {
  std::vector<uint8_t> bytes;
  Writer& u8(int v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Writer& i32(int32_t v) {
    for (int k = 0; k < 4; ++k)
      bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  Writer& coord(int32_t v) {
    if (v >= -128 && v <= 127) return u8(kSmall).u8(v);
    return u8(kRaw).i32(v);
  }
  Writer& op(Op o) { return u8(o); }
};

}  // namespace vz::fuzz::drawing
