// Stand-in: what the menus ask of CD music, until the CD audio module is on this branch. That
// module owns the CD's availability, the track last asked for and whether it plays; when it
// lands these calls become its own (CDAvailable, CurrentPlayTrack, bTrackPlaying, StopDATrack,
// StartDATrack) and this file goes.
#pragma once

#include "source/machine/types.h"

namespace vz::menus::cd {

// No CD module: no CD audio, so the CD-music entry is greyed and PlayCD stays 0.
bool Available();
// The track last asked for, or -1.
i32 CurrentPlayTrack();
bool TrackPlaying();
void StopTrack();
void StartTrack(i32 track);

}  // namespace vz::menus::cd
