// The files one run reads and writes must be files of their own: recording over the pads being
// played would cut them before they are read, the two outputs in one file would cut each other,
// and an output over the settings or the streaks would cut what the player keeps.
#pragma once

#include <string>

#include "app/switches.h"

namespace vz::app {

// Empty when --pads, --record and --hashes each name a file of their own and neither output is
// one of the program's own files in the folder it runs in (the settings, the streaks, their
// copies kept aside or being saved, there and beside the file a link there names, the lock);
// otherwise the message naming the two switches
// that name one file, or the switch and the program's file. Files are one by device and inode
// when they exist, by the path they would be made at, links followed, when they do not. Devices
// and pipes are never refused: two outputs may both go to /dev/null.
std::string same_file_clash(const ProgramOptions& options);

}  // namespace vz::app
