// The data files by file id: 285 relative paths (backslash separators, matched without regard
// to case below the data directory). The names of the per-character directories and files are
// chosen here once, in kArtSlots and the sound-bank lists; the data tools include this header to
// write every file where the loader looks for it. Header-only: tools use it without the host.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace vz::data {

inline constexpr int kFileCount = 285;

// First file id of each range of the table.
inline constexpr int kFileFluff = 0;
inline constexpr int kFileFighterArt = 1;     // + slot - 1, slots 1-26
inline constexpr int kFileFighterBq = 27;     // + slot - 1
inline constexpr int kFileFighterFatal = 53;  // + slot - 1
inline constexpr int kFileStances = 79;
inline constexpr int kFileFighterCode = 80;  // + slot - 1
inline constexpr int kFileVersus = 106;
inline constexpr int kFileLogo = 107;
inline constexpr int kFileSelect = 108;
inline constexpr int kFileMisc = 109;
inline constexpr int kFileText = 110;
inline constexpr int kFileOptions = 111;
inline constexpr int kFileBackground = 112;     // 37 files
inline constexpr int kFileMap = 149;            // 29 files
inline constexpr int kFileEnding = 178;         // 24 files
inline constexpr int kFileSound = 202;          // 36 banks
inline constexpr int kFileSound2 = 238;         // 21 banks
inline constexpr int kFileVersusPicture = 259;  // + slot - 1
inline constexpr int kArtSlotCount = 26;

// A character art slot (art banks 1-26): its directory under art\fighter, the file named after
// the character, and the short name that prefixes its other files.
struct ArtSlot {
  std::string_view dir;
  std::string_view name;
  std::string_view short_name;
  bool finishing_art;  // false: its finishing-art entry names its normal art
  bool ending;         // it has an ending picture
  int versus_from;     // the slot whose versus picture it shows
};

// Index = slot; entry 0 is unused.
inline constexpr std::array<ArtSlot, kArtSlotCount + 1> kArtSlots = {{
    {},
    {"tavro", "tavro", "tav", true, true, 1},
    {"quilla", "quilla", "qui", true, true, 2},
    {"morv", "morv", "mor", true, true, 3},
    {"ashtel", "ashtel", "ash", true, true, 4},
    {"halvor", "halvor", "hal", true, true, 5},
    {"dunvar", "dunvar", "dun", true, true, 6},
    {"vaelis", "vaelis", "vae", true, true, 7},
    {"ninja", "ninja", "nin", true, true, 8},
    {"belvane", "belvane", "bel", true, true, 9},  // character 24's bank
    {"dorin", "dorin", "dor", true, true, 10},
    {"skarn", "skarn", "ska", true, true, 11},
    {"irrath", "irrath", "irr", true, true, 12},
    {"xerin", "xerin", "xer", true, true, 13},
    {"drelmo", "drelmo", "dre", false, true, 14},  // the boss
    {"orrug", "orrug", "orr", true, true, 15},     // the final boss
    {"clan", "clan", "cla", true, true, 16},
    {"fninja", "fninja", "fni", true, true, 17},
    {"zorrin", "zorrin", "zor", true, true, 18},
    {"tyvask", "tyvask", "tyv", true, true, 19},
    {"wepuru", "wepuru", "wep", false, false, 20},  // sub-boss
    {"zavo", "zavo", "zav", true, true, 21},
    {"vorth", "vorth", "vor", false, false, 22},  // sub-boss
    {"hathead", "hathead", "hat", true, true, 23},
    {"oldmorv", "oldmorv", "omo", true, true, 24},
    {"oldzorrin", "oldzorrin", "ozo", true, true, 25},
    {"oldtavro", "oldtavro", "ota", true, true, 26},
}};

// Backgrounds 112-148 as (directory, file) under art\bgnd.
inline constexpr std::array<std::array<std::string_view, 2>, 37> kBackgroundFiles = {{
    {"hades", "hades"},     {"subway", "subway"},     {"bell", "bell"},
    {"bridge", "bridge"},   {"desert", "desert"},     {"grave", "grave"},
    {"soul", "soul"},       {"temple", "temple"},     {"water", "water"},
    {"lost", "lost"},       {"bank", "bank"},         {"armory", "armory"},
    {"arena", "arena"},     {"battle", "battle"},     {"forest", "forest"},
    {"spiral", "spiral"},   {"tomb", "tomb"},         {"tower", "tower"},
    {"throne", "throne"},   {"pool", "pool"},         {"vz2brig", "vz2brig"},
    {"kungfu2", "kungfu2"}, {"vorth", "vorthbgnd"},   {"kungfu5", "kungfu5"},
    {"pitcity", "pitcity"}, {"ladder", "ladder"},     {"steel", "steel"},
    {"gate", "door"},       {"endstone", "endstone"}, {"hades", "hades2"},
    {"hades", "cave2"},     {"subway", "subway2"},    {"subway", "street2"},
    {"soul", "soul2"},      {"soul", "balc2"},        {"bank", "bank2"},
    {"bank", "roof2"},
}};

inline constexpr std::array<std::string_view, 29> kMapFiles = {
    "hades",  "subway", "bell",   "bridge",  "desert",  "grave",   "soul",   "temple",
    "water",  "lost",   "bank",   "armory",  "arena",   "battle",  "forest", "spiral",
    "tomb",   "tower",  "throne", "pool",    "vz2brig", "kungfu2", "vorth",  "kungfu5",
    "ladder", "steel",  "door",   "pitcity", "endstone"};

// Sound banks 202-237 under sound: voices, twenty character banks, scenery and effect banks,
// the final boss's death bank and one more character bank.
inline constexpr std::array<std::string_view, 36> kSoundBanks = {
    "common", "female",   "male1",   "male2",  "male3",  "male4",  "tavro",  "quilla",   "morv",
    "ashtel", "halvor",   "dunvar",  "vaelis", "ninja",  "dorin",  "skarn",  "irrath",   "xerin",
    "drelmo", "orrug",    "clan",    "fninja", "zorrin", "tyvask", "wepuru", "zavo",     "startup",
    "hell",   "subwaybg", "miscflf", "pit3",   "pool",   "tomb",   "forest", "orrugdth", "vorth"};

// Sound banks 238-258 under sound2: voices and eighteen character banks.
inline constexpr std::array<std::string_view, 21> kSoundBanks2 = {
    "common", "female", "male3",  "tavro",  "quilla", "morv",  "ashtel",
    "halvor", "dunvar", "vaelis", "ninja",  "dorin",  "skarn", "irrath",
    "xerin",  "clan",   "fninja", "zorrin", "tyvask", "zavo",  "vorth"};

namespace file_table_detail {

inline constexpr size_t kPathCapacity = 64;

struct Path {
  std::array<char, kPathCapacity> text{};
  size_t size = 0;
  constexpr Path& operator+=(std::string_view s) {
    for (char c : s) text[size++] = c;  // past the capacity: not a constant expression
    return *this;
  }
  constexpr std::string_view view() const { return {text.data(), size}; }
};

constexpr Path path(std::initializer_list<std::string_view> parts) {
  Path p;
  for (std::string_view s : parts) p += s;
  return p;
}

constexpr std::array<Path, kFileCount> build() {
  std::array<Path, kFileCount> t{};
  t[kFileFluff] = path({"fluff.bin"});
  for (int slot = 1; slot <= kArtSlotCount; ++slot) {
    const ArtSlot& s = kArtSlots[slot];
    const std::string_view dir = "art\\fighter\\";
    t[kFileFighterArt + slot - 1] = path({dir, s.dir, "\\", s.name, ".dat"});
    t[kFileFighterBq + slot - 1] = path({dir, s.dir, "\\", s.short_name, "bq.dat"});
    t[kFileFighterFatal + slot - 1] = s.finishing_art
                                          ? path({dir, s.dir, "\\", s.short_name, "fat.dat"})
                                          : t[kFileFighterArt + slot - 1];
    t[kFileFighterCode + slot - 1] = path({"dat\\", s.name});
    const ArtSlot& vs = kArtSlots[s.versus_from];
    t[kFileVersusPicture + slot - 1] =
        path({"art\\bgnd\\versus\\bigguys\\", vs.dir, "\\", vs.short_name, "vs.dat"});
  }
  t[kFileStances] = path({"art\\fighter\\misc\\stances.dat"});
  t[kFileVersus] = path({"art\\bgnd\\versus\\versus.dat"});
  t[kFileLogo] = path({"art\\bgnd\\pselect\\logo.dat"});
  t[kFileSelect] = path({"art\\bgnd\\pselect\\pselect.dat"});
  t[kFileMisc] = path({"art\\fighter\\misc\\misc.dat"});
  t[kFileText] = path({"art\\fighter\\misc\\text.dat"});
  t[kFileOptions] = path({"art\\bgnd\\pselect\\optionbq.dat"});
  for (size_t i = 0; i < kBackgroundFiles.size(); ++i) {
    t[kFileBackground + i] =
        path({"art\\bgnd\\", kBackgroundFiles[i][0], "\\", kBackgroundFiles[i][1], ".dat"});
  }
  for (size_t i = 0; i < kMapFiles.size(); ++i) t[kFileMap + i] = path({kMapFiles[i], ".map"});
  int ending = kFileEnding;
  for (int slot = 1; slot <= kArtSlotCount; ++slot) {
    if (kArtSlots[slot].ending) {
      t[ending++] = path({"art\\bgnd\\endstone\\chars\\", kArtSlots[slot].short_name, ".dat"});
    }
  }
  for (size_t i = 0; i < kSoundBanks.size(); ++i) {
    t[kFileSound + i] = path({"sound\\", kSoundBanks[i], ".snd"});
  }
  for (size_t i = 0; i < kSoundBanks2.size(); ++i) {
    t[kFileSound2 + i] = path({"sound2\\", kSoundBanks2[i], ".snd"});
  }
  return t;
}

inline constexpr std::array<Path, kFileCount> kPaths = build();

constexpr bool every_entry_named() {
  for (const Path& p : kPaths) {
    if (p.size == 0) return false;
  }
  return true;
}
constexpr int endings() {
  int n = 0;
  for (const ArtSlot& s : kArtSlots) n += s.ending ? 1 : 0;
  return n;
}
static_assert(every_entry_named());
static_assert(endings() == kFileSound - kFileEnding);
static_assert(int(kBackgroundFiles.size()) == kFileMap - kFileBackground);
static_assert(int(kMapFiles.size()) == kFileEnding - kFileMap);
static_assert(int(kSoundBanks.size()) == kFileSound2 - kFileSound);
static_assert(int(kSoundBanks2.size()) == kFileVersusPicture - kFileSound2);

}  // namespace file_table_detail

// The path of file `id` (0-284); empty for any other id.
constexpr std::string_view file_path(int id) {
  return id >= 0 && id < kFileCount ? file_table_detail::kPaths[size_t(id)].view()
                                    : std::string_view{};
}

static_assert(file_path(kFileFighterFatal + 13) == file_path(kFileFighterArt + 13));  // id 66
static_assert(file_path(72) == "art\\fighter\\wepuru\\wepuru.dat");
static_assert(file_path(74) == "art\\fighter\\vorth\\vorth.dat");
static_assert(file_path(kFileCount - 1) == "art\\bgnd\\versus\\bigguys\\oldtavro\\otavs.dat");

}  // namespace vz::data
