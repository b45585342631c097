// The five intro pictures shown at start-up: title cards of our own design.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/bmp_file.h"

namespace vz::tools::datagen {

struct IntroPicture {
  std::string path;  // relative to the data directory, e.g. "intro/qelt32"
  BmpImage image;    // 320x240, 8 bits per pixel
};

// In the order they are shown.
std::vector<IntroPicture> make_intro_pictures();

}  // namespace vz::tools::datagen
