// The winning-streak file "vzquenw.hst", beside the settings file: the table's 137-byte stored
// form exactly (fifteen rows of nine bytes, then the checksum, little-endian). The game keeps the
// table in game memory and never sees the file; the host reads it at start-up and writes it
// again whenever the table has changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/streak_content.h"
#include "host/settings/streak_check.h"

namespace vz::settings {

inline constexpr const char* kStreakFile = "vzquenw.hst";

enum class StreakRead { kRead, kMissing, kDamaged, kUnreadable };

// The table from the file. A missing or damaged file gives the factory table (a damaged one with
// one line on stderr), and the caller writes it back: a damaged one is first kept beside it as
// "vzquenw.hst.damaged" (a link is kept so, its target untouched) and the line says where; one
// that cannot be moved is treated as unreadable. One that cannot be read at all (no
// permission, a read error, a pipe or folder in its place) gives the factory table too, with a
// line on stderr, and must be left as it is: the caller neither writes it back nor saves later.
// Each such line also leaves its notice for take_file_notices (notices.h).
StreakRead ReadStreakFile(content::streaks::Table& table);
// Replaces the file with `table`. A failure says so in one line on stderr and answers false;
// the old file stays as it was.
bool WriteStreakFile(const content::streaks::Table& table);

namespace detail {
// Called after the new contents are on disk and before they replace the old file (tests
// simulate a crash there).
extern void (*before_streak_replace)();
}  // namespace detail

}  // namespace vz::settings
