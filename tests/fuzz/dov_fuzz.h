// Shared by the graphics library's file-parser fuzz targets: the library started fresh with its
// file hooks reading the fuzz input as whatever file is opened, and writing to nowhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dov/dov.h"

namespace vz::fuzz {

struct DovInput {
  static inline const uint8_t* bytes = nullptr;
  static inline size_t size = 0;
};

inline FILE* openInput(const char*, const char* mode) {
  if (std::strchr(mode, 'w')) return std::fopen("/dev/null", "wb");
  if (DovInput::size == 0) return nullptr;
  return fmemopen(const_cast<uint8_t*>(DovInput::bytes), DovInput::size, "rb");
}

// A fresh library whose every file is the input, with the memory drivers registered; fatal
// errors end the run as crashes would.
inline void startLibrary(const uint8_t* bytes, size_t size) {
  DovInput::bytes = bytes;
  DovInput::size = size;
  DOV_resetState();
  DOV_initCommon_("");
  DOV_registerAllMemDrivers();
  fileio_t io = DOV_state.fileio;
  io.fopen = openInput;
  DOV_setFileIO(&io);
}

inline void stopLibrary() { DOV_resetState(); }

}  // namespace vz::fuzz
