// What reading the settings and streak files found that the player should be told (a damaged
// file, one that cannot be read, a map left without a key), in sentences for the program's box:
// standard error has each as a line already, and a player started from a desktop never sees it.
#pragma once

#include <string>

namespace vz::settings {

void add_file_notice(const std::string& sentence);
// Every notice added since the last call, a blank line between two; empty when there is none.
std::string take_file_notices();

}  // namespace vz::settings
