#include "host/data/heap.h"

#include <string>

#include "host/machine/fatal.h"
#include "host/machine/hash.h"
#include "host/machine/memory.h"

namespace vz::data {

u32 pRealHeapBase = 0, pHeapBase = 0, pTopOfHeap = 0;
u32 pRealSoundHeapBase = 0, pSoundHeapBase = 0, pTopOfSoundHeap = 0;
static u32 sound_floor = 0;

namespace {

struct Heap {
  const char* name;
  u32 size;
  u32& real_base;
  u32& base;
  u32& top;
};

Heap main_heap{"main heap", kMainHeapSize, pRealHeapBase, pHeapBase, pTopOfHeap};
Heap sound_heap{"sound heap", kSoundHeapSize, pRealSoundHeapBase, pSoundHeapBase, pTopOfSoundHeap};

// What the game holds in each heap counts towards the game-state hash: up to the top's link word.
std::pair<u32, u32> live_part(const Heap& h) {
  if (h.real_base == 0) return {0, 0};
  return {h.real_base, h.top + 4};
}
const HashedRegion main_heap_hashed{"main heap", [] { return live_part(main_heap); }};
const HashedRegion sound_heap_hashed{"sound heap", [] { return live_part(sound_heap); }};

void init(Heap& h) {
  h.real_base = mem.reserve(h.name, h.size, 4);
  h.base = h.top = h.real_base;
  wr32(h.top, 0);
}

void require_init(const Heap& h, const char* call) {
  if (h.real_base == 0) fatal_stop(std::string(call) + ": the " + h.name + " is not set up");
}

u32 get(Heap& h, u32 n, const char* call) {
  require_init(h, call);
  const u64 block = u64(h.top) + 4;
  const u64 new_top = block + ((u64(n) + 3) & ~u64(3));
  // The new top's link word must fit as well.
  if (new_top + 4 > u64(h.real_base) + h.size) {
    const u64 free_bytes = u64(h.real_base) + h.size - block - 4;
    fatal_stop(std::string(call) + ": " + std::to_string(n) + " bytes do not fit in the " + h.name +
               " (" + std::to_string(free_bytes) + " free)");
  }
  wr32(u32(new_top), h.top);
  h.top = u32(new_top);
  return u32(block);
}

void release(Heap& h, u32 p, const char* call) {
  require_init(h, call);
  // Any block start up to the heap's end is taken, as the top only ever moves between blocks;
  // an address outside the heap or off the 4-byte grid would wreck its chain.
  if (p < h.real_base + 4 || p > h.real_base + h.size - 4 || (p - h.real_base) % 4 != 0) {
    fatal_stop(std::string(call) + ": address " + std::to_string(p) + " is not in the " + h.name);
  }
  h.top = p - 4;
}

}  // namespace

void InitMemMgr() {
  init(main_heap);
  init(sound_heap);
}

u32 GetMemory(u32 n) { return get(main_heap, n, "GetMemory"); }
void FreeMemory(u32 p) { release(main_heap, p, "FreeMemory"); }

u32 ResizeMemory(u32 p, u32 n) {
  release(main_heap, p, "ResizeMemory");
  return get(main_heap, n, "ResizeMemory");
}

u32 GetTopOfHeap() {
  require_init(main_heap, "GetTopOfHeap");
  return pTopOfHeap + 4;
}

void ResetHeap() {
  pTopOfHeap = pHeapBase;
  pTopOfSoundHeap = pSoundHeapBase;
}

void ResetFluffHeap() {
  pHeapBase = pRealHeapBase;
  ResetHeap();
}

u32 GetSoundMemory(u32 n) { return get(sound_heap, n, "GetSoundMemory"); }
void FreeSoundMemory(u32 p) {
  release(sound_heap, p, "FreeSoundMemory");
  if (sound_floor > pTopOfSoundHeap) pTopOfSoundHeap = sound_floor;
}

void set_sound_heap_floor(u32 floor) { sound_floor = floor; }
u32 sound_heap_floor() { return sound_floor; }

}  // namespace vz::data
