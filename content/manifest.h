// The data set's manifest: which art bank each character uses, which files each bank and each
// background loads, the sounds that go with them, the frames every art bank holds and the
// texture regions they decode into. The generator writes the files from it, the validator checks
// them against it, and the host's loader tables and region lists are built from it, so the three
// can never disagree. Header-only: tools use it without the host.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/file_table.h"
#include "content/roster.h"

namespace vz::data::manifest {

// --- characters and art banks -----------------------------------------------------------------

inline constexpr int kCharacters = 40;  // 0-36 fighters, 37 select, 38 versus, 39 options
inline constexpr int kBankTableSize = 30;
inline constexpr int kSelectBank = 27, kVersusBank = 28, kOptionsBank = 29, kTextBank = 30,
                     kBackgroundBank = 31, kMiscBank = 0;
// The ending pictures load into the first fighter slot's bank: no fighter is loaded beside them.
inline constexpr int kEndingBank = 1;

// Character id -> art bank. Palette-swap sets share a bank; the boss (24) has a bank of its own
// (9), which no other character uses.
constexpr std::array<int16_t, kCharacters> make_id_table() {
  std::array<int16_t, kCharacters> t{};
  for (int id = 0; id < kCharacters; ++id) {
    int bank = id + 1;
    if (id == 7 || id == 8 || id == 14)
      bank = 8;
    else if (id >= 15 && id <= 17)
      bank = 17;
    else if ((id >= 18 && id <= 23) || id == 26 || id == 27)
      bank = 16;
    else if (id == 24)
      bank = 9;
    else if (id == 25)
      bank = 15;
    else if (id >= 28 && id <= 36)
      bank = id - 10;
    else if (id >= 37)
      bank = id - 10;  // 27, 28, 29
    t[size_t(id)] = int16_t(bank);
  }
  return t;
}
inline constexpr std::array<int16_t, kCharacters> kIdTable = make_id_table();

using BankTable = std::array<int16_t, kBankTableSize>;

constexpr BankTable bank_table(int first, int select, int versus, int options) {
  BankTable t{};
  t[0] = -1;
  for (int b = 1; b <= kArtSlotCount; ++b) t[size_t(b)] = int16_t(first < 0 ? -1 : first + b - 1);
  t[27] = int16_t(select);
  t[28] = int16_t(versus);
  t[29] = int16_t(options);
  return t;
}
inline constexpr BankTable kDatTable = bank_table(kFileFighterArt, kFileStances, -1, kFileOptions);
inline constexpr BankTable kDat2Table = bank_table(kFileFighterBq, kFileStances, -1, kFileOptions);
inline constexpr BankTable kFatalDatTable = bank_table(kFileFighterFatal, -1, -1, -1);
inline constexpr BankTable kVsTable =
    bank_table(kFileVersusPicture, kFileCount - 1, kFileCount - 1, kFileOptions);
inline constexpr BankTable kCodeTable = bank_table(kFileFighterCode, -1, -1, -1);

// --- sounds -------------------------------------------------------------------------------------

// Sound bank numbers the game's requests name: 0 common, 1 the arena's, 2-6 the voices (female,
// male1-male4), 7 on the characters' own banks in the order of the first set.
inline constexpr int kVoiceBankBase = 2;
inline constexpr int kCharacterBankBase = 7;
inline constexpr int kSoundRows = 27;

// A sound table entry: the game's bank number low, the bank file id high; -1 for none.
constexpr uint32_t sound_pair(int bank_number, int file_id) {
  return file_id < 0 ? 0xFFFFFFFFu : (uint32_t(file_id) << 16) | uint32_t(bank_number);
}

template <size_t N>
constexpr int find_name(const std::array<std::string_view, N>& names, std::string_view n) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == n) return int(i);
  }
  return -1;
}

// The voice of each art slot: 0 female, 1-4 male1-male4.
inline constexpr std::array<int, kArtSlotCount + 1> kSlotVoice = {
    0, 1, 0, 2, 0, 3, 4, 0, 1, 0, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 2, 2, 1};
inline constexpr std::array<std::string_view, 5> kVoiceNames = {"female", "male1", "male2", "male3",
                                                                "male4"};

// The game's number of the character bank at index `i` of the first set (6-25 and 35).
constexpr int character_bank_number(int i) {
  return i == kFileSound2 - kFileSound - 1 ? kCharacterBankBase + 20 : kCharacterBankBase + i - 6;
}

using SoundTable = std::array<std::array<uint32_t, 2>, kSoundRows>;

constexpr SoundTable make_sound_table(bool second_set) {
  SoundTable t{};
  t[0] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  for (int b = 1; b < kSoundRows; ++b) {
    const std::string_view voice = kVoiceNames[size_t(kSlotVoice[size_t(b)])];
    const std::string_view name = kArtSlots[size_t(b)].name;
    const int own_first = find_name(kSoundBanks, name);
    int voice_file = -1, own_file = -1;
    if (second_set) {
      const int v = find_name(kSoundBanks2, voice);
      voice_file = v < 0 ? -1 : kFileSound2 + v;
      const int o = find_name(kSoundBanks2, name);
      own_file = o < 0 ? -1 : kFileSound2 + o;
    } else {
      voice_file = kFileSound + find_name(kSoundBanks, voice);
      own_file = own_first < 0 ? -1 : kFileSound + own_first;
    }
    // A character's own bank keeps its number in both sets.
    const int own_number = own_first < 0 ? -1 : character_bank_number(own_first);
    t[size_t(b)] = {sound_pair(kVoiceBankBase + kSlotVoice[size_t(b)], voice_file),
                    sound_pair(own_number, own_file)};
  }
  return t;
}
inline constexpr SoundTable kSoundTable = make_sound_table(false);
inline constexpr SoundTable kSound2Table = make_sound_table(true);

// --- backgrounds --------------------------------------------------------------------------------

inline constexpr int kBackgrounds = 44;
enum class BgKind : uint8_t { single, first, second, floorless };

constexpr BgKind background_kind(int n) {
  if (n == 0 || n == 6 || n == 12 || n == 15) return BgKind::first;
  if (n == 1 || n == 3 || n == 4 || n == 13) return BgKind::second;
  if (n == 10 || n == 16 || (n >= 24 && n <= 34) || n == 43) return BgKind::floorless;
  return BgKind::single;
}

// Background number -> file id. A file serves only numbers of one kind.
// The two parts of a two-part scene have files of their own; their two-on-two arenas share one
// file per pair that holds both parts' art.
inline constexpr std::array<int16_t, kBackgrounds> kBgDatTable = {
    143, 144, 116, 148, 146, 115, 145, 114, 119, 117,  // 0-9
    136, 120, 141, 142, 116, 147, 121, 123, 124, 125,  // 10-19
    126, 127, 128, 130, 131, 132, 133, 134, 135, 135,  // 20-29
    136, 134, 137, 138, 139, 112, 112, 113, 113, 118,  // 30-39
    129, 122, 122, 140};                               // 40-43

// The arena's sound bank (bank number 1), by background number.
constexpr std::array<uint32_t, kBackgrounds> make_bg_sound_table() {
  std::array<uint32_t, kBackgrounds> t{};
  for (int n = 0; n < kBackgrounds; ++n) {
    std::string_view bank;
    switch (n % 6) {
      case 0: bank = "hell"; break;
      case 1: bank = "subwaybg"; break;
      case 2: bank = "pit3"; break;
      case 3: bank = "pool"; break;
      case 4: bank = "tomb"; break;
      default: bank = "";  // silent arenas
    }
    const int i = bank.empty() ? -1 : find_name(kSoundBanks, bank);
    t[size_t(n)] = i < 0 ? 0xFFFFFFFFu : sound_pair(1, kFileSound + i);
  }
  return t;
}
inline constexpr std::array<uint32_t, kBackgrounds> kBgSoundTable = make_bg_sound_table();

// The kind of background file `id` holds (single when no number uses it).
constexpr BgKind file_kind(int id) {
  for (int n = 0; n < kBackgrounds; ++n) {
    if (kBgDatTable[size_t(n)] == id) return background_kind(n);
  }
  return BgKind::single;
}
constexpr bool kinds_agree() {
  for (int n = 0; n < kBackgrounds; ++n) {
    if (file_kind(kBgDatTable[size_t(n)]) != background_kind(n)) return false;
  }
  return true;
}
static_assert(kinds_agree(), "a background file serves numbers of different kinds");

// --- art ----------------------------------------------------------------------------------------

// Floors: three bands of 320 texels side by side; three bands stacked must fit one 256-row page.
inline constexpr int kFloorWidth = 960;
inline constexpr int kMaxFloorRows = 85;

// A group of frames that decode into the same texture regions; every frame of a group has the
// group's size.
struct FrameGroup {
  uint8_t width, height;
  uint8_t frames;
  uint8_t regions;  // how many objects of one player can show frames of the group at once
};

enum class Codec : uint8_t { rle, huffman, bq };

// Frames of a change of form: after the bank's 10-byte headers, `count` 12-byte ones (the
// palette number after the 10 bytes) for frames `first` .. of group `group`.
struct FormFrames {
  uint8_t group, first, count;
  uint8_t palette;
};

// Frames drawn ahead of their anchor: after the change-of-form headers, `count` 10-byte ones
// repeating frames 0 .. of group `group` with the x anchor `columns` image columns further back,
// for a figure that shows that far ahead of the point it is placed by.
struct AheadFrames {
  uint8_t group, count;
  int16_t columns;
};

// The decoded art of a bank: its codec, its groups, its palettes (colours each), the frames that
// also have a change-of-form header, and those repeated ahead of their anchor.
struct DecodedArt {
  Codec codec;
  std::array<FrameGroup, 4> groups;
  uint8_t group_count;
  uint8_t palettes;
  uint8_t colours;
  FormFrames forms;
  AheadFrames ahead{};
};

// A fighter bank: its poses (content/pose_content.h), small frames (far-away and projectile), the body frames the finishing moves and
// reactions show (content/body_content.h; up to four pieces of one body at once), and the
// body lying on its back.
// Each fighter bank carries every palette number the fighters' tables name (normal, alternate,
// flicker, frozen, all-black, all-white and disguise looks: content/character_content.h).
inline constexpr int kPoseFrames = 112, kBodyFrames = 26, kFormFrames = 5, kFirstFormFrame = 21,
                     kFighterPalettes = 31;
// Grisk's ghost stands on its victim 128 px ahead of the point it is placed by: every pose
// repeated 102 columns (127.5 px) ahead of its anchor.
inline constexpr int kAheadColumns = 102;
// The small group: three far-away pictures, then the fighter's projectile (two flight frames, two
// burst frames: content/projectile_content.h), then the fighter as a baby, then the special
// moves' own pictures (content/move_art_content.h).
inline constexpr int kSmallGroup = 1, kFarFrames = 3, kZapFrames = 4, kBabyFrames = 1,
                     kMoveFrames = 26;
inline constexpr int kBabyFrame = kFarFrames + kZapFrames;
inline constexpr int kFirstMoveFrame = kBabyFrame + kBabyFrames;
// The body group ends with the animals the fighters of the bank turn into: kAnimalFrames
// pictures for each of up to kAnimals fighters (content/animal_content.h). They share the
// body group's regions: a player's pages have no room for a group of their own.
inline constexpr int kAnimals = 6, kAnimalFrames = 6;
inline constexpr int kFirstAnimalFrame = kBodyFrames;
// After the animals, the great mouth of a finishing move (content/mouth_content.h).
inline constexpr int kMouthFrames = 7;
inline constexpr int kFirstMouthFrame = kFirstAnimalFrame + kAnimals * kAnimalFrames;
// The wide group: the body lying on its back (its frame only kLyingWidth columns wide), then a
// tongue stretched out to grab in kGrabFrames lengths (content/move_art_content.h). One object of
// a player shows either at a time.
inline constexpr int kWideWidth = 184, kLyingWidth = 112, kGrabFrames = 15;
// clang-format off
inline constexpr DecodedArt kFighterArt = {
    Codec::rle, {{{96, 112, kPoseFrames, 2}, {48, 40, kFirstMoveFrame + kMoveFrames, 3}, {80, 112, kBodyFrames + kAnimals * kAnimalFrames + kMouthFrames, 4}, {kWideWidth, 32, 1 + kGrabFrames, 1}}}, 4, kFighterPalettes, 48,
    {2, kFirstFormFrame, kFormFrames, 0}, {0, kPoseFrames, kAheadColumns}};
// clang-format on
// The select screen's stances file: every art bank's stance, then its victory pose, and a palette
// for every fighter (palette = character id): the fighters who share a bank's figure each stand in
// the colours they fight in.
inline constexpr DecodedArt kStanceArt = {
    Codec::rle, {{{56, 88, kArtSlotCount, 2}, {56, 88, kArtSlotCount, 2}}},
    2,          vz::content::roster::kFighters,
    48,         {0, 0, 0, 0}};
// A versus picture: one frame in every palette number its bank's fighters use, so each
// character who shares the bank shows in his own colours (and a mirror match's right side in the
// alternate ones), as in the fight.
inline constexpr DecodedArt kVersusArt = {Codec::rle, {{{144, 200, 1, 1}}}, 1, kFighterPalettes,
                                          48,         {0, 0, 0, 0}};
// The options screen's picture set: five block icons, three frames of each block's emblem, the
// two volume frames (content/mode_content.h).
inline constexpr DecodedArt kOptionsArt = {
    Codec::bq, {{{48, 44, 5, 5}, {128, 96, 15, 1}, {72, 18, 2, 2}}}, 3, 1, 48, {0, 0, 0, 0}};

// The one Huffman bank: the first slot's finishing art, so that codec is used end to end.
inline constexpr int kHuffmanFile = kFileFighterFatal;

// What file `id` holds when it is decoded art, with the codec it is written in.
constexpr bool decoded_art(int id, DecodedArt& art) {
  if (id >= kFileFighterArt && id < kFileFighterArt + kArtSlotCount) {
    art = kFighterArt;
  } else if (id >= kFileFighterBq && id < kFileFighterBq + kArtSlotCount) {
    art = kFighterArt;
    art.codec = Codec::bq;
  } else if (id >= kFileFighterFatal && id < kFileFighterFatal + kArtSlotCount) {
    art = kFighterArt;
    if (id == kHuffmanFile) art.codec = Codec::huffman;
  } else if (id == kFileStances) {
    art = kStanceArt;
  } else if (id == kFileOptions) {
    art = kOptionsArt;
  } else if (id >= kFileVersusPicture && id < kFileCount) {
    art = kVersusArt;
  } else {
    return false;
  }
  return true;
}

// The art bank a decoded-art file is made for (its image references name it).
constexpr int decoded_bank(int id) {
  if (id >= kFileFighterArt && id < kFileFighterArt + kArtSlotCount)
    return id - kFileFighterArt + 1;
  if (id >= kFileFighterBq && id < kFileFighterBq + kArtSlotCount) return id - kFileFighterBq + 1;
  if (id >= kFileFighterFatal && id < kFileFighterFatal + kArtSlotCount)
    return id - kFileFighterFatal + 1;
  if (id == kFileStances) return kSelectBank;
  if (id == kFileOptions) return kOptionsBank;
  if (id == kFileText) return kTextBank;
  // A versus picture is its owner's, whichever slots show it.
  if (id >= kFileVersusPicture && id < kFileCount)
    return kArtSlots[size_t(id - kFileVersusPicture + 1)].versus_from;
  return -1;
}

// Resident art: whole pages uploaded at load, frames named by page, u and v.
struct ResidentArt {
  uint8_t pages8, pages4;
  uint8_t frames;  // frames of 8-bit art, one per 8-bit page (the first page of a floored
                   // background holds its floor instead)
  uint8_t palettes;
};

// Background layouts: the floor goes to the first 8-bit page, the arena's tiles to the others
// (their frame headers are the arena content's, content/arena_content.h).
inline constexpr ResidentArt kFlooredBackground = {6, 0, 0, 2};
inline constexpr ResidentArt kFloorlessBackground = {5, 0, 0, 2};
// The picture endings' background shares the free pages with an ending picture and misc art.
inline constexpr int kEndingPictureBackground = 43;
inline constexpr ResidentArt kEndingBackgroundArt = {4, 0, 0, 2};
// The ladder's background shares the free pages with misc art and the versus art (the towers
// stand on it): its one scene's tiles on two pages.
inline constexpr int kLadderBackground = 32;
inline constexpr ResidentArt kLadderBackgroundArt = {2, 0, 0, 2};
// Screens' resident art: misc (bank 0) carries the 4-bit page the text decodes into, the fonts'
// frame headers (the kernel content's font layout), the effects' pictures on its 8-bit page
// (content/fx_content.h) and the match overlay's on a second 4-bit page
// (score_content.h).
inline constexpr ResidentArt kMiscArt = {1, 2, 1, 1};
inline constexpr ResidentArt kScreenArt = {2, 0, 2, 1};
// The versus screen's and the ladder's art: backdrop quarters, code boxes, counter, emblem,
// letters, rungs, badge, tower labels, portraits and the treasure symbols
// (content/versus_content.h), on four pages: with misc art and the ladder's background it fills
// the free pages.
inline constexpr ResidentArt kVersusScreenArt = {4, 0, 109, 11};
// Mode select's picture: four tiles and the cursor (content/mode_content.h); the cursor
// blinks between its palettes 1 and 3.
// The title picture's four quarters follow on two pages of their own
// (content/select_content.h).
inline constexpr ResidentArt kLogoArt = {4, 0, 9, 4};
// Fighter select's art: the faces, box frames, cursors and signs, the opening's panels,
// backdrops and pedestals on five pages (content/select_content.h), and a palette for
// each cursor blink number.
inline constexpr ResidentArt kSelectArt = {5, 0, 64, 0x39};

constexpr bool is_background_file(int id) { return id >= kFileBackground && id < kFileMap; }
constexpr bool resident_art(int id, ResidentArt& art) {
  if (is_background_file(id)) {
    art = id == kBgDatTable[kEndingPictureBackground] ? kEndingBackgroundArt
          : id == kBgDatTable[kLadderBackground]      ? kLadderBackgroundArt
          : file_kind(id) == BgKind::floorless        ? kFloorlessBackground
                                                      : kFlooredBackground;
  } else if (id == kFileMisc) {
    art = kMiscArt;
  } else if (id == kFileLogo) {
    art = kLogoArt;
  } else if (id == kFileSelect) {
    art = kSelectArt;
  } else if (id == kFileVersus) {
    art = kVersusScreenArt;
  } else if (id >= kFileEnding && id < kFileSound) {
    art = kScreenArt;
  } else {
    return false;
  }
  return true;
}

// The art bank a resident-art file is loaded as.
constexpr int resident_bank(int id) {
  if (is_background_file(id)) return kBackgroundBank;
  if (id == kFileMisc) return kMiscBank;
  // The front end's screens: no arena is loaded beside them.
  if (id == kFileSelect || id == kFileLogo) return kBackgroundBank;
  // The ladder's towers stand on a background: its art keeps a bank of its own, which no screen
  // that loads it fills with anything else.
  if (id == kFileVersus) return kOptionsBank;
  return kEndingBank;  // the ending pictures
}

// Resident frame sizes (8-bit texels): one frame per page from column 64 (the floor of a
// floored background spills 64 texels into the next 8-bit page).
inline constexpr int kResidentFrameU = 64;
inline constexpr int kResidentFrameW = 176, kResidentFrameH = 240;

// Files the data set holds: every one the program reads. The maps and the front-end overlay
// are not read (the block maps are the game's tables; the front end is part of the program).
constexpr bool generated(int id) {
  return id != kFileFluff && !(id >= kFileMap && id < kFileEnding);
}

// Frame header of the game (10 bytes): u32 image reference, u8 width, u8 height, i16 x anchor,
// i16 y anchor. Decoded art keeps its headers right after the bank's first word; resident art
// right after the block's three words.
inline constexpr uint32_t kFrameHeaderSize = 10;
inline constexpr uint32_t kDecodedHeadersAt = 4;
inline constexpr uint32_t kResidentHeadersAt = 12;

// The frame reference the game stores (object `oshape`) for frame `index` of a decoded bank
// loaded as `bank`: the header's offset, the group in bits 16-23, the bank in 24-29.
constexpr uint32_t decoded_frame_ref(int bank, int group, int index) {
  return (uint32_t(bank) << 24) | (uint32_t(group) << 16) |
         (kDecodedHeadersAt + kFrameHeaderSize * uint32_t(index));
}

// Frames of a decoded bank, and the index of the first frame of `group` (counted over groups).
constexpr int frame_count(const DecodedArt& art) {
  int n = 0;
  for (int g = 0; g < art.group_count; ++g) n += art.groups[size_t(g)].frames;
  return n;
}
constexpr int first_frame(const DecodedArt& art, int group) {
  int n = 0;
  for (int g = 0; g < group && g < art.group_count; ++g) n += art.groups[size_t(g)].frames;
  return n;
}
// The frame reference of frame `index` of `group` (counted in the group).
constexpr uint32_t group_frame_ref(const DecodedArt& art, int bank, int group, int index) {
  return decoded_frame_ref(bank, group, first_frame(art, group) + index);
}

// Change-of-form headers (12 bytes) follow the 10-byte ones; the reference of the k-th.
inline constexpr uint32_t kFormHeaderSize = 12;
constexpr uint32_t form_header_at(const DecodedArt& art, int k) {
  return kDecodedHeadersAt + kFrameHeaderSize * uint32_t(frame_count(art)) +
         kFormHeaderSize * uint32_t(k);
}
constexpr uint32_t form_frame_ref(const DecodedArt& art, int bank, int k) {
  return (uint32_t(bank) << 24) | (uint32_t(art.forms.group) << 16) | form_header_at(art, k);
}
// The headers ahead of their anchor follow the change-of-form ones; the reference of the k-th.
constexpr uint32_t ahead_header_at(const DecodedArt& art, int k) {
  return form_header_at(art, art.forms.count) + kFrameHeaderSize * uint32_t(k);
}
constexpr uint32_t ahead_frame_ref(const DecodedArt& art, int bank, int k) {
  return (uint32_t(bank) << 24) | (uint32_t(art.ahead.group) << 16) | ahead_header_at(art, k);
}
// Bytes of a decoded bank's headers, rounded to whole words.
constexpr uint32_t decoded_headers_size(const DecodedArt& art) {
  return (ahead_header_at(art, art.ahead.count) - kDecodedHeadersAt + 3) & ~3u;
}

// --- texture regions ----------------------------------------------------------------------------

// A player's regions lie in three 64-unit page columns from its first page: relative page 0
// covers texels 0-255 of the area, relative page 1 texels 128-383. 384 x 256 texels in all.
inline constexpr int kPlayerAreaW = 384, kPlayerAreaH = 256;

struct Region {
  int16_t group, page, u, v;
};

// The regions of a decoded bank, shelf-packed into the player's area: each region holds one
// frame of its group. Empty when they do not fit (the validator reports it).
inline std::vector<Region> regions_for(const DecodedArt& art) {
  std::vector<Region> out;
  int x = 0, y = 0, shelf = 0;
  for (int g = 0; g < art.group_count; ++g) {
    const FrameGroup& grp = art.groups[size_t(g)];
    // 8-bit texels are uploaded in 16-bit units: regions start on even texels.
    const int w = (grp.width + 3) & ~3, h = grp.height;
    for (int r = 0; r < grp.regions; ++r) {
      if (x + w > kPlayerAreaW) {
        x = 0;
        y += shelf;
        shelf = 0;
      }
      // Page 1 starts 128 texels into the area: a region that crosses texel 256 must start
      // in page 1.
      if (x + w > 256 && x < 128) x = 128;
      if (x + w > kPlayerAreaW || y + h > kPlayerAreaH) return {};
      const int page = x + w > 256 ? 1 : 0;
      out.push_back({int16_t(g), int16_t(page), int16_t(x - 128 * page), int16_t(y)});
      x += w;
      if (h > shelf) shelf = h;
    }
  }
  return out;
}

// The text bank's regions: its glyphs decode into the misc art's 4-bit page, in a grid of cells
// as large as the largest glyph from row 1 down, so that every glyph a screen shows has a cell
// of its own. 4-bit texels: a cell's u is a multiple of 4, so it starts on a 16-bit unit.
inline constexpr int kGlyphCell = 16;
inline constexpr int kGlyphCellsAcross = 256 / kGlyphCell;
inline constexpr int kGlyphCellRows = (256 - 1) / kGlyphCell;
inline constexpr int kGlyphCells = kGlyphCellsAcross * kGlyphCellRows;

inline std::vector<Region> text_regions() {
  std::vector<Region> out;
  for (int row = 0; row < kGlyphCellRows; ++row)
    for (int col = 0; col < kGlyphCellsAcross; ++col)
      out.push_back({0, 0, int16_t(col * kGlyphCell), int16_t(1 + row * kGlyphCell)});
  return out;
}

}  // namespace vz::data::manifest
