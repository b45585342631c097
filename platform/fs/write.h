// Replacing a small file the program keeps (the settings, the winning streaks) so that a crash
// or a full disk never leaves it half written: the bytes go to a file of its own beside the one
// replaced, "<file>.new" or, when that name is taken (by anything: it is left as it is, never
// followed), "<file>.new.N" (N from 2), are synced to disk, and only then take the old file's
// place by a rename, and the folder is synced so the rename holds. The file keeps its
// permissions. A path that is a link has the file it names replaced, the link kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vz::fs {

// False with `error` saying what failed ("cannot write <file>.new: ..." or "cannot save
// <path>: ..."); the old file is then as it was, and nothing but the new file was removed.
// `before_replace`, when set, runs after the new bytes are on disk and before the rename (tests
// simulate a crash there).
bool replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                  std::string& error, void (*before_replace)() = nullptr);

// A program that ends at once on a signal (its handler calling _exit) asks here first, from the
// handler: while replace_file runs, `code` is kept and the save ends the process with it once the
// new file has taken the old one's place (or is removed), and this answers true. False when no
// save runs: the caller ends as it meant to. Safe in a signal handler.
bool end_after_save(int code);

// The file replace_file(path) replaces: the file a link names (its whole path), else `path`.
std::string replace_target(const std::string& path);
// The name replace_file gives its new file beside `target` on its `n`th try (1 to
// kMostTempNames).
inline constexpr int kMostTempNames = 99;
std::string temp_name(const std::string& target, int n);

// Opens `path` for writing from its start, as fopen "w" does, but only once no other process
// writes it: the file is locked (flock) while the stream is open and is cut to nothing only
// after that, so that a second copy of the program given the same output file never truncates
// the first one's. Null with `error` ("<path>: another program is writing it", or why it cannot
// be opened) otherwise. Files that cannot be locked (devices, pipes) are opened all the same.
std::FILE* open_output(const std::string& path, std::string& error);
// Empties an output open_output gave, to be written again from its start; false (errno set)
// when it cannot be emptied. One that is no file (a pipe, a device) just goes on.
bool start_over(std::FILE* f);

// A damaged file the program is about to replace by its defaults is first moved out of the way,
// so that nothing a user had is lost: `path` (the file, or the link itself when it is one: its
// target is not touched) is renamed "<path>.damaged" beside it, or "<path>.damaged.N" (N from 2)
// when that name is taken, never replacing anything. `kept` then names it; false with `error`
// saying why when it cannot be moved (the file is then as it was).
inline constexpr int kMostSetAside = 99;
bool set_aside(const std::string& path, std::string& kept, std::string& error);
// The name set_aside gives `path` on its `n`th try (1 to kMostSetAside).
std::string aside_name(const std::string& path, int n);
// The name set_aside(path) would keep `path` under now: the first of them that is free; empty
// when none is.
std::string free_aside_name(const std::string& path);

}  // namespace vz::fs
