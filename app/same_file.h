// The files one run reads and writes must be files of their own: recording over the pads being
// played would cut them before they are read, and the two outputs in one file would cut each
// other.
#pragma once

#include <string>

#include "app/switches.h"

namespace vz::app {

// Empty when --pads, --record and --hashes each name a file of their own; otherwise the message
// naming the two switches that name one file (by device and inode when it exists, by the path
// it would be made at, links followed, when it does not). Devices and pipes are never refused:
// two outputs may both go to /dev/null.
std::string same_file_clash(const ProgramOptions& options);

}  // namespace vz::app
