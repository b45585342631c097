// The winning-streak file "vzquenw.hst", beside the settings file: the table's 137-byte stored
// form exactly (fifteen rows of nine bytes, then the checksum, little-endian). The game keeps the
// table in game memory and never sees the file; the host reads it at start-up and writes it
// again whenever the table has changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "source/settings/streak_check.h"
#include "tools/datagen/streak_content.h"

namespace vz::settings {

inline constexpr const char* kStreakFile = "vzquenw.hst";

enum class StreakRead { kRead, kMissing, kDamaged };


// The table from the file. A missing file, or one that cannot be read or is damaged in any way,
// gives the factory table (a damaged one with one line on stderr); the caller writes it back.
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
