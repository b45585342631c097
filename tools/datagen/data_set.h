// The data set the generator writes: one entry per file, each made by the module of its kind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/anim_content.h"

namespace vz::tools::datagen {

struct DataFile {
  std::string path;  // relative to the data directory, '/' separated, lower case
  std::vector<uint8_t> bytes;
};

// The accelerator driver file: the "accel" display profile's drive C: is the set's "pc" folder.
inline constexpr const char* kAccelDriverPath = "pc/vbeaf.drv";

// Every file of the data set, in a fixed order; throws std::runtime_error, naming what is wrong,
// when the content breaks a rule (`anims`: the animation tables checked, tests plant bad ones).
std::vector<DataFile> make_data_set(const content::anims::Tables& anims = {});

// What is wrong with the animation tables, naming fighter, table and slot; "" when sound.
std::string animation_problem(const content::anims::Tables& anims);

// Writes them as the whole of `dir`, replacing a set written before (stale files go with it);
// throws std::runtime_error when a file cannot be written or `dir` holds files of someone else's.
void write_data_set(const std::filesystem::path& dir, const content::anims::Tables& anims = {});

// Writes files already made as the whole of `dir`, under the same rules.
void write_data_files(const std::filesystem::path& dir, const std::vector<DataFile>& files);

}  // namespace vz::tools::datagen
