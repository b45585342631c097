/*
 * Loads the winning-streak table at start-up and saves it again, with a usable table in hand
 * whatever state the file is in. ReadStreakFile takes the file's bytes only when streak_damage
 * finds nothing wrong, and otherwise fills in the factory table. Its answer tells the caller
 * whether the name may be written: after kUnreadable, WriteStreakFile must not be called, since it
 * makes no such check itself.
 */
#include "host/settings/streak_file.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/settings/notices.h"
#include "platform/fs/read.h"
#include "platform/fs/write.h"

namespace vz::settings {

namespace sc = content::streaks;

namespace detail {
void (*before_streak_replace)() = nullptr;
}  // namespace detail

namespace {
// Enough to tell "too long" from a file of another kind without reading all of it.
constexpr std::size_t kMaxStreakFileBytes = 64 * 1024;
}  // namespace

StreakRead ReadStreakFile(sc::Table& table) {
  std::vector<std::uint8_t> file;
  std::string error;
  bool missing = false;
  std::string damage;
  if (!fs::read_file(kStreakFile, kMaxStreakFileBytes, file, error, &missing)) {
    table = sc::factory_table();
    if (missing) return StreakRead::kMissing;
    // The file exists but could not be read. If it may not be replaced, reading ends here;
    // otherwise the read error becomes the damage text and the file is set aside like any damaged
    // one.
    if (!fs::may_replace_unread(kStreakFile, kMaxStreakFileBytes)) {
      std::fprintf(
          stderr,
          "streaks: %s; the default streaks are used and the file is left as it is, unsaved\n",
          error.c_str());
      add_file_notice("The winning streaks could not be read (" + error +
                      "): the default streaks are used, and " + kStreakFile +
                      " is left as it is, unsaved.");
      return StreakRead::kUnreadable;
    }
    damage = error;
  } else {
    damage = streak_damage(file.data(), file.size());
    if (damage.empty()) {
      // streak_damage has already required exactly kStoredBytes bytes, so this copy cannot run
      // past the end of the file's data.
      std::copy_n(file.begin(), sc::kStoredBytes, table.begin());
      return StreakRead::kRead;
    }
    damage = std::string(kStreakFile) + " " + damage;
  }
  table = sc::factory_table();
  // Kept beside the new file before the defaults are written over it.
  std::string kept;
  // This must succeed before kDamaged is returned, because the caller then writes the defaults
  // under the same name. On failure kUnreadable protects the only copy.
  if (!fs::set_aside(kStreakFile, kept, error)) {
    std::fprintf(stderr,
                 "streaks: %s; the default streaks are used and the file is left as it is, unsaved "
                 "(%s)\n",
                 damage.c_str(), error.c_str());
    add_file_notice("The winning streaks are damaged (" + damage + ") and cannot be kept aside (" +
                    error + "): the default streaks are used, and " + kStreakFile +
                    " is left as it is, unsaved.");
    return StreakRead::kUnreadable;
  }
  std::fprintf(stderr, "streaks: %s; the default streaks are used (the file is kept as %s)\n",
               damage.c_str(), kept.c_str());
  add_file_notice("The winning streaks are damaged (" + damage +
                  "): the default streaks are used, and the damaged file is kept as " + kept + ".");
  return StreakRead::kDamaged;
}

bool WriteStreakFile(const sc::Table& table) {
  std::string error;
  if (fs::replace_file(kStreakFile, table.data(), table.size(), error,
                       detail::before_streak_replace)) {
    // note_save is called after good saves too, with an empty text.
    note_save(kStreakFile, "");
    return true;
  }
  std::fprintf(stderr, "streaks: %s; the streaks are kept until the next change\n", error.c_str());
  note_save(kStreakFile, "The winning streaks could not be saved (" + error + ").");
  return false;
}

}  // namespace vz::settings
