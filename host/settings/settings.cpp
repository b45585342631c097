#include "host/settings/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/settings/notices.h"
#include "platform/fs/read.h"
#include "platform/fs/write.h"

namespace vz::settings {

u16 PlayerKBConfig[kPlayers][kKeySlots];
u16 PlayerPadConfig[kPlayers][kButtonSlots];
u32 PlayCD;
u32 PlaySFX;

const u32 kDefaultKeys[kPlayers][kKeySlots] = {
    {0x64, 0x61, 0x66, 0x63, 0x65, 0x62, 0x67, 0x0D, 0x25, 0x27, 0x26, 0x28},
    {'T', 'G', 'U', 'J', 'Y', 'H', 'X', 'Z', 'A', 'D', 'W', 'S'},
};
const u32 kJoystickButtons[kButtonSlots] = {0x1,  0x2,  0x4,  0x8,   0x10,
                                            0x20, 0x40, 0x80, 0x100, 0x200};
const u32 kGamePadButtons[kButtonSlots] = {0x8,  0x1,  0x10, 0x2,   0x40,
                                           0x40, 0x80, 0x80, 0x200, 0x100};
const u32 kDialogJoystickButtons[kButtonSlots] = {1, 2, 4, 3, 5, 6, 7, 8, 9, 10};
const u32 kDialogGamePadButtons[kButtonSlots] = {4, 1, 6, 3, 5, 8, 2, 7, 10, 9};

// clang-format off
const std::array<PadDef, 10> PadDefs = {{{0, 0x1}, {1, 0x2}, {2, 0x4}, {3, 0x8}, {4, 0x10},
                                         {5, 0x20}, {6, 0x40}, {7, 0x80}, {8, 0x100}, {9, 0x200}}};
// clang-format on

const std::array<KeyDef, 89> KeyDefs = {{
    {"A", 0x41},          {"B", 0x42},           {"C", 0x43},         {"D", 0x44},
    {"E", 0x45},          {"F", 0x46},           {"G", 0x47},         {"H", 0x48},
    {"I", 0x49},          {"J", 0x4A},           {"K", 0x4B},         {"L", 0x4C},
    {"M", 0x4D},          {"N", 0x4E},           {"O", 0x4F},         {"P", 0x50},
    {"Q", 0x51},          {"R", 0x52},           {"S", 0x53},         {"T", 0x54},
    {"U", 0x55},          {"V", 0x56},           {"W", 0x57},         {"X", 0x58},
    {"Y", 0x59},          {"Z", 0x5A},           {"0", 0x30},         {"1", 0x31},
    {"2", 0x32},          {"3", 0x33},           {"4", 0x34},         {"5", 0x35},
    {"6", 0x36},          {"7", 0x37},           {"8", 0x38},         {"9", 0x39},
    {"-", 0xBD},          {"+", 0xBB},           {"[", 0xDB},         {"]", 0xDD},
    {"\\", 0xDC},         {";", 0xBA},           {"'", 0xDE},         {"<", 0xBC},
    {">", 0xBE},          {"?", 0xBF},           {"F4", 0x73},        {"F5", 0x74},
    {"F6", 0x75},         {"F7", 0x76},          {"F8", 0x77},        {"F9", 0x78},
    {"F10", 0x79},        {"F11", 0x7A},         {"F12", 0x7B},       {"NumPad 0", 0x60},
    {"NumPad 1", 0x61},   {"NumPad 2", 0x62},    {"NumPad 3", 0x63},  {"NumPad 4", 0x64},
    {"NumPad 5", 0x65},   {"NumPad 6", 0x66},    {"NumPad 7", 0x67},  {"NumPad 8", 0x68},
    {"NumPad 9", 0x69},   {"NumPad /", 0x6F},    {"NumPad *", 0x6A},  {"NumPad -", 0x6D},
    {"NumPad +", 0x6B},   {"NumPad .", 0x6E},    {"Spacebar", 0x20},  {"Enter", 0x0D},
    {"BackSpace", 0x08},  {"Tab", 0x09},         {"Caps Lock", 0x14}, {"Shift", 0x10},
    {"Left Arrow", 0x25}, {"Right Arrow", 0x27}, {"Up Arrow", 0x26},  {"Down Arrow", 0x28},
    {"Insert", 0x2D},     {"Delete", 0x2E},      {"Home", 0x24},      {"End", 0x23},
    {"Page Up", 0x21},    {"Page Down", 0x22},   {"Num Lock", 0x90},  {"Scroll Lock", 0x91},
    {"Pause", 0x13},
}};

namespace detail {
void (*before_replace)() = nullptr;
}  // namespace detail

namespace {

// A settings file is 96 bytes; a larger one is read for its first 96 (and is damaged), up to
// this much.
constexpr std::size_t kMaxSettingsFileBytes = 64 * 1024;

// The file's fields in order: every map entry is 2 bytes, each switch 4.
template <typename F>
void for_each_field(F&& f) {
  for (auto& player : PlayerKBConfig)
    for (u16& k : player) f(&k, 2);
  for (auto& joystick : PlayerPadConfig)
    for (u16& b : joystick) f(&b, 2);
  f(&PlayCD, 4);
  f(&PlaySFX, 4);
}

}  // namespace

std::array<std::uint8_t, kSettingsFileSize> encode_settings() {
  std::array<std::uint8_t, kSettingsFileSize> out{};
  std::size_t at = 0;
  for_each_field([&](void* field, std::size_t size) {
    u32 v = size == 2 ? *static_cast<u16*>(field) : *static_cast<u32*>(field);
    for (std::size_t i = 0; i < size; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    at += size;
  });
  return out;
}

void decode_settings(const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = 0;
  for_each_field([&](void* field, std::size_t n) {
    // A field cut off by the end of the file keeps its value.
    if (at + n > size) return;
    u32 v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<u32>(bytes[at + i]) << (8 * i);
    if (n == 2)
      *static_cast<u16*>(field) = static_cast<u16>(v);
    else
      *static_cast<u32*>(field) = v;
    at += n;
  });
}

namespace {

// Key codes are one byte and the switches on or off; anything else is damage (or another
// program's file). Any 16 bits can be a mask of joystick buttons.
bool plausible() {
  for (const auto& player : PlayerKBConfig)
    for (u16 k : player)
      if (k > 0xFF) return false;
  return PlayCD <= 1 && PlaySFX <= 1;
}

// A map that leaves an action without a key or button (an all-zero file, or one saved where no
// joystick was plugged in) would leave a player unable to act: each such map keeps the values
// it had, the defaults, where those had one.
void refuse_unmapped(const u16 (&keys)[kPlayers][kKeySlots],
                     const u16 (&pads)[kPlayers][kButtonSlots]) {
  auto refuse = [](auto& map, const auto& before, const char* what, int n) {
    bool missing = false;
    for (std::size_t s = 0; s < std::size(map); ++s)
      missing = missing || (map[s] == 0 && before[s] != 0);
    if (!missing) return;
    std::fprintf(
        stderr,
        "settings: %s leaves %s %d without one for every action; the defaults are used for it\n",
        kSettingsFile, what, n + 1);
    add_file_notice(std::string(kSettingsFile) + " leaves " + what + " " + std::to_string(n + 1) +
                    " without one for every action: the defaults are used for it.");
    std::copy(std::begin(before), std::end(before), std::begin(map));
  };
  for (int p = 0; p < kPlayers; ++p) {
    refuse(PlayerKBConfig[p], keys[p], "the keys of player", p);
    refuse(PlayerPadConfig[p], pads[p], "the buttons of joystick", p);
  }
}

}  // namespace

namespace {
// A settings file that could not be read is not overwritten: it may hold what the player set.
bool g_file_left = false;
// A damaged one (or one of another size than the settings) is kept beside the new one by the
// save.
bool g_file_damaged = false;

// The player's notice of a damaged file: `why` it is, what is used instead, and the name the
// save will keep it under.
void notice_damage(const std::string& why, const std::string& used) {
  const std::string kept = fs::free_aside_name(kSettingsFile);
  add_file_notice("The settings are damaged (" + why + "): " + used + ". " +
                  (kept.empty() ? "They are not saved: " + std::to_string(fs::kMostSetAside) +
                                      " damaged copies are kept beside them already."
                                : "When they are saved, the damaged file is kept beside them as " +
                                      kept + "."));
}
}  // namespace

void ReadConfigFile() {
  // Only a regular file is read (a pipe of that name would hold the start for ever); one that
  // cannot be read (a folder of that name, a device, a read error) changes nothing.
  std::vector<std::uint8_t> file;
  std::string error;
  bool missing = false;
  g_file_left = false;
  g_file_damaged = false;
  if (!fs::read_file(kSettingsFile, kMaxSettingsFileBytes, file, error, &missing)) {
    if (missing) return;
    g_file_left = !fs::may_replace_unread(kSettingsFile, kMaxSettingsFileBytes);
    g_file_damaged = !g_file_left;
    std::fprintf(stderr, "settings: %s; the settings stay as they were%s\n", error.c_str(),
                 g_file_left ? " and the file is left as it is" : "");
    if (g_file_left)
      add_file_notice("The settings could not be read (" + error +
                      "): the default settings are used, and " + kSettingsFile +
                      " is left as it is, unsaved.");
    else
      notice_damage(error, "the default settings are used");
    return;
  }
  std::uint8_t bytes[kSettingsFileSize];
  const std::size_t n = std::min(file.size(), sizeof bytes);
  std::copy_n(file.begin(), n, bytes);
  u16 keys[kPlayers][kKeySlots], pads[kPlayers][kButtonSlots];
  std::memcpy(keys, PlayerKBConfig, sizeof keys);
  std::memcpy(pads, PlayerPadConfig, sizeof pads);
  const u32 cd = PlayCD, sfx = PlaySFX;
  decode_settings(bytes, n);
  if (!plausible()) {
    // A file of another size is no settings file: its size says so better than its values.
    const std::string size = file.size() == kSettingsFileSize
                                 ? std::string()
                                 : std::to_string(file.size()) + " bytes long, not the " +
                                       std::to_string(kSettingsFileSize) + " bytes the game writes";
    std::fprintf(stderr, "settings: %s is damaged%s%s; the settings stay as they were\n",
                 kSettingsFile, size.empty() ? "" : ": it is ", size.c_str());
    notice_damage(std::string(kSettingsFile) +
                      (size.empty() ? " holds values the game never writes" : " is " + size),
                  "the default settings are used");
    g_file_damaged = true;
    std::memcpy(PlayerKBConfig, keys, sizeof keys);
    std::memcpy(PlayerPadConfig, pads, sizeof pads);
    PlayCD = cd;
    PlaySFX = sfx;
    return;
  }
  // The program always writes all of it and nothing more: a shorter file was cut off, a longer
  // one grown, or either is not the settings, and the save keeps it aside rather than writing
  // over it (or through a link to it).
  const std::string held = std::string(kSettingsFile) + " holds " + std::to_string(file.size());
  if (n < kSettingsFileSize) {
    std::fprintf(stderr,
                 "settings: %s is damaged: it holds %zu of the %zu bytes of the settings; what it "
                 "holds whole is read, the rest stays as it was\n",
                 kSettingsFile, n, kSettingsFileSize);
    notice_damage(held + " of the " + std::to_string(kSettingsFileSize) + " bytes",
                  "what it holds whole is used, the defaults for the rest");
    g_file_damaged = true;
  } else if (file.size() > kSettingsFileSize) {
    std::fprintf(stderr,
                 "settings: %s is damaged: it holds %zu bytes, more than the %zu of the "
                 "settings; its first %zu are read\n",
                 kSettingsFile, file.size(), kSettingsFileSize, kSettingsFileSize);
    notice_damage(held + " bytes, not " + std::to_string(kSettingsFileSize),
                  "its first " + std::to_string(kSettingsFileSize) + " are used");
    g_file_damaged = true;
  }
  refuse_unmapped(keys, pads);
}

void WriteConfigFile() {
  if (g_file_left) {
    std::fprintf(stderr,
                 "settings: %s could not be read at the start; it is left as it is, unsaved\n",
                 kSettingsFile);
    return;
  }
  std::string error;
  if (g_file_damaged) {
    std::string kept;
    if (!fs::set_aside(kSettingsFile, kept, error)) {
      std::fprintf(stderr, "settings: %s; the settings are not saved\n", error.c_str());
      note_save(kSettingsFile, "The settings could not be saved (" + error + ").");
      return;
    }
    g_file_damaged = false;
    std::fprintf(stderr, "settings: the damaged %s is kept as %s\n", kSettingsFile, kept.c_str());
  }
  auto bytes = encode_settings();
  if (!fs::replace_file(kSettingsFile, bytes.data(), bytes.size(), error, detail::before_replace)) {
    std::fprintf(stderr, "settings: %s\n", error.c_str());
    note_save(kSettingsFile, "The settings could not be saved (" + error + ").");
    return;
  }
  note_save(kSettingsFile, "");
}

void reset_settings() {
  std::memset(PlayerKBConfig, 0, sizeof PlayerKBConfig);
  std::memset(PlayerPadConfig, 0, sizeof PlayerPadConfig);
  PlayCD = PlaySFX = 0;
}

}  // namespace vz::settings
