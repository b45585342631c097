// The library's scratch buffer, grown on demand.
#include "dov/dov.h"
#include "dov/emulate/emu.h"

uint8_t* DOV_scratch_(size_t bytes) {
  if (__DOV_buf && bytes <= static_cast<size_t>(__DOV_bufSize)) return __DOV_buf;
  // One row of a wide context (or a stretch's step table with its row) can pass the default
  // size; the buffer grows to fit instead of being overrun.
  size_t size = bytes > static_cast<size_t>(__DOV_bufSize) ? bytes : __DOV_bufSize;
  if (size > 0x7FFFFFFF) DOV_scratchTooSmall_();
  auto* p = static_cast<uint8_t*>(DOV_malloc(size));
  if (!p) DOV_scratchTooSmall_();
  DOV_free(__DOV_buf);
  __DOV_buf = p;
  __DOV_bufSize = static_cast<int32_t>(size);
  return p;
}
