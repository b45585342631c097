// The data generator's art files, made once a test program: drawing and encoding a file is most of
// a short test's time, and every test that asks for one gets the same bytes.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "tools/datagen/art_set.h"

namespace vz::test {

inline const std::vector<uint8_t>& generated_art(int id) {
  static std::map<int, std::vector<uint8_t>> made;
  auto it = made.find(id);
  if (it == made.end()) it = made.emplace(id, tools::datagen::make_art_file(id)).first;
  return it->second;
}

}  // namespace vz::test
