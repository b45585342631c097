/*
 * Turns game paths into data set paths, packs fixed-size text fields and puts finished byte
 * buffers on disk.
 */
#include "tools/datagen/bytes.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace vz::tools::datagen {

std::string data_path(std::string_view game_path) {
  std::string p(game_path);
  std::replace(p.begin(), p.end(), '\\', '/');
  std::transform(p.begin(), p.end(), p.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return p;
}

void ByteWriter::text(std::string_view s, size_t size) {
  if (size == 0) return;
  // With size 8, a 3-character text is followed by 5 NULs, and a 10-character one keeps 7
  // characters and one NUL.
  const size_t n = s.size() < size ? s.size() : size - 1;
  bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<ptrdiff_t>(n));
  zeros(size - n);
}

void write_file(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test after it also catches errors from the last bytes.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vz::tools::datagen
