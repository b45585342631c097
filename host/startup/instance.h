// One running copy per run directory. The first copy holds a lock on "vzquenw.lock" there for as
// long as it runs; a later copy that finds the lock held asks the holder to bring its window
// forward and stops. The request is a signal, sent only when the lock's holder is alive and runs
// this same program, so no other process can be reached by it.
#pragma once

#include <string>

namespace vz::shell {

inline constexpr const char* kLockFile = "vzquenw.lock";

// True when this copy now holds the lock; false when another copy holds it, after asking that
// copy to come forward, or when no lock can be made there (a link, a folder or an unwritable
// folder in its way), which single_instance_error() then names. The lock file is never a link.
bool claim_single_instance();
// Why the last claim could not make the lock (which file, why, and what the player can do about
// it), a sentence without its closing stop; empty when another copy holds it.
const std::string& single_instance_error();
// Shows single_instance_error() in the program's message box.
void show_single_instance_error();
// Gives the lock up and removes the file.
void release_single_instance();
bool holds_single_instance();

// Called by the message pump: when a later copy asked this one to come forward, brings the
// program's window forward and returns true.
bool serve_bring_forward();
// Restores `hwnd` when minimised and brings its last active pop-up to the foreground.
void bring_forward(void* hwnd);

}  // namespace vz::shell
