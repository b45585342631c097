// Reading a whole file that comes from outside (a data file, a recording, a settings file): only
// a regular file is read, never more than a cap, and whatever stands in the way (a directory, a
// pipe, a device, a file too large, a read error) is a clear refusal, never a hang or an abort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vz::fs {

// Reads the regular file at `path`, of at most `max_bytes`, into `out`. False with `error`
// saying why ("<path>: not a regular file", "<path>: larger than N bytes", ...) otherwise; a
// path that does not exist says "<path>: no such file" and sets `missing` when given.
bool read_file(const std::string& path, std::size_t max_bytes, std::vector<std::uint8_t>& out,
               std::string& error, bool* missing = nullptr);

// Whether a file that read_file refused may be replaced: it is absent, or a regular file that was
// refused for its size (read and found damaged, in effect). Anything else (no permission, a read
// error, a pipe or a folder in its place) is left as it is.
bool may_replace_unread(const std::string& path, std::size_t max_bytes);

// Opens the regular file at `path` for reading as a stdio stream (binary; reads block as usual
// once it is open). Null, with errno set, for anything else: a FIFO or a device in the file's
// place (EINVAL), a directory (EISDIR), a path that cannot be opened.
std::FILE* open_regular(const std::string& path);

}  // namespace vz::fs
