// The main heap (loaded art, code, backgrounds, text) and the sound heap (sound banks): two
// stack-like bump heaps inside game memory, since the game keeps addresses into them in its
// tables. The top always points at a link word holding the previous top; a block of n bytes
// takes n rounded up to 4, followed by its link word. Blocks are freed only from the top down,
// and the game empties both heaps wholesale between screens.
//
// A request that does not fit, and a free of an address outside its heap, stop the program
// with a fatal error naming the heap.
#pragma once

#include "host/machine/types.h"

namespace vz::data {

inline constexpr u32 kMainHeapSize = 2097152;
inline constexpr u32 kSoundHeapSize = 4718592;

// Heap state (game addresses). The current base is where ResetHeap returns the top to.
extern u32 pRealHeapBase, pHeapBase, pTopOfHeap;
extern u32 pRealSoundHeapBase, pSoundHeapBase, pTopOfSoundHeap;

// Reserves and clears both heaps in game memory. Call once after the machine is booted (and
// again after a machine reset, which gives the reservation back).
void InitMemMgr();

u32 GetMemory(u32 n);
// Releases p and every block allocated after it.
void FreeMemory(u32 p);
// Frees p and allocates n bytes again: the same address, contents kept.
u32 ResizeMemory(u32 p, u32 n);
// The address the next GetMemory returns.
u32 GetTopOfHeap();
// Both tops back to their current bases.
void ResetHeap();
// The main heap's base back to its real base, then ResetHeap.
void ResetFluffHeap();

u32 GetSoundMemory(u32 n);
// Frees back to p, but never below the floor: the sound code keeps the banks it still has
// mapped above it (0 = no floor).
void FreeSoundMemory(u32 p);
void set_sound_heap_floor(u32 floor);
u32 sound_heap_floor();

}  // namespace vz::data
