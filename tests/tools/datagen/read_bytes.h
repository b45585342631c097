// Reading the generated files back in the tests: a whole file, little-endian words; the data set
// made once per test program (making it is the slowest step there is, most under the sanitizers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/read.h"
#include "tools/datagen/data_set.h"

namespace vz::test {

// One read of the whole file (a character at a time took most of a minute for the whole set in an
// unoptimised build); empty when it cannot be read.
inline std::vector<uint8_t> slurp(const std::filesystem::path& p) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!vz::fs::read_file(p.string(), size_t{1} << 30, bytes, error)) bytes.clear();
  return bytes;
}
inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
         uint32_t(b.at(at + 3)) << 24;
}
inline int16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return int16_t(b.at(at) | b.at(at + 1) << 8);
}

inline const std::vector<vz::tools::datagen::DataFile>& made_data_set() {
  static const std::vector<vz::tools::datagen::DataFile> files =
      vz::tools::datagen::make_data_set();
  return files;
}

}  // namespace vz::test
