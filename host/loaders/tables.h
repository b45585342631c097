// The loaders' tables (from the data set's manifest) and state, and the helpers every loader
// shares: whole-file loads into the main heap and the data-file error.
#pragma once

#include <string>
#include <vector>

#include "content/manifest.h"
#include "host/loaders/layouts.h"
#include "host/machine/image.h"
#include "host/machine/types.h"

namespace vz::loaders {

namespace mf = vz::data::manifest;

inline constexpr const mf::BankTable& dat_table = mf::kDatTable;
inline constexpr const mf::BankTable& dat_2_table = mf::kDat2Table;
inline constexpr const mf::BankTable& finish_dat_table = mf::kFatalDatTable;
inline constexpr const mf::BankTable& vs_table = mf::kVsTable;
inline constexpr const mf::BankTable& code_table = mf::kCodeTable;
inline constexpr const mf::SoundTable& sound_table = mf::kSoundTable;
inline constexpr const mf::SoundTable& sound2_table = mf::kSound2Table;
inline constexpr const auto& bg_sound_table = mf::kBgSoundTable;

// The per-bank file tables in game memory: the game hands one of them (its address in rA2) to
// LoadFighter and LoadTreasureFighters.
extern const GameArray<i16, mf::kBankTableSize> dat_table_cells;
extern const GameArray<i16, mf::kBankTableSize> dat_2_table_cells;
extern const GameArray<i16, mf::kBankTableSize> finish_dat_table_cells;
extern const GameArray<i16, mf::kBankTableSize> vs_table_cells;
// The file table at `addr` in game memory, as the game passed it to `call`: a table that does
// not lie whole in game memory, or names a file the data set does not have, stops the program.
mf::BankTable read_bank_table(u32 addr, const char* call);

// Game cells of the fighter code: per bank, the character's animation tables (0 until the
// fighters' own tables are part of the program).
extern const GameArray<u32, 32> apCodeBase;

// Fighter state.
extern u32 apIDBaseLoadCount[32];
extern u32 lSlotFighterArtSize, lSlotFighterCodeSize;
extern u32 pSlotFighterArtBase[2], pSlotFighterCodeBase[2];
extern u32 pFighterBase;

// Background state: the loaded file (and its size), the kept second floor.
extern u32 pBackgroundData, lBackgroundSize;
extern u32 pFloor2Data, pFloor2PaletteData;

// Everything above back to the program's start.
void ResetLoaderState();

// A malformed data file: the data-file box naming the file, and the end of the program.
[[noreturn]] void data_file_error(int id, const std::string& what);

// A file loaded whole into the main heap.
struct Loaded {
  int id = -1;
  u32 addr = 0, size = 0;
  FileBytes bytes() const;
};
Loaded load_into_heap(int id);
// Into a buffer of `capacity` bytes (a file larger than that is refused).
Loaded load_into(int id, u32 buffer, u32 capacity);

// The palette block (or one palette) of a loaded file, as u16 entries.
std::vector<u16> palette_words(const Loaded& f, const Section& s);

// The region lists of every decoded bank, from the manifest, installed into the image cache.
void InstallRegionLists();

}  // namespace vz::loaders
