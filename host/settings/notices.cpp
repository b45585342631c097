#include "host/settings/notices.h"

#include <string>
#include <utility>

namespace vz::settings {

namespace {
std::string g_notices;
}  // namespace

void add_file_notice(const std::string& sentence) {
  if (!g_notices.empty()) g_notices += "\n\n";
  g_notices += sentence;
}

std::string take_file_notices() { return std::exchange(g_notices, {}); }

}  // namespace vz::settings
