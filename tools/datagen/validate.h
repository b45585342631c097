// The data set's validator: checks the files in a data directory against the manifest
// (content/manifest.h) and the budgets the host works in: every file the program reads is
// there and well formed, every frame header names an image of the right bank, codec and size
// that decodes cleanly, frames fit their texture regions and the staging buffer, and each
// screen's texture pages, palette rows and heap use fit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vz::tools::datagen {

// One line per problem; empty when the set is sound. Without `decode` the frames' images are
// located and typed but not decoded (the slow part, under a sanitizer).
std::vector<std::string> validate_data_set(const std::filesystem::path& dir, bool decode = true);

}  // namespace vz::tools::datagen
