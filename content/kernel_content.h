// Authored content of the game kernel, the one place it is written down: the rows of the common
// sound table, the voice groups, the fighters' own sound lists, and the three fonts of the on-screen text. The data generator
// draws the font art from it and the game builds its tables from it, so the font references and
// the art's frame headers always agree. Header-only constant data: nothing here runs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/manifest.h"
#include "content/roster.h"

namespace vz::content {

// Sound request words.
constexpr uint32_t effect(uint32_t bank, uint32_t sample, int8_t volume = 0) {
  return 0x40000000u | (bank & 63) << 23 | (sample & 255) << 15 | static_cast<uint8_t>(volume);
}
constexpr uint32_t cd_track(uint32_t n) { return 0x80000000u | (n & 0xFFF); }
constexpr uint32_t stream(uint32_t n) { return 0xC0000000u | (n & 0xFFF); }

// The common bank (bank 0) holds every effect the kernel names.
constexpr uint32_t kCommonBank = 0;

// ---- The common sound table -------------------------------------------------------------------

constexpr uint32_t kTripleSndtabSize = 220;

struct SoundRow {
  uint32_t index;
  uint32_t word;
  std::string_view what;
};

// The front-end screens' bank (file 231): mode select, options and continue load it in place
// of the common bank.
constexpr uint32_t kScreenBank = 34;

// The fighter-select screen's bank (file 228), loaded in place of the common bank there.
constexpr uint32_t kSelectBank = 26;

// The common table's rows that the game plays by name. A generic row (kSoundRows) plays the
// common bank's sample of its number, a row outside them is silent.
namespace snd {
// clang-format off
constexpr uint32_t kBlast = 0;          // an explosion's blast (silent); kBoom follows
constexpr uint32_t kBoom = 1;           // a boom: explosions, thunder, the bell tower's strokes
constexpr uint32_t kHeavySwing = 2;     // the quick roundhouse, a boss's hammer and slam
constexpr uint32_t kDoorsSlide = 3, kDoorsShut = 4;  // continue
constexpr uint32_t kAmbience = 5;       // an arena's ambient loop
constexpr uint32_t kBallHit = 7;        // the bouncing ball strikes home
constexpr uint32_t kBallBlocked = 8;    // ... or is blocked
constexpr uint32_t kGong = 0x0B;        // intro picture 4, the bell's last stroke, an uppercut
constexpr uint32_t kP1CursorMoves = 0x0C, kP2CursorMoves = 0x0D;  // fighter select; the
constexpr uint32_t kP1Picks = 0x0E, kP2Picks = 0x0F;              // treasure screen's blink
constexpr uint32_t kFight = 0x10;       // after the round caption
constexpr uint32_t kRound1 = 0x11, kRound2 = 0x12, kRound3 = 0x13, kRound4 = 0x14;
constexpr uint32_t kClockWarning = 0x17;  // the last seconds of a round
constexpr uint32_t kFinishCaption1 = 21, kFinishCaption2 = 22;  // the growing title words
constexpr uint32_t kLanding = 24;       // a jump lands
constexpr uint32_t kPeekCall = 27;      // the corner peek's call, the minigame's ship back
constexpr uint32_t kEntryBack = 0x1C;   // initials entry
constexpr uint32_t kElectrocuted = 30;
constexpr uint32_t kFlameBurst = 31;    // a loud ground explosion, a flame
constexpr uint32_t kRemainsShown = 32, kRemainsStabbed = 33;
constexpr uint32_t kGore = 36;          // flesh torn: bleeding, a mouthful swallowed, a stretch
constexpr uint32_t kGoreSplat = 37;     // blood splashing: a bite, a cut, a stretch
constexpr uint32_t kMagic = 39;         // a morph, a teleport, the spell of a finish
constexpr uint32_t kLavaSplash = 0x5F;
constexpr uint32_t kSpotless = 97;      // a round won without a scratch
constexpr uint32_t kGrimtideTitle = 98; // the finish's title, kinds 1 and 2
constexpr uint32_t kThunder = 0x66;     // the thunderclap's roll; the lava's answer to both runs
constexpr uint32_t kAmicadeTitle = 104;
constexpr uint32_t kUppercutRareCall = 107;
constexpr uint32_t kWaveCleared = 0x6D; // the minigame
constexpr uint32_t kScreenCursor = 0x6E, kScreenChosen = 0x6F;  // the screens' bank
constexpr uint32_t kRipScream = 0x70;   // a victim torn apart
constexpr uint32_t kPop = 113;          // a warning label shows, a hop lands
constexpr uint32_t kFullBar = 114;      // a round won with a full power bar
// The announcer's praise (intro pictures, a throw, a full power meter, the cast) and cheers.
constexpr uint32_t kSuperb = 0x74, kWellDone = 0x75, kExcellent = 0x7C, kOutstanding = 126;
constexpr uint32_t kCheer1 = 121, kCheer2 = 122, kCheer3 = 0x7B;
constexpr uint32_t kFlash = 0x7F;       // an ending's flashes
constexpr uint32_t kShot = 0x80;        // the minigame's ship fires
constexpr uint32_t kCrash = 0x81;       // a slam's impact, a morph's burst, the minigame's ship hit
constexpr uint32_t kGameOver = 0x82;    // the minigame
constexpr uint32_t kTrainStrikes = 0x83, kTrainApproaches = 0x84, kTrainRumbles = 0x85,
                   kTrainGone = 0x86;
constexpr uint32_t kRumble = 0x87, kRumbleLow = 0x88;  // an ending's quake, a frozen victim
constexpr uint32_t kCodeRefused = 0x8F; // a code entered wrong, now and then
constexpr uint32_t kHorn = 138;         // a friendly finish's horn
constexpr uint32_t kVehicleArrives = 139;
constexpr uint32_t kTransform = 140;    // a burst: turned into an animal or a baby, a closing
constexpr uint32_t kBabyCry = 141;
constexpr uint32_t kAnimalRoar = 0x92;
constexpr uint32_t kFeraluxTitle = 149;
constexpr uint32_t kLadderZoom = 0xB0, kLadderTower1 = 0xB3, kLadderChoosePath = 0xB4,
                   kLadderTower4 = 0xBA, kLadderTower2 = 0xBB, kLadderTower3 = 0xBC;
constexpr uint32_t kScreenPick = 0xB1;  // the screens' bank: a block or row picked
constexpr uint32_t kScreenStep = 0xB2;  // the screens' bank: a step of the cursor or a value
constexpr uint32_t kVersusMeet = 0xBD;
constexpr uint32_t kWoodEyes = 0xBF;    // the wood arena's eyes blink
constexpr uint32_t kSpikesHit = 0xC0, kRemainsBob = 0xC1, kRemainsSink = 0xC2,
                   kPoolSplash = 0xC3;  // arena falls
constexpr uint32_t kFriendLands = 0xCE; // a friendly finish: the jump lands
constexpr uint32_t kSelectArena = 0xCF; // also the cast's boom
constexpr uint32_t kTreasureMoves = 0xD1;
constexpr uint32_t kMeterFire = 208;    // a power meter bursts into flame
constexpr uint32_t kRavagixTitle = 217;
constexpr uint32_t kSelectRefused = 0xD8;
constexpr uint32_t kAnimalStomp = 0xDA;
constexpr uint32_t kBolt = 219;         // a lightning bolt of a finish
// clang-format on
}  // namespace snd

// The common bank's samples made for one row each: two spoken titles, a flame and a bolt.
constexpr uint32_t kFeraluxTitleSample = 110, kRavagixTitleSample = 111, kMeterFireSample = 20,
                   kBoltSample = 18;

// Rows with a fixed meaning.
inline constexpr SoundRow kNamedSounds[] = {
    {snd::kP1CursorMoves, effect(kSelectBank, 0), "fighter select: player 1's cursor moves"},
    {snd::kP2CursorMoves, effect(kSelectBank, 1), "fighter select: player 2's cursor moves"},
    {snd::kP1Picks, effect(kSelectBank, 2), "fighter select: player 1 picks"},
    {snd::kP2Picks, effect(kSelectBank, 3), "fighter select: player 2 picks"},
    {snd::kSelectArena, effect(kSelectBank, 4), "fighter select: the arena choice"},
    {snd::kSelectRefused, effect(kSelectBank, 5), "fighter select: a morph pick refused"},
    {snd::kDoorsSlide, effect(kScreenBank, 3), "continue: the doors slide"},
    {snd::kDoorsShut, effect(kScreenBank, 4), "continue: the doors shut"},
    {snd::kScreenCursor, effect(kScreenBank, 0), "mode select: the cursor moves"},
    {snd::kScreenChosen, effect(kScreenBank, 1), "mode select and options: chosen, revealed"},
    {snd::kScreenPick, effect(kScreenBank, 2), "options: a block or row picked"},
    {snd::kScreenStep, effect(kScreenBank, 5), "options: a step of the cursor or a value"},
    {snd::kLadderZoom, effect(kScreenBank, 6), "ladder: the chosen tower zooms in"},
    {snd::kLadderTower1, effect(kScreenBank, 7), "ladder: the first tower's call"},
    {snd::kLadderChoosePath, effect(kScreenBank, 8), "ladder: choose your path"},
    {snd::kLadderTower4, effect(kScreenBank, 9), "ladder: the fourth tower's call"},
    {snd::kLadderTower2, effect(kScreenBank, 10), "ladder: the second tower's call"},
    {snd::kLadderTower3, effect(kScreenBank, 11), "ladder: the third tower's call"},
    {snd::kVersusMeet, effect(kScreenBank, 12), "versus: the fighters meet"},
    {snd::kTreasureMoves, effect(kScreenBank, 13), "treasure screen: the choice moves"},
    {snd::kGong, effect(kCommonBank, 11), "intro picture 4: a gong"},
    {snd::kFight, effect(kCommonBank, 16), "after the round caption: fight"},
    {snd::kRound1, stream(0x20), "announcer: round 1"},
    {snd::kRound2, stream(0x2E), "announcer: round 2"},
    {snd::kRound3, stream(0x2D), "announcer: round 3"},
    {snd::kRound4, stream(0x2B), "announcer: round 4"},
    {snd::kClockWarning, effect(kCommonBank, 23, -16), "clock warning in the last seconds"},
    {snd::kEntryBack, effect(kCommonBank, 28), "initials entry: back"},
    {snd::kSuperb, effect(kCommonBank, 116), "intro picture 2"},
    {snd::kWellDone, effect(kCommonBank, 117), "intro picture 3"},
    {snd::kCheer3, effect(kCommonBank, 123), "intro picture 5"},
    {snd::kExcellent, effect(kCommonBank, 124), "intro picture 1"},
    // The animal finishing moves.
    {snd::kAnimalRoar, effect(kCommonBank, 19), "animal finish: the roar"},
    {snd::kAnimalStomp, effect(kCommonBank, 91), "animal finish: the stomp"},
    {snd::kSpikesHit, effect(kCommonBank, 97), "arena fall: the body hits the ceiling's spikes"},
    {snd::kRemainsBob, effect(kCommonBank, 98), "arena fall: the remains bob up in the pool"},
    {snd::kRemainsSink, effect(kCommonBank, 99), "arena fall: the remains go under"},
    {snd::kPoolSplash, effect(kCommonBank, 100), "arena fall: the splash into the pool"},
    {snd::kFriendLands, effect(kCommonBank, 78), "a friendly finish: the jump lands"},
    // Samples no other row plays (the generator makes them for these rows): the round 4 call's
    // (a stream plays it), the screens' two (their own bank plays them) and row 145's.
    {snd::kFeraluxTitle, effect(kCommonBank, kFeraluxTitleSample), "the Feralux title's call"},
    {snd::kRavagixTitle, effect(kCommonBank, kRavagixTitleSample), "the Ravagix title's call"},
    {snd::kMeterFire, effect(kCommonBank, kMeterFireSample),
     "a full power meter bursts into flame"},
    {snd::kBolt, effect(kCommonBank, kBoltSample), "a finish's lightning bolt"},
};

constexpr bool named_rows_distinct_and_inside() {
  for (size_t i = 0; i < std::size(kNamedSounds); ++i) {
    if (kNamedSounds[i].index >= kTripleSndtabSize) return false;
    for (size_t j = 0; j < i; ++j)
      if (kNamedSounds[j].index == kNamedSounds[i].index) return false;
  }
  return true;
}
static_assert(named_rows_distinct_and_inside(), "two named rows share an index, or one is outside");

// Every other row of these ranges plays the common bank's sample of the same number (modulo the
// bank's size); the rest are silent. Rows 40-62 and 196-205 are the fighters' names that the
// announcer calls; rows 63-93 and 210-215 his call of a round's winner. Nothing plays row 145:
// its sample is the bolt's.
struct RowRange {
  uint32_t first, last;
};
inline constexpr RowRange kSoundRows[] = {{1, 144}, {196, 205}, {210, 215}};
constexpr uint32_t kCommonSamples = 127;

// The common table's row of the announcer calling a fighter's name, by Character id.
constexpr uint32_t name_row(uint32_t id) {
  constexpr uint32_t kLast[4] = {49, 42, 201, 40};
  return id <= 22 ? 40 + id : id <= 32 ? 196 + id - 23 : id < 37 ? kLast[id - 33] : 0;
}

// The common table's row of the announcer calling a round's winner, by Character id.
constexpr uint32_t winner_row(uint32_t id) { return id < 31 ? 63 + id : 179 + id; }

// The names are spoken where fighters are chosen, with only the select screen's bank loaded:
// they are its samples from kSelectNameFirst on, one a row (the last four fighters share rows).
constexpr uint32_t kNameRows = 33, kSelectNameFirst = 32;

constexpr std::array<uint32_t, kTripleSndtabSize> triple_sndtab_rows() {
  std::array<uint32_t, kTripleSndtabSize> t{};
  for (const RowRange& r : kSoundRows)
    for (uint32_t i = r.first; i <= r.last; ++i) t[i] = effect(kCommonBank, i % kCommonSamples);
  for (uint32_t id = 0; id < kNameRows; ++id)
    t[name_row(id)] = effect(kSelectBank, kSelectNameFirst + id);
  for (const SoundRow& r : kNamedSounds) t[r.index] = r.word;
  return t;
}

// The inline lists of the rsnd_ pickers: up to five request words each (0: silent).
struct InlineList {
  std::string_view routine;
  uint32_t count;
  std::array<uint32_t, 5> words;
};

inline constexpr InlineList kInlineLists[] = {
    {"rsnd_enemy_boom", 3, {effect(0, 40), effect(0, 41), effect(0, 42)}},
    {"rsnd_vo_bonus_win", 5, {}},
    {"rsnd_stab", 4, {effect(0, 43), effect(0, 43), effect(0, 43), effect(0, 43)}},
    {"rsnd_footstep", 4, {effect(0, 44), effect(0, 44), effect(0, 44), effect(0, 44)}},
    {"rsnd_big_block", 2, {effect(0, 45), effect(0, 45)}},
    {"rsnd_small_block", 2, {effect(0, 46), effect(0, 46)}},
    {"rsnd_smack", 2, {effect(0, 47), effect(0, 47)}},
    {"rsnd_med_smack", 3, {effect(0, 48), effect(0, 48), effect(0, 48)}},
    {"rsnd_klang", 2, {}},
    {"rsnd_big_smack", 2, {effect(0, 49), effect(0, 49)}},
    {"rsnd_splish", 5, {effect(0, 50), effect(0, 51), effect(0, 52), effect(0, 53), effect(0, 54)}},
    {"rsnd_body_hit", 2, {effect(0, 55), effect(0, 56)}},
    {"rsnd_ground", 4, {effect(0, 57), effect(0, 58), effect(0, 59), effect(0, 57, -24)}},
    {"rsnd_whoosh",
     4,
     {effect(0, 60) | 0x100, effect(0, 60) | 0x200, effect(0, 60) | 0x300, effect(0, 60) | 0x400}},
    {"rsnd_big_whoosh", 2, {effect(0, 61), effect(0, 61)}},
};

// ---- Voice groups -----------------------------------------------------------------------------

constexpr uint32_t kVoiceSets = 9;
constexpr uint32_t kGroups = 10;
// Codes per voice set, by group (the game names the groups kVoiceEffort .. kVoiceDeath).
inline constexpr uint32_t kGroupCodes[kGroups] = {2, 1, 2, 1, 1, 1, 3, 1, 1, 1};
// The voice set of each fighter by Character id; -1: no group sounds.
inline constexpr int16_t kVoiceSetOf[roster::kFighters] = {0, 1, 2, 3, 4,  5, 6,  7, 8, 0, 1, 2,  3,
                                                           4, 5, 6, 7, 8,  0, 1,  2, 3, 4, 5, -1, 6,
                                                           7, 8, 0, 1, -1, 2, -1, 3, 4, 5, 6};
// Voices live in the common bank from this sample on: voice set v, group g, code k takes sample
// kFirstVoiceSample + (v * 14 + first code of g + k) modulo what is left of the bank. The
// reduced set uses the same samples a step quieter.
constexpr uint32_t kFirstVoiceSample = 0;
constexpr uint32_t kCodesPerVoiceSet = 14;  // the sum of kGroupCodes
constexpr int8_t kReducedVolume = -32;

constexpr uint32_t voice_code(bool reduced, uint32_t group, uint32_t set, uint32_t k) {
  uint32_t first = 0;
  for (uint32_t g = 0; g < group; ++g) first += kGroupCodes[g];
  uint32_t sample = kFirstVoiceSample + (set * kCodesPerVoiceSet + first + k) % kCommonSamples;
  return effect(kCommonBank, sample, reduced ? kReducedVolume : int8_t{0});
}

// ---- Fighters' own sound lists ---------------------------------------------------------------

// Each fighter's list holds kFighterSounds request words by fighter sound number. They come from
// the banks the loader loads with the fighter: its voice bank and its own bank (the sound table's
// row of the fighter's art bank), numbered as the loader numbers them. Numbers below
// kVoiceSounds are the fighter's voice, the others its own bank's sounds (its voice again when it
// has no bank of its own); number 4 is its name as the announcer calls it. Fighters that share a
// bank start at different samples, so each sounds like itself.
constexpr uint32_t kFighterCount = roster::kFighters;
constexpr uint32_t kFighterSounds = 36;
constexpr uint32_t kNameSound = 4;
constexpr uint32_t kVoiceSounds = 8;
constexpr uint32_t kFighterBankSamples = 32;  // samples in each voice and fighter bank

struct FighterSounds {
  std::string_view bank;  // its art bank, by name
  uint8_t voice_first;    // the voice bank's sample of sound number 0
  uint8_t own_first;      // the own bank's sample of sound number kVoiceSounds
};
inline constexpr FighterSounds kFighterSoundRows[kFighterCount] = {
    {"tavro", 0, 0},    {"quilla", 8, 0},  {"morv", 16, 0},    {"ashtel", 24, 0},
    {"halvor", 0, 0},   {"dunvar", 8, 0},  {"vaelis", 16, 0},  {"ninja", 24, 0},
    {"ninja", 0, 4},    {"dorin", 8, 0},   {"skarn", 16, 0},   {"irrath", 24, 0},
    {"xerin", 0, 0},    {"drelmo", 8, 0},  {"ninja", 16, 8},   {"fninja", 24, 0},
    {"fninja", 0, 4},   {"fninja", 8, 8},  {"clan", 16, 0},    {"clan", 24, 4},
    {"clan", 0, 8},     {"clan", 8, 12},   {"clan", 16, 16},   {"clan", 24, 20},
    {"belvane", 0, 0},  {"orrug", 8, 0},   {"clan", 16, 24},   {"clan", 24, 28},
    {"zorrin", 0, 0},   {"tyvask", 8, 0},  {"wepuru", 16, 0},  {"zavo", 24, 0},
    {"vorth", 0, 0},    {"hathead", 8, 0}, {"oldmorv", 16, 0}, {"oldzorrin", 24, 0},
    {"oldtavro", 0, 0},
};

constexpr bool fighter_rows_name_their_banks() {
  for (uint32_t id = 0; id < kFighterCount; ++id)
    if (data::kArtSlots[size_t(data::manifest::kIdTable[id])].name != kFighterSoundRows[id].bank)
      return false;
  return true;
}
static_assert(fighter_rows_name_their_banks(), "a fighter's sound row names another art bank");

// Entry `n` of fighter `id`'s list in the normal or the reduced set; 0 is silent. The reduced set
// loads fewer banks: a sound whose bank it leaves out is silent there.
constexpr uint32_t fighter_sound(uint32_t id, uint32_t n, bool reduced) {
  namespace mf = data::manifest;
  if (id >= kFighterCount || n >= kFighterSounds) return 0;
  // The fight loads the common bank: a fighter's own name call is its sample there.
  if (n == kNameSound) return effect(kCommonBank, name_row(id) % kCommonSamples);
  const size_t art = size_t(mf::kIdTable[id]);
  const bool own = n >= kVoiceSounds && mf::kSoundTable[art][1] != 0xFFFFFFFFu;
  const size_t which = own ? 1 : 0;
  if (reduced && mf::kSound2Table[art][which] == 0xFFFFFFFFu) return 0;
  const uint32_t bank = mf::kSoundTable[art][which] & 0xFFFF;
  const uint32_t first = own ? kFighterSoundRows[id].own_first + n - kVoiceSounds
                             : kFighterSoundRows[id].voice_first + n;
  return effect(bank, first % kFighterBankSamples);
}

// ---- Fonts ------------------------------------------------------------------------------------

// The glyph art is drawn from the data set's 8x8 glyph set: `scale` times larger, or, with `ink`
// set, its 7 x 7 ink stretched to `ink` x `ink` pixels; each glyph a cell of `cell` pixels wide
// (0: as wide as its ink plus one pixel of gap) and `height` rows (even: the text bank's codec
// stores pairs of rows). Letters carry a shade one pixel below and right of their ink.
// `line_step` is how far the formatting printer moves down for a line feed.
struct FontStyle {
  std::string_view name;
  uint8_t last_code;  // codes 0x20 .. last_code
  uint8_t space_advance;
  uint8_t scale;
  uint8_t ink;
  uint8_t cell;
  uint8_t height;
  uint8_t line_step;
  std::string_view no_glyph;  // codes without a glyph
};

// The 15-point font is set for lines 15 pixels apart: 12 rows of ink and the shade's row leave
// a blank row or two, and eleven letters fit the 150 pixels between the continue screen's columns.
inline constexpr FontStyle kFonts[] = {
    {"zr7font", 0x60, 4, 1, 0, 7, 8, 10, "\"#$%&()*+/"},
    {"zr15font", 0x5A, 8, 2, 12, 14, 14, 18, ""},
    {"tamsy_small_font", 0x5A, 4, 1, 0, 0, 10, 12, "\"#$&*+=>"},
};
constexpr uint32_t kFontCount = 3;
constexpr uint32_t kFirstCode = 0x20;
// zr15font's 'W' counts this much narrower than its frame.
constexpr uint32_t kNarrowW = 2;

constexpr bool has_glyph(const FontStyle& f, uint32_t code) {
  if (code <= kFirstCode || code > f.last_code) return false;
  for (char c : f.no_glyph)
    if (static_cast<uint8_t>(c) == code) return false;
  return true;
}

// Where the font art lives: the glyphs' frame headers (12 bytes each: image, width, height,
// anchor, palette) sit in the misc art's resident block, loaded as slot 0 of the resident frame
// headers, font by font in code order from kGlyphHeadersAt; the game's frame references point at
// them. Their images are bq images of the text bank (30), decoded into the misc art's 4-bit page
// when a letter is drawn. kGlyphHeadersAt puts the large font's 'W' at 0x114C, the reference the
// game knows it by.
constexpr uint32_t kFrameHeaderBytes = 12;
constexpr uint32_t kGlyphHeadersAt = 0xC3C;
constexpr uint32_t kTextBank = 30;

// Ordinal of a glyph among all glyphs of all fonts, or -1.
constexpr int glyph_ordinal(uint32_t font, uint32_t code) {
  if (font >= kFontCount || !has_glyph(kFonts[font], code)) return -1;
  int n = 0;
  for (uint32_t f = 0; f < kFontCount; ++f) {
    for (uint32_t c = kFirstCode; c <= kFonts[f].last_code; ++c) {
      if (f == font && c == code) return n;
      if (has_glyph(kFonts[f], c)) ++n;
    }
  }
  return -1;
}

constexpr uint32_t glyph_count() {
  uint32_t n = 0;
  for (const FontStyle& f : kFonts)
    for (uint32_t c = kFirstCode; c <= f.last_code; ++c) n += has_glyph(f, c);
  return n;
}

// The frame reference of a glyph (resident headers, slot 0), 0 for none.
constexpr uint32_t glyph_frame_ref(uint32_t font, uint32_t code) {
  int n = glyph_ordinal(font, code);
  if (n < 0) return 0;
  return 0xC0000000u | (kGlyphHeadersAt + static_cast<uint32_t>(n) * kFrameHeaderBytes);
}

// The text bank's palettes: colour 1 of palette n is the letters' colour when an object shows
// them with palette n (colour 2 their shade). Screens pick a text colour by palette number.
struct TextColour {
  uint32_t palette;
  uint16_t rgb;  // 5:5:5, red in bits 10-14
  std::string_view what;
};
inline constexpr uint32_t kTextPalettes = 0x31;
inline constexpr TextColour kTextColours[] = {
    {0x00, 0x7FFF, "white: captions"},
    {0x0B, 0x4A52, "grey: a menu item not chosen"},
    {0x26, 0x7FE0, "yellow: the chosen menu item"},
    // Against palette 0x13 (a light blue): the chosen row of the game options among the rows
    // passed, the blink of a round's code message.
    {0x2B, 0x7FE0, "yellow: the chosen option row, a code message's blink"},
    {0x30, 0x7C00, "red: flashing warnings"},
};
// Palettes not named above: a hue from the number (palettes 24 apart share one, so two that a
// screen sets against each other are named above).
constexpr uint16_t text_colour(uint32_t palette) {
  for (const TextColour& c : kTextColours)
    if (c.palette == palette) return c.rgb;
  const uint32_t r = 8 + (palette * 7) % 24, g = 8 + (palette * 11) % 24,
                 b = 8 + (palette * 5) % 24;
  return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

static_assert(glyph_frame_ref(1, 'W') == 0xC000114C);
constexpr bool text_colours_exist() {
  for (const TextColour& c : kTextColours)
    if (c.palette >= kTextPalettes) return false;
  return true;
}
static_assert(text_colours_exist(), "a named text colour has no palette");

}  // namespace vz::content
