/*
 * Loads fighters' code, art, palettes and sounds in one of two ways. A plain two-fighter round
 * uses two fixed buffers, each large enough for any fighter, so that one can be replaced in place
 * during play. Other line-ups go on the heap, where each file is trimmed after its palettes are
 * uploaded. Either way the tables apIDBase and apCodeBase, indexed by bank, record where the art
 * lies and that code needs no base added. Loaders that change the line-up free the old fighter
 * sounds down to the common bank before loading new ones, so the common sounds must be loaded
 * first.
 */
#include "host/loaders/fighters.h"

#include <algorithm>

#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"
#include "host/render/cache.h"
#include "host/render/vram.h"
#include "host/sound/sound.h"

namespace vz::loaders {
namespace {

constexpr u32 kSlotMargin = 4096;
// Each slot owns four palette rows: slot 0 has rows 8 to 11, slot 1 rows 12 to 15.
constexpr int kFirstSlotRow = 8, kSlotRows = 4;

// A bank the game names must be one the tables have; anything else is the game's fault.
int checked_bank(int bank, const char* call) {
  if (bank < 1 || bank >= mf::kBankTableSize) {
    fatal_stop(std::string(call) + ": no art bank " + std::to_string(bank));
  }
  return bank;
}

int bank_of_character(u32 id, const char* call) {
  if (id >= u32(mf::kCharacters))
    fatal_stop(std::string(call) + ": no character " + std::to_string(i32(id)));
  return id_table.get(id);
}

// Reads the art file's layout, or stops with the data-file error.
ArtLayout art_layout(const Loaded& f) {
  ArtLayout a;
  if (std::string e = read_art_layout(f.bytes(), a); !e.empty()) data_file_error(f.id, e);
  return a;
}

void place_palettes(int bank, const Loaded& f, const ArtLayout& a, int first_row) {
  render::DownloadPalettes(bank, palette_words(f, a.palettes), first_row);
}

void load_code(int bank) {
  const int id = code_table[size_t(bank)];
  if (id < 0) return;
  load_into_heap(id);
  // Fighter scripts are addressed in game memory as they lie, so no bank has a code base to add.
  apCodeBase.set(u32(bank), 0);
}

// Code and art on the heap; with `download` the palettes are placed from `first_row` and the
// file trimmed to its image area.
void load_heap_fighter(const mf::BankTable& table, int bank, int download, int first_row) {
  // A bank without art in this table is skipped whole, its code included.
  const int id = table[size_t(bank)];
  if (id < 0) return;
  load_code(bank);
  const Loaded f = load_into_heap(id);
  const ArtLayout a = art_layout(f);
  apIDBase.set(u32(bank), f.addr + a.image.offset);
  // Without `download` nothing is uploaded and the file stays untrimmed, so its palette block is
  // still there.
  if (download) {
    place_palettes(bank, f, a, first_row);
    data::ResizeMemory(f.addr, a.image.offset + a.image.size);
  }
}

// Sound banks 2-9 go (1-9 when the current arena has no bank of its own).
void free_fighter_sound_banks() {
  int first = 2;
  // The arena number is checked for range before it indexes the sound table; one out of range
  // counts as an arena without a bank.
  const i16 n = rd16s(image_require("curback").addr());
  if (n < 0 || n >= mf::kBackgrounds || bg_sound_table[size_t(n)] == 0xFFFFFFFFu) first = 1;
  for (int s = first; s < sound::kBankSlots; ++s) sound::FreeSoundSlot(s);
}

// The sound heap back to the end of the common bank (nothing to free before it is loaded).
void free_to_common() {
  if (sound::pTopOfCommon != 0) data::FreeSoundMemory(sound::pTopOfCommon);
}

// Both players are reloaded even when only one changed, because freeing the sound banks took both
// sets.
void reload_player_sounds() {
  for (int p = 0; p < 2; ++p) LoadFighterSounds(sound_table, fighter_ids.get(u32(p)));
}

i16 game_state() { return rd16s(image_require("gstate").addr()); }

constexpr i16 kStateAttract = 1;

}  // namespace

// Both slots get the same sizes, taken from the largest files, so either can hold any of these
// fighters. If the largest art file has 300,000 bytes, the art buffer gets 304,096.
void FindSlotFighterSizes() {
  u32 art = 0, code = 0;
  for (int bank = 1; bank <= data::kArtSlotCount; ++bank) {
    art = std::max(art, data::GetFileLength(dat_table[size_t(bank)]));
    code = std::max(code, data::GetFileLength(code_table[size_t(bank)]));
  }
  lSlotFighterArtSize = art + kSlotMargin;
  lSlotFighterCodeSize = code + kSlotMargin;
}

void ResetCodeBase() {
  for (u32 b = 0; b < 32; ++b) apCodeBase.set(b, 0);
}

// Marks the heap position from which LoadTreasureFighters later frees the fighters.
void SetFighterBase() { pFighterBase = data::GetTopOfHeap(); }

void LoadFighter(const mf::BankTable& table, int bank, int download) {
  load_heap_fighter(table, checked_bank(bank, "LoadFighter"), download, 0);
}

void LoadFighter() {
  const mf::BankTable table = read_bank_table(rA2, "LoadFighter");
  LoadFighter(table, i32(rA3), i32(rA4));
}

void LoadSlotFighter(const mf::BankTable& table, int bank, int slot) {
  // -1 is an empty player slot, not an error, so it has to be caught before the bank check, which
  // would stop the program.
  if (bank == -1) return;
  checked_bank(bank, "LoadSlotFighter");
  if (const int code = code_table[size_t(bank)]; code >= 0) {
    load_into(code, pSlotFighterCodeBase[slot], lSlotFighterCodeSize);
    apCodeBase.set(u32(bank), 0);
  }
  const int id = table[size_t(bank)];
  if (id < 0) return;
  // The slot's buffer size goes along with its address as the limit for the file. The buffer is
  // not trimmed afterwards, as a later fighter may need its full length.
  const Loaded f = load_into(id, pSlotFighterArtBase[slot], lSlotFighterArtSize);
  const ArtLayout a = art_layout(f);
  apIDBase.set(u32(bank), f.addr + a.image.offset);
  // A new fighter lands at the same address as the old one, so the address alone cannot show that
  // the art changed; the count goes up with each load.
  ++apIDBaseLoadCount[bank];
  place_palettes(bank, f, a, kFirstSlotRow + kSlotRows * slot);
}

void LoadAllFighters() {
  LoadCommonSounds();
  // The fixed slots serve only when players 3 and 4 are absent and the game is not in the attract
  // state.
  if (fighter_ids.get(2) == -1 && fighter_ids.get(3) == -1 && game_state() != kStateAttract) {
    sSoundSet.set(0);
    LoadFighterSounds(sound_table, fighter_ids.get(0));
    LoadFighterSounds(sound_table, fighter_ids.get(1));
    // The sizes are worked out once; a nonzero art size means they are already known.
    if (lSlotFighterArtSize == 0) FindSlotFighterSizes();
    for (int s = 0; s < 2; ++s) pSlotFighterCodeBase[s] = data::GetMemory(lSlotFighterCodeSize);
    for (int s = 0; s < 2; ++s) pSlotFighterArtBase[s] = data::GetMemory(lSlotFighterArtSize);
    LoadSlotFighter(dat_table, fighter_ids.get(0), 0);
    LoadSlotFighter(dat_table, fighter_ids.get(1), 1);
    return;
  }
  // The base is taken before the first fighter is loaded, so everything from here up belongs to
  // the fighters.
  pFighterBase = data::GetTopOfHeap();
  sSoundSet.set(1);
  for (u32 i = 0; i < 4; ++i) {
    const int bank = fighter_ids.get(i);
    if (bank == -1) continue;
    LoadFighterSounds(sound2_table, bank);
    LoadFighter(dat_2_table, bank, 1);
  }
}

void LoadTreasureFighters(const mf::BankTable& table) {
  free_fighter_sound_banks();
  sSoundSet.set(0);
  render::InitPlayerVRAM();
  data::FreeMemory(pFighterBase);
  free_to_common();
  int slot = 0;
  // Takes the first two fighters present and ignores the rest. With ids 5, -1, 7, 9, bank 5 gets
  // slot 0, bank 7 gets slot 1 and bank 9 is not loaded.
  for (u32 i = 0; i < 4 && slot < 2; ++i) {
    const int bank = fighter_ids.get(i);
    if (bank == -1) continue;
    LoadFighterSoundsBuffer(sound_table, bank, 0);
    LoadTreasureFighter(table, bank, 1, slot++);
  }
}

void LoadTreasureFighters() { LoadTreasureFighters(read_bank_table(rA2, "LoadTreasureFighters")); }

void LoadTreasureFighter(const mf::BankTable& table, int bank, int download, int slot) {
  checked_bank(bank, "LoadTreasureFighter");
  const int row = kFirstSlotRow + kSlotRows * slot;
  // The slot's four rows are cleared for this bank before its palettes are placed in them.
  if (download) render::ResetPalettes(bank, row, kSlotRows);
  load_heap_fighter(table, bank, download, row);
}

void LoadVSFighter() {
  const int bank = checked_bank(bank_of_character(rA2, "LoadVSFighter"), "LoadVSFighter");
  const Loaded f = load_into_heap(vs_table[size_t(bank)]);
  const ArtLayout a = art_layout(f);
  apIDBase.set(u32(bank), f.addr + a.image.offset);
  place_palettes(bank, f, a, 0);
  data::ResizeMemory(f.addr, a.image.offset + a.image.size);
}

void LoadMorphFighter() {
  const u32 slot = rA2;
  const int bank = i32(rA3);
  if (slot > 1) fatal_stop("LoadMorphFighter: no player slot " + std::to_string(i32(slot)));
  checked_bank(bank, "LoadMorphFighter");
  // LoadAllFighters reserves the slot buffers on its two-fighter path; a zero address means there
  // is no buffer to load into.
  if (pSlotFighterArtBase[slot] == 0)
    fatal_stop("LoadMorphFighter: the fighter slots are not set up");
  free_fighter_sound_banks();
  free_to_common();
  // The new bank must be stored before the sounds are reloaded, since the reload reads both
  // players' banks from this table.
  fighter_ids.set(slot, i16(bank));
  reload_player_sounds();
  render::ResetPalettes(bank, kFirstSlotRow + kSlotRows * int(slot), kSlotRows);
  LoadSlotFighter(dat_table, bank, int(slot));
  render::InitPlayerVRAM();
}

// Loads the finishing art of two characters onto the heap, after putting both players' sounds back
// from the first sound set.
void LoadGrimtides() {
  const int first = bank_of_character(rA2, "LoadGrimtides");
  const int second = bank_of_character(rA3, "LoadGrimtides");
  const int download = i32(rA4);
  free_fighter_sound_banks();
  sSoundSet.set(0);
  free_to_common();
  reload_player_sounds();
  LoadFighter(finish_dat_table, first, download);
  LoadFighter(finish_dat_table, second, download);
}

void LoadFighterSounds(const mf::SoundTable& table, int bank) {
  // This also lets callers pass a player's bank unchecked: -1 for an empty slot loads nothing.
  if (bank < 0 || bank >= int(table.size())) return;  // the shared banks have no sounds
  for (u32 pair : table[size_t(bank)]) {
    // The low half of each pair is the first argument, the high half the second; all ones marks an
    // unused entry.
    if (pair != 0xFFFFFFFFu) sound::InitSoundBank(int(pair & 0xFFFF), int(pair >> 16));
  }
}

void LoadFighterSoundsBuffer(const mf::SoundTable& table, int bank, u32 /*buffer*/) {
  LoadFighterSounds(table, bank);
}

void LoadCommonSounds() { sound::LoadCommonSounds(); }

}  // namespace vz::loaders
