/*
 * Keeps two stores of text for the player, notices in the order added and the latest failure for
 * each file, both emptied by the call that hands them out.
 */
#include "host/settings/notices.h"

#include <map>
#include <string>
#include <utility>

namespace vz::settings {

namespace {
std::string g_notices;
std::map<std::string, std::string> g_save_failures;  // by file
}  // namespace

void add_file_notice(const std::string& sentence) {
  if (!g_notices.empty()) g_notices += "\n\n";
  g_notices += sentence;
}

std::string take_file_notices() { return std::exchange(g_notices, {}); }

void note_save(const char* file, const std::string& failure) {
  if (failure.empty())
    g_save_failures.erase(file);
  else
    g_save_failures[file] = failure;
}

std::string take_save_failures() {
  std::string said;
  // Swapping in an empty map forgets the failures; the sentences come in file name order.
  for (const auto& [file, failure] : std::exchange(g_save_failures, {})) {
    if (!said.empty()) said += "\n\n";
    said += failure;
  }
  return said;
}

}  // namespace vz::settings
