// The generated art of a fighter bank in game memory: the data generator's file, read with the
// host's layout reader and installed as that bank's slot base, as the host's loader leaves it.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/manifest.h"
#include "host/loaders/layouts.h"
#include "host/machine/host.h"
#include "host/machine/memory.h"
#include "tools/datagen/art_set.h"

namespace vz::test {

inline u32 load_generated_bank(int bank) {
  namespace mf = data::manifest;
  const std::vector<uint8_t> file = tools::datagen::make_art_file(mf::kDatTable[size_t(bank)]);
  loaders::ArtLayout l;
  if (const std::string e = loaders::read_art_layout(file, l); !e.empty())
    throw std::runtime_error(e);
  const u32 base = mem.reserve("generated fighter bank", l.image.size, 4);
  std::memcpy(mem.at(base, l.image.size), file.data() + l.image.offset, l.image.size);
  apIDBase.set(static_cast<u32>(bank), base);
  return base;
}

}  // namespace vz::test
