// Fighter loaders and the game entry's slot sizing: the two fighters of a round in fixed slot
// buffers (palette rows 8-11 and 12-15), up to four fighters on the heap (palettes from row 0),
// versus pictures, a fighter that changes form, finishing-move art, and their sound banks.
// Calls the game makes take their arguments in the emulated registers, as noted.
#pragma once

#include "host/loaders/tables.h"

namespace vz::loaders {

// The largest fighter art and code files of banks 1-26, each plus 4,096 bytes.
void FindSlotFighterSizes();
void ResetCodeBase();
void SetFighterBase();

void LoadFighter(const mf::BankTable& table, int bank, int download);
void LoadFighter();  // rA2 = file table (game address), rA3 = bank, rA4 = download
void LoadSlotFighter(const mf::BankTable& table, int bank, int slot);
void LoadAllFighters();
void LoadTreasureFighters(const mf::BankTable& table);
void LoadTreasureFighters();  // rA2 = file table (game address)
void LoadTreasureFighter(const mf::BankTable& table, int bank, int download, int slot);
void LoadVSFighter();     // rA2 = character id
void LoadMorphFighter();  // rA2 = player slot, rA3 = bank of the fighter to become
void LoadGrimtides();     // rA2, rA3 = character ids, rA4 = download

void LoadFighterSounds(const mf::SoundTable& table, int bank);
void LoadFighterSoundsBuffer(const mf::SoundTable& table, int bank, u32 buffer);
void LoadCommonSounds();

}  // namespace vz::loaders
