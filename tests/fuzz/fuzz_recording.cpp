// The recording reader (--pads=FILE, vzreplay FILE): whatever the file holds, a recording it
// accepts is written back by the formatter as a file it reads to the same recording.
#include <string>

#include "app/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  vz::app::Recording r;
  std::string error;
  if (!vz::app::parse_recording(text, r, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  vz::app::Recording back;
  if (!vz::app::parse_recording(vz::app::format_recording(r), back, error) || !(back == r))
    __builtin_trap();
  return 0;
}
