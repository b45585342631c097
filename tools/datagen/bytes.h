// Little-endian byte building for the data files the generator writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz::tools::datagen {

class ByteWriter {
 public:
  void u8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
  void u16(uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v);
    u16(v >> 16);
  }
  void raw(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  // The text, then NULs up to `size` bytes (the text is cut to leave at least one NUL).
  void text(std::string_view s, size_t size);
  void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  void pad_to(size_t size) {
    if (bytes_.size() < size) zeros(size - bytes_.size());
  }
  void put16(size_t at, uint32_t v) {
    bytes_.at(at) = static_cast<uint8_t>(v);
    bytes_.at(at + 1) = static_cast<uint8_t>(v >> 8);
  }
  void put32(size_t at, uint32_t v) {
    put16(at, v);
    put16(at + 2, v >> 16);
  }

  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// A path of the file table ('\\' separated) as the data set writes it: '/' separated, lower case.
std::string data_path(std::string_view game_path);

// Writes the bytes to `path`, creating its directory; throws std::runtime_error on failure.
void write_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vz::tools::datagen
