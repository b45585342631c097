// Memory that the checker can close, shared by the display stand-ins: page-aligned blocks,
// closed to the process (no access) while nobody holds them open, and fenced blocks, plain
// memory with a closed page behind their end. A touch of a closed block or of a fence is caught,
// recorded and then allowed (it lands in the block or the fence page, never in other memory),
// so that the program goes on and the report names the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vz::platform::guard {

class Memory {
 public:
  // A zeroed block of at least `bytes` bytes, reported as surface `id`; null when there is no
  // memory (or no free slot in the checker's table).
  static std::unique_ptr<Memory> make(std::size_t bytes, int id);
  // A block that stays open, with a fence page after it while checking: an access past its
  // end is reported as "<name>: access past the limit at byte <offset>". `name` must outlive
  // the block. Null as for make.
  static std::unique_ptr<Memory> make_fenced(std::size_t bytes, const char* name);
  ~Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  int id() const { return id_; }
  // Opens the block to the process (nested); the last close shuts it again while checking.
  void open();
  void close();
  // A fenced block closed as a whole while checking, until unshut: a touch is reported as
  // "<name>: <why> at byte <offset>" (`why` must outlive the block) and let through, the block
  // then staying open.
  void shut(const char* why);
  void unshut();

 private:
  Memory(std::uint8_t* data, std::size_t size, std::size_t mapped, int id, int slot);
  std::uint8_t* data_;
  std::size_t size_;
  std::size_t mapped_;
  int id_;
  int slot_;
  int fence_slot_ = -1;
};

// RAII opening for the stand-in's own reads and writes.
class Open {
 public:
  explicit Open(Memory& m) : m_(m) { m_.open(); }
  ~Open() { m_.close(); }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;

 private:
  Memory& m_;
};

void set_checking(bool on);
bool checking();
std::uint64_t violations();
std::string violation_report();
// Forgets the record and closes every fence that a caught access opened.
void clear_violations();

}  // namespace vz::platform::guard
