/*
 * Puts the manifest's file tables into game memory as 16-bit cells and reads them back, checked,
 * when the game passes a table by address. The load helpers place a whole file in the main heap or
 * in a caller's buffer and answer a Loaded record, from which bytes() and palette_words() read the
 * contents in place. The loaders share the plain globals here, which ResetLoaderState zeroes.
 * InstallRegionLists hands the manifest's image regions to the render cache.
 */
#include "host/loaders/tables.h"

#include "content/file_table.h"
#include "host/data/heap.h"
#include "host/data/loader.h"
#include "host/machine/fatal.h"
#include "host/machine/memory.h"
#include "host/render/cache.h"

namespace vz::loaders {

const GameArray<u32, 32> apCodeBase{"apCodeBase"};

namespace {
GameSym::Init bank_table_init(const mf::BankTable& t) {
  // The closure keeps a reference, so the table passed in must outlive it; the manifest's
  // namespace-scope tables do.
  return [&t](u32 addr) {
    // Cells are two bytes apart, and an entry of -1 is stored as 0xFFFF, which the signed read in
    // read_bank_table turns back into -1.
    for (size_t i = 0; i < t.size(); ++i) wr16(addr + 2 * u32(i), u16(t[i]));
  };
}
}  // namespace

const GameArray<i16, mf::kBankTableSize> dat_table_cells{"dat_table",
                                                         bank_table_init(mf::kDatTable)};
const GameArray<i16, mf::kBankTableSize> dat_2_table_cells{"dat_2_table",
                                                           bank_table_init(mf::kDat2Table)};
const GameArray<i16, mf::kBankTableSize> finish_dat_table_cells{
    "finish_dat_table", bank_table_init(mf::kFatalDatTable)};
const GameArray<i16, mf::kBankTableSize> vs_table_cells{"vs_table", bank_table_init(mf::kVsTable)};

mf::BankTable read_bank_table(u32 addr, const char* call) {
  mf::BankTable t{};
  if (!mem.valid(addr, u32(sizeof t)))
    fatal_stop(std::string(call) + ": no file table at " + std::to_string(addr));
  for (size_t i = 0; i < t.size(); ++i) {
    t[i] = rd16s(addr + 2 * u32(i));
    // -1 passes as an entry without a file; the highest valid id is kFileCount - 1.
    if (t[i] < -1 || t[i] >= data::kFileCount) {
      fatal_stop(std::string(call) + ": the file table names no file (" + std::to_string(t[i]) +
                 ")");
    }
  }
  return t;
}

u32 apIDBaseLoadCount[32];
u32 lSlotFighterArtSize = 0, lSlotFighterCodeSize = 0;
u32 pSlotFighterArtBase[2], pSlotFighterCodeBase[2];
u32 pFighterBase = 0;
u32 pBackgroundData = 0, lBackgroundSize = 0;
u32 pFloor2Data = 0, pFloor2PaletteData = 0;

// Only these variables are cleared: no heap block is released here, and the GameArray cells keep
// their contents.
void ResetLoaderState() {
  for (u32& c : apIDBaseLoadCount) c = 0;
  lSlotFighterArtSize = lSlotFighterCodeSize = 0;
  pSlotFighterArtBase[0] = pSlotFighterArtBase[1] = 0;
  pSlotFighterCodeBase[0] = pSlotFighterCodeBase[1] = 0;
  pFighterBase = pBackgroundData = lBackgroundSize = pFloor2Data = pFloor2PaletteData = 0;
}

void data_file_error(int id, const std::string& what) {
  file_error_stop("Data File Error - " + std::string(data::file_path(id)) + ": " + what + "!");
}

FileBytes Loaded::bytes() const {
  if (size == 0) return {};
  return {mem.read_at(addr, size), size};
}

Loaded load_into_heap(int id) {
  const u32 size = data::GetFileLength(id);
  const u32 addr = data::GetMemory(size);
  data::LoadFile(id, addr, size);
  return {id, addr, size};
}

Loaded load_into(int id, u32 buffer, u32 capacity) {
  const u32 size = data::GetFileLength(id);
  // The limit passed is the buffer's capacity, while the result carries the file's own length, so
  // bytes() leaves out the unused tail.
  data::LoadFile(id, buffer, capacity);
  return {id, buffer, size};
}

std::vector<u16> palette_words(const Loaded& f, const Section& s) {
  std::vector<u16> words(s.size / 2);
  const FileBytes b = f.bytes().subspan(s.offset, s.size);
  // Entries are stored low byte first: bytes 0x34, 0x12 give 0x1234. An odd last byte is dropped
  // by the halved count.
  for (size_t i = 0; i < words.size(); ++i) words[i] = u16(b[2 * i] | (b[2 * i + 1] << 8));
  return words;
}

namespace {

render::RegionList to_list(const std::vector<mf::Region>& regions) {
  render::RegionList list;
  for (const mf::Region& r : regions) list.push_back({r.group, r.page, r.u, r.v, 0, 0, 0});
  // A group of -1 closes the list, so even an empty region set yields one entry.
  list.push_back({-1, 0, 0, 0, 0, 0, 0});
  return list;
}

}  // namespace

void InstallRegionLists() {
  for (int player = 0; player < 2; ++player) {
    // Fighter banks count from 1, so the upper bound is inclusive.
    for (int bank = 1; bank <= data::kArtSlotCount; ++bank) {
      render::set_region_list(player, bank, to_list(mf::regions_for(mf::kFighterArt)));
    }
  }
  // The shared banks take one list for both players.
  render::set_region_list(0, mf::kSelectBank, to_list(mf::regions_for(mf::kStanceArt)));
  render::set_region_list(0, mf::kVersusBank, to_list(mf::regions_for(mf::kVersusArt)));
  render::set_region_list(0, mf::kOptionsBank, to_list(mf::regions_for(mf::kOptionsArt)));
  render::set_region_list(0, mf::kTextBank, to_list(mf::text_regions()));
}

}  // namespace vz::loaders
