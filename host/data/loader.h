// Whole-file loading of the data files by file id (see file_table.h), from the data directory:
// $VZ_DATA when set, else "data" beside the executable. Paths are matched as the game wrote
// them, backslashes and any case.
//
// A data file that is missing stops the program with the box "File Find Error - <path>!", one
// that cannot be read whole with "File Read Error - <path>!" (both through the fatal-stop
// hook): loaders never go on with stale bytes.
#pragma once

#include <string>

#include "host/machine/types.h"

namespace vz::data {

// The data directory in use; set_data_directory overrides the environment (an empty string
// goes back to it).
std::string data_directory();
void set_data_directory(const std::string& dir);
// For messages about data that cannot be found: which directory was searched (and whether it is
// a directory at all) and how to choose another.
std::string data_directory_hint();

// The missing-file report: the box and the end of the program.
[[noreturn]] void FFError(const std::string& name);

// The size of file `id` in bytes.
u32 GetFileLength(int id);
// Reads file `id` whole into game memory at `buffer`: 1. The buffer must hold GetFileLength(id)
// bytes; with `capacity` given, a file larger than that is refused as unreadable.
u32 LoadFile(int id, u32 buffer);
u32 LoadFile(int id, u32 buffer, u32 capacity);
// The same as LoadFile (reads are synchronous); no result.
void LoadFileAsync(int id, u32 buffer);

}  // namespace vz::data
