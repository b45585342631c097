// Little-endian fields of the library's file formats, and whole reads through the library's
// file hooks. Internal to the library.
#pragma once

#include <cstdint>
#include <cstdio>

#include "dov/state.h"

// Reads exactly n bytes; false on a short read.
inline bool DOV_readAll_(FILE* f, void* p, size_t n) {
  return DOV_state.fileio.fread(p, 1, n, f) == n;
}
inline bool DOV_writeAll_(FILE* f, const void* p, size_t n) {
  return DOV_state.fileio.fwrite(p, 1, n, f) == n;
}

inline uint16_t DOV_le16_(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t DOV_le32_(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}
inline void DOV_putLE16_(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void DOV_putLE32_(uint8_t* p, uint32_t v) {
  DOV_putLE16_(p, v);
  DOV_putLE16_(p + 2, v >> 16);
}
