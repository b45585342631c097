// The library's scratch buffer and the rule that keeps it still under its holder.
#include "dov/dov.h"
#include "dov/emulate/emu.h"

uint8_t* DOV_ScratchUse::hold(size_t bytes) {
  if (held_) DOV_fatalError("Scratch holder taken twice!\n");
  if (bytes > 0x7FFFFFFF) DOV_scratchTooSmall_();
  if (DOV_state.bufHolders > 0) {
    // Someone further out holds the buffer: never grow or share it under them.
    data_ = static_cast<uint8_t*>(DOV_malloc(bytes ? bytes : 1));
    if (!data_) DOV_scratchTooSmall_();
    own_ = held_ = true;
    return data_;
  }
  if (!__DOV_buf || bytes > static_cast<size_t>(__DOV_bufSize)) {
    // One row of a wide context (or a stretch's step table with its row) can pass the default
    // size; the buffer grows to fit instead of being overrun.
    const size_t size = bytes > static_cast<size_t>(__DOV_bufSize) ? bytes : __DOV_bufSize;
    auto* p = static_cast<uint8_t*>(DOV_malloc(size ? size : 1));
    if (!p) DOV_scratchTooSmall_();
    DOV_free(__DOV_buf);
    __DOV_buf = p;
    __DOV_bufSize = static_cast<int32_t>(size);
  }
  data_ = __DOV_buf;
  held_ = true;
  ++DOV_state.bufHolders;
  return data_;
}

DOV_ScratchUse::~DOV_ScratchUse() {
  if (!held_) return;
  if (own_)
    DOV_free(data_);
  else
    --DOV_state.bufHolders;
}
