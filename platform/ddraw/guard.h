// Surface memory that the lock checker can close: page-aligned blocks, closed to the process
// (no access) while nobody holds them open. A touch of a closed block is caught, recorded and
// then allowed, so that the program goes on and the report names the surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vz::platform::ddraw::detail {

class Memory {
 public:
  // A zeroed block of at least `bytes` bytes, reported as surface `id`; null when there is no
  // memory (or no free slot in the checker's table).
  static std::unique_ptr<Memory> make(std::size_t bytes, int id);
  ~Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  int id() const { return id_; }
  // Opens the block to the process (nested); the last close shuts it again while checking.
  void open();
  void close();

 private:
  Memory(std::uint8_t* data, std::size_t size, std::size_t mapped, int id, int slot);
  std::uint8_t* data_;
  std::size_t size_;
  std::size_t mapped_;
  int id_;
  int slot_;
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
void clear_violations();

}  // namespace vz::platform::ddraw::detail
