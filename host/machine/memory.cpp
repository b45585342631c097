/*
 * Backs the game's 32-bit addresses with one host block and hands out regions of it by moving a
 * single top mark up and, on release, back down. boot() comes first, since it sizes the block, the
 * limits and the page notes that later calls use. Reads and writes both end in a bounds check, and
 * a failed one goes to bad_address().
 */
#include "host/machine/memory.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "host/machine/fatal.h"

namespace vz {

static_assert(std::endian::native == std::endian::little, "game memory is little-endian");

void bad_address(u32 addr, u32 len) {
  char cause[96];
  std::snprintf(cause, sizeof cause, "access to %u byte(s) at 0x%08X is outside backed memory", len,
                addr);
  report_lockup_code(kLockBadAddress, cause);
}

void GameMemory::boot(u32 size) {
  // Zeroed by the system, page by page as first touched: memory the game never reaches costs
  // nothing (a vector's zero fill would touch all of it at every start).
  bytes_.reset();
  bytes_.reset(static_cast<u8*>(std::calloc(size ? size : 1, 1)));
  if (!bytes_) throw std::bad_alloc();
  base_ = bytes_.get();
  size_ = open_size_ = size;
  top_ = kMemBase;
  tracking_ = false;
  written_.assign((size + kPageSize - 1) / kPageSize, 0);
}

void GameMemory::track_writes(bool on) {
  tracking_ = on;
  open_size_ = on ? 0 : size_;
  forget_written();
}

u8* GameMemory::noted_at(u32 addr, u32 len) {
  const u32 off = checked(addr, len);
  if (tracking_) {
    // The last page is inclusive: 2 bytes at offset 4095 mark pages 0 and 1. A zero length would
    // wrap len - 1, so it counts as one byte.
    const u32 last = (off + (len ? len - 1 : 0)) / kPageSize;
    for (u32 p = off / kPageSize; p <= last; ++p) written_[p] = 1;
  }
  return base_ + off;
}

void GameMemory::forget_written() { std::fill(written_.begin(), written_.end(), 0); }

u32 GameMemory::reserve(const char* what, u32 size, u32 align) {
  if (align == 0 || (align & (align - 1)) != 0) align = 4;
  // 64 bits keep the sum from wrapping past the limit test. From 0x00100005 with align 4, start is
  // 0x00100008.
  u64 start = (static_cast<u64>(top_) + align - 1) & ~static_cast<u64>(align - 1);
  if (start + size > end()) {
    fatal_stop(std::string("Out of game memory reserving ") + std::to_string(size) + " bytes for " +
               (what ? what : "?"));
  }
  top_ = static_cast<u32>(start + size);
  // release() leaves old bytes behind, so they are cleared here.
  clear(static_cast<u32>(start), size);
  return static_cast<u32>(start);
}

void GameMemory::release(u32 mark) {
  if (mark < kMemBase || mark > top_) return;
  top_ = mark;
}

std::string rd_string(u32 a, u32 max) {
  std::string s;
  for (u32 i = 0; i < max; ++i) {
    u8 c = rd8(a + i);
    if (!c) break;
    s += static_cast<char>(c);
  }
  return s;
}

void wr_string(u32 a, const std::string& s) {
  u8* p = mem.at(a, static_cast<u32>(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
}

}  // namespace vz
