/*
 * Answers the menus as though no CD audio exists; only StartTrack reaches the subsystems.
 */
#include "source/menus/cd_link.h"

#include "source/startup/subsystems.h"

namespace vz::menus::cd {

bool Available() { return false; }
i32 CurrentPlayTrack() { return -1; }
bool TrackPlaying() { return false; }
void StopTrack() {}
void StartTrack(i32 track) { shell::subsystems().StartDATrack(track); }

}  // namespace vz::menus::cd
