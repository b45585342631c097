// What reading the settings and streak files found that the player should be told (a damaged
// file, one that cannot be read, a map left without a key), in sentences for the program's box:
// standard error has each as a line already, and a player started from a desktop never sees it.
#pragma once

#include <string>

namespace vz::settings {

void add_file_notice(const std::string& sentence);
// Every notice added since the last call, a blank line between two; empty when there is none.
std::string take_file_notices();

// The last save of `file` failed (`failure` says why, a sentence), or, with an empty `failure`,
// it succeeded: what a player must be told of a save is its last result, until it is said.
void note_save(const char* file, const std::string& failure);
// The sentences of the files whose last save failed, a blank line between two, and forgets them;
// empty when there is none.
std::string take_save_failures();

}  // namespace vz::settings
