// Mapping of the game's DOS-style paths ("ART\\BGND\\Arena01.DAT") onto the Linux file system.
// Separators may be '\\' or '/', and every component is matched without regard to case, since
// the game names its files in any mix of cases. This is the one place that knows about it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vz::fs {

// Splits a DOS or Unix style relative path into its components; "." and empty components are
// dropped. Returns nothing for a path that tries to leave its root ("..") or is absolute
// (leading separator or drive letter), since data paths always stay inside the data directory.
std::optional<std::string> normalise(std::string_view path);

// Finds `path` below `root`, matching each component case-insensitively (an exact match wins).
// Returns the real path of an existing file or directory, or nothing.
std::optional<std::string> resolve(const std::string& root, std::string_view path);

// Like resolve, but for a file that may not exist yet: the directories must exist (matched
// case-insensitively); the last component is kept as given when no file of that name exists.
std::optional<std::string> resolve_for_writing(const std::string& root, std::string_view path);

// The folder a DOS drive letter "c:" stands for: the emulated machine's drive, set by the display
// profile that has one (empty: none, and "c:" paths name nothing).
void set_drive_root(const std::string& dir);
const std::string& drive_root();
// A "c:" path ("c:\VBEAF.DRV", "C:/dir/x") mapped below the drive root, as resolve (or, for
// writing, resolve_for_writing) maps it; nothing without a drive root, for another drive letter,
// or for a path that would leave the root (a ".." component, or a link that points outside).
std::optional<std::string> resolve_drive_path(std::string_view path, bool writing);

}  // namespace vz::fs
