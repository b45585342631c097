// Shared by the graphics library's file-parser fuzz targets: the library started fresh with its
// file hooks reading the fuzz input as whatever file is opened, and writing to nowhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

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

// The fuzz input read as a stream of values; past its end every value is 0.
class ByteReader {
 public:
  ByteReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool more() const { return i_ < n_; }
  uint8_t u8() { return i_ < n_ ? p_[i_++] : 0; }
  int32_t i32() {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(u8()) << (8 * k);
    return static_cast<int32_t>(v);
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t i_ = 0;
};

// A fatal error of the library, as the drawing targets catch it: the message box's text.
struct Fatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline std::string& boxText() {
  static std::string text;
  return text;
}
inline void captureBox(const char* text, const char*) { boxText() = text; }
inline void throwFatal(int) { throw Fatal(boxText()); }

// The library's message boxes and fatal stops caught as Fatal instead of ending the run.
inline void catchFatalErrors() {
  DOV_state.seams.messageBox = captureBox;
  DOV_state.seams.terminate = throwFatal;
}

}  // namespace vz::fuzz
