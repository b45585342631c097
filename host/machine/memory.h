// The emulated machine's memory: one flat little-endian byte space addressed by 32-bit
// addresses. Everything whose address the game stores or passes lives here: game variables and
// tables, the process and object pools, the host's heaps and the host cells the game reads.
//
// Addresses below kMemBase are never backed: 0 is null, and game code treats small values as
// numbers. Code addresses live in their own range at kCodeBase, which no memory backs either.
// Any access outside backed memory is a lock-up report, never a host crash.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "host/machine/types.h"

namespace vz {

constexpr u32 kMemBase = 0x00100000;
constexpr u32 kDefaultMemSize = 32u << 20;

[[noreturn]] void bad_address(u32 addr, u32 len);

class GameMemory {
 public:
  // Allocates `size` bytes at kMemBase, all zero, with nothing reserved.
  void boot(u32 size = kDefaultMemSize);
  bool booted() const { return size_ != 0; }
  u32 size() const { return size_; }
  u32 end() const { return kMemBase + size_; }

  bool valid(u32 addr, u32 len) const {
    u32 off = addr - kMemBase;
    return off < size_ && len <= size_ - off;
  }

  // Host pointer to `len` bytes at `addr` to write; a lock-up report when any of them is not
  // backed. Under write tracking the pages it covers are noted as written: the pointer is for
  // writing those bytes now, never kept past the frame.
  u8* at(u32 addr, u32 len) {
    const u32 off = addr - kMemBase;
    // Under tracking no write passes this test: noted_at() checks it and notes it.
    if (off >= open_size_ || len > open_size_ - off) [[unlikely]]
      return noted_at(addr, len);
    return base_ + off;
  }
  // The same to read only: nothing is noted.
  const u8* read_at(u32 addr, u32 len) const { return base_ + checked(addr, len); }

  // Reserves a zeroed region of `size` bytes aligned to `align` (a power of two) above every
  // earlier reservation. A request that does not fit is a fatal error naming `what`.
  u32 reserve(const char* what, u32 size, u32 align = 4);
  // The first free address; release(mark) gives back everything reserved since `mark`.
  u32 mark() const { return top_; }
  void release(u32 mark);

  // Fills [addr, addr+len) with zero.
  void clear(u32 addr, u32 len) { std::memset(at(addr, len), 0, len); }

  // Write tracking, for a caller that keeps copies of memory and restores them: while on, every
  // writable pointer handed out (and so every write, typed view and fill) notes the pages of
  // kPageSize bytes, counted from kMemBase, that it covers. Off, a write costs nothing more.
  // A boot turns it off: rebooted memory is no copy's.
  static constexpr u32 kPageSize = 4096;
  void track_writes(bool on);
  bool tracking_writes() const { return tracking_; }
  // By page, whether written since tracking began or since forget_written().
  const std::vector<u8>& written() const { return written_; }
  void forget_written();

 private:
  u32 checked(u32 addr, u32 len) const {
    const u32 off = addr - kMemBase;
    if (off >= size_ || len > size_ - off) bad_address(addr, len);
    return off;
  }
  u8* noted_at(u32 addr, u32 len);

  struct Free {
    void operator()(u8* p) const { std::free(p); }
  };
  std::unique_ptr<u8, Free> bytes_;
  u8* base_ = nullptr;
  u32 size_ = 0;
  u32 open_size_ = 0;  // size_, or 0 under tracking: every write takes noted_at()
  u32 top_ = kMemBase;
  bool tracking_ = false;
  std::vector<u8> written_;
};

inline GameMemory mem;

inline u8 rd8(u32 a) { return *mem.read_at(a, 1); }
inline u16 rd16(u32 a) {
  u16 v;
  std::memcpy(&v, mem.read_at(a, 2), 2);
  return v;
}
inline u32 rd32(u32 a) {
  u32 v;
  std::memcpy(&v, mem.read_at(a, 4), 4);
  return v;
}
inline i8 rd8s(u32 a) { return static_cast<i8>(rd8(a)); }
inline i16 rd16s(u32 a) { return static_cast<i16>(rd16(a)); }
inline i32 rd32s(u32 a) { return static_cast<i32>(rd32(a)); }
inline void wr8(u32 a, u32 v) { *mem.at(a, 1) = static_cast<u8>(v); }
inline void wr16(u32 a, u32 v) {
  u16 x = static_cast<u16>(v);
  std::memcpy(mem.at(a, 2), &x, 2);
}
inline void wr32(u32 a, u32 v) { std::memcpy(mem.at(a, 4), &v, 4); }

// Copies a NUL-terminated string out of game memory (at most `max` characters).
std::string rd_string(u32 a, u32 max = 256);
// Writes `s` with its terminating NUL.
void wr_string(u32 a, const std::string& s);

// Sign-extends the low 16 bits.
constexpr u32 sext16(u32 v) { return static_cast<u32>(static_cast<i32>(static_cast<i16>(v))); }

// A typed view of a record in game memory. `T` must be a packed struct of plain fields whose
// offsets match the game's layout; the view is valid until the memory is rebooted. A view of a
// const `T` only reads; any other is a writable pointer (see GameMemory::at).
template <typename T>
T& view(u32 addr) {
  static_assert(alignof(T) == 1, "record views must be packed");
  if constexpr (std::is_const_v<T>)
    return *reinterpret_cast<T*>(mem.read_at(addr, sizeof(T)));
  else
    return *reinterpret_cast<T*>(mem.at(addr, sizeof(T)));
}

}  // namespace vz
