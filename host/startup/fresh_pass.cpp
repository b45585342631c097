/*
 * Keeps one copy of game memory, the heap cells and the sound tables, and writes it back on
 * demand. Keeping and restoring go through the same fields of g_fresh, so state added to one needs
 * its twin in the other. A restore does not use the copy up: it can be repeated until
 * forget_fresh_pass drops it.
 */
#include "host/startup/fresh_pass.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "host/data/heap.h"
#include "host/input/input.h"
#include "host/machine/memory.h"
#include "host/sound/sound.h"
#include "platform/mss/mss.h"

namespace vz::shell {

namespace {

struct FreshPass {
  bool kept = false;
  u32 top = 0;             // game memory was reserved up to here
  std::vector<u8> memory;  // [kMemBase, top)
  u32 heaps[6] = {};
  u32 sound_floor = 0;
  u32 top_of_common = 0;
  i16 bank_to_slot[sound::kBankNumbers] = {};
  u32 slot_addr[sound::kBankSlots] = {};
  u32 slot_length[sound::kBankSlots] = {};
  u32 slot_headers[sound::kBankSlots][128] = {};
  sound::ChannelCtrl channels[sound::kVoices] = {};
  u8 key_status[sound::kVoices] = {};
};
FreshPass g_fresh;

// heaps[i] belongs to cell i in both directions; a cell added here needs heaps and both loops made
// longer too.
u32* const kHeapCells[6] = {&data::pRealHeapBase,  &data::pHeapBase,
                            &data::pTopOfHeap,     &data::pRealSoundHeapBase,
                            &data::pSoundHeapBase, &data::pTopOfSoundHeap};

}  // namespace

void keep_fresh_pass() {
  FreshPass& f = g_fresh;
  f.top = mem.mark();
  const u8* from = mem.read_at(kMemBase, f.top - kMemBase);
  f.memory.assign(from, from + (f.top - kMemBase));
  for (int i = 0; i < 6; ++i) f.heaps[i] = *kHeapCells[i];
  f.sound_floor = data::sound_heap_floor();
  f.top_of_common = sound::pTopOfCommon;
  std::copy(std::begin(sound::asBankToSlot), std::end(sound::asBankToSlot), f.bank_to_slot);
  std::copy(std::begin(sound::alSoundSlotAddr), std::end(sound::alSoundSlotAddr), f.slot_addr);
  std::copy(std::begin(sound::alSoundSlotLength), std::end(sound::alSoundSlotLength),
            f.slot_length);
  // The table is two-dimensional: std::copy would assign whole rows, and arrays cannot be
  // assigned.
  std::memcpy(f.slot_headers, sound::SlotHdrTable, sizeof f.slot_headers);
  std::copy(std::begin(sound::Channels), std::end(sound::Channels), f.channels);
  std::copy(std::begin(sound::SPUKeyStatus), std::end(sound::SPUKeyStatus), f.key_status);
  f.kept = true;
}

bool restore_fresh_pass() {
  FreshPass& f = g_fresh;
  // Tested before anything is touched: with the mark below the kept top, the range to be written
  // would not all be reserved.
  if (!f.kept || mem.mark() < f.top) return false;
  // Nothing may still play from the banks about to be overwritten.
  sound::StopAllSounds();
  // Must come before the copies below, so that they overwrite whatever it does to the cells and
  // tables.
  sound::ResetSoundMemory();
  mem.release(f.top);
  // The mixer reads sample images in place, so it is held off while the memory under them is
  // replaced.
  win32::AIL_lock();
  std::memcpy(mem.at(kMemBase, f.top - kMemBase), f.memory.data(), f.memory.size());
  win32::AIL_unlock();
  for (int i = 0; i < 6; ++i) *kHeapCells[i] = f.heaps[i];
  data::set_sound_heap_floor(f.sound_floor);
  sound::pTopOfCommon = f.top_of_common;
  std::copy(std::begin(f.bank_to_slot), std::end(f.bank_to_slot), sound::asBankToSlot);
  std::copy(std::begin(f.slot_addr), std::end(f.slot_addr), sound::alSoundSlotAddr);
  std::copy(std::begin(f.slot_length), std::end(f.slot_length), sound::alSoundSlotLength);
  std::memcpy(sound::SlotHdrTable, f.slot_headers, sizeof f.slot_headers);
  std::copy(std::begin(f.channels), std::end(f.channels), sound::Channels);
  std::copy(std::begin(f.key_status), std::end(f.key_status), sound::SPUKeyStatus);
  // No pad was read before the first pass: none was held down before this one.
  input::OldPad = 0;
  return true;
}

void forget_fresh_pass() { g_fresh = FreshPass{}; }

}  // namespace vz::shell
