// The settings file "vzquenw.ini" in the current directory: both players' key maps, both
// joysticks' button maps and the CD-music and sound-effect switches, 96 bytes little-endian
// with no header. Also the default maps and the tables the key and joystick dialogs offer.
#pragma once

#include <array>
#include <cstdint>

#include "host/machine/types.h"

namespace vz::settings {

inline constexpr const char* kSettingsFile = "vzquenw.ini";
inline constexpr std::size_t kSettingsFileSize = 96;

inline constexpr int kPlayers = 2;
inline constexpr int kKeySlots = 12;     // High Punch .. Duck
inline constexpr int kButtonSlots = 10;  // High Punch .. Start

// Key-map slots, in file order.
// clang-format off
enum KeySlot : int {
  kKeyHighPunch, kKeyLowPunch, kKeyHighKick, kKeyLowKick, kKeyBlock, kKeyRun,
  kKeySelect, kKeyStart, kKeyLeft, kKeyRight, kKeyJump, kKeyDuck,
};
// clang-format on
// Joystick-map slots, in file order.
// clang-format off
enum ButtonSlot : int {
  kPadHighPunch, kPadLowPunch, kPadHighKick, kPadLowKick, kPadBlock1, kPadBlock2,
  kPadRun1, kPadRun2, kPadSelect, kPadStart,
};
// clang-format on

// Virtual-key codes per player and slot; a code of 256 or more names no key.
extern u16 PlayerKBConfig[kPlayers][kKeySlots];
// Button masks per joystick and slot (button n is bit n - 1).
extern u16 PlayerPadConfig[kPlayers][kButtonSlots];
extern u32 PlayCD;
extern u32 PlaySFX;

// Default maps, as 32-bit values the way the loaders take them.
extern const u32 kDefaultKeys[kPlayers][kKeySlots];
extern const u32 kJoystickButtons[kButtonSlots];  // an ordinary joystick at start-up
extern const u32 kGamePadButtons[kButtonSlots];   // a game pad with the "MSGAME.VXD" driver
// The joystick dialog's Default button, as button numbers 1 to 10.
extern const u32 kDialogJoystickButtons[kButtonSlots];
extern const u32 kDialogGamePadButtons[kButtonSlots];

// The joystick dialog's button columns: column i shows mask 1 << i.
struct PadDef {
  u32 column;
  u32 mask;
};
extern const std::array<PadDef, 10> PadDefs;

// The keys the key-mapping dialog offers, in its order. F1 to F3, Escape, Control and Alt are
// left out: the program keeps them for itself.
struct KeyDef {
  const char* name;
  u32 vk;
};
extern const std::array<KeyDef, 89> KeyDefs;

// Reads the file over the current values: what is missing or unreadable keeps its value; a file
// of another size than 96 bytes gives the fields of its first 96 that it holds whole and counts
// as damaged. What a player should know of it is also left for take_file_notices (notices.h).
void ReadConfigFile();
// Writes all values. The old file is replaced only once the new one is complete on disk; a file
// the last ReadConfigFile could not read at all (no permission, a read error, a pipe or folder
// in its place) is left as it is, with a message. One it found damaged (of another size than 96
// bytes among them) is first kept beside the new one as "vzquenw.ini.damaged" (a link is kept
// so, its target untouched), and the save says where; when it cannot be moved the settings are
// not saved. A link to a good file is followed.
void WriteConfigFile();

// The 96 bytes of the current values, and the values from such bytes (fields that `size` does
// not hold whole keep their value).
std::array<std::uint8_t, kSettingsFileSize> encode_settings();
void decode_settings(const std::uint8_t* bytes, std::size_t size);

// Every value back to program start: empty maps, both switches off (tests).
void reset_settings();

namespace detail {
// Called after the new contents are on disk and before they replace the old file (tests
// simulate a crash there).
extern void (*before_replace)();
}  // namespace detail

}  // namespace vz::settings
