/*
 * Polls joysticks and keyboard into one pad word per frame, player 1 in the low 16 bits and player
 * 2 in the high 16. PadRead takes the word from the devices or from a script; in a network game it
 * sends the local half through the transport, and PackInput joins it with the remote half.
 * StorePadData then publishes a word and its new presses to the game. Device state, button maps
 * and key snapshots are globals, so startup_win_input has to fill the maps before the first read.
 */
#include "host/input/input.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/input/network_pads.h"
#include "host/machine/fatal.h"
#include "host/machine/host.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/settings/settings.h"
#include "host/startup/app_name.h"
#include "host/startup/cmdline.h"
#include "host/startup/shell_state.h"
#include "platform/registry/registry.h"
#include "platform/win32/user.h"

namespace vz::input {

using settings::PlayerKBConfig;
using settings::PlayerPadConfig;

u32 JoyStickConnected[kJoysticks];
// 2 for a device whose driver name matches kGamePadDriver, 1 for another joystick, 0 after a
// reset; it selects the default button map.
u32 JoyStickType[kJoysticks];
win32::JOYCAPSA caps[kJoysticks];
u32 JoyThresholdX[kJoysticks], JoyThresholdY[kJoysticks];
char JoyName[kJoysticks][kJoyNameSize];
// Follows the joystick detected last, so a later one overwrites what an earlier one set.
u32 SWpad;

u8 keyboard_state[256];
// The snapshot PackKeyboard last compared against; keyboard_state_new holds the keys that were
// down in the newer snapshot but not in this one.
u8 keyboard_state_old[256];
u8 keyboard_state_new[256];

u8 ShowFPS;
u32 OldPad;

u32 LocalPadData;
u32 RemotePadData;
// Next slot of UpdateMsgBuff to fill, 0 to 7.
u16 MsgIndex;
u32 CurrentPacketNumber;
u32 IsHost;
PadMessage UpdateMsgBuff[kResendSlots];

namespace {

// Borrowed, not owned: set_network_transport hands the old pointer back. While it is null, PadRead
// stops the program in a network game.
NetworkTransport* transport = nullptr;

// Empty means that the real devices are read.
std::vector<u32> scripted_pads;
std::size_t next_scripted = 0;

// The pad bit of each key-map slot and of each joystick-map slot.
constexpr u32 kKeyBits[settings::kKeySlots] = {
    kPadHighPunch, kPadLowPunch, kPadHighKick, kPadLowKick, kPadBlock, kPadRun,
    kPadSelect,    kPadStart,    kPadLeft,     kPadRight,   kPadUp,    kPadDown};
constexpr u32 kButtonBits[settings::kButtonSlots] = {
    kPadHighPunch, kPadLowPunch, kPadHighKick, kPadLowKick, kPadBlock1,
    kPadBlock,     kPadRun1,     kPadRun,      kPadSelect,  kPadStart};

// GetKeyboardState sets the high bit of a key's byte while the key is down; the low bit is the
// toggle state and must be ignored.
constexpr u8 kDown = 0x80;

// The life bars are the game's cells; the host finds them by name so that it does not depend
// on the game.
void empty_life_bar(const char* name) {
  const GameSym& bar = image_require(name);
  // Only a two-byte cell is written, so that a symbol of another size is not partly overwritten.
  if (bar.size() == 2) wr16(bar.addr(), 0);
}

bool read_position(int i, win32::JOYINFOEX* info) {
  *info = win32::JOYINFOEX{};
  // joyGetPosEx uses dwSize to tell which version of the structure it is given, so it has to be
  // set before the call.
  info->dwSize = sizeof *info;
  info->dwFlags = win32::JOY_RETURNALL;
  return win32::joyGetPosEx(static_cast<win32::UINT>(i), info) == win32::JOYERR_NOERROR;
}

bool map_is_empty(int i) {
  for (u16 mask : PlayerPadConfig[i])
    if (mask) return false;
  return true;
}

// Joystick i as start-up finds it: connected only when it answers both the position and the
// capabilities query.
void detect_joystick(int i) {
  win32::JOYINFOEX info;
  // Cleared first, so that each early return below leaves the joystick disconnected.
  JoyStickConnected[i] = 0;
  if (!read_position(i, &info)) return;
  if (win32::joyGetDevCaps(static_cast<win32::UINT_PTR>(i), &caps[i], sizeof caps[i]) !=
      win32::JOYERR_NOERROR)
    return;
  JoyStickConnected[i] = 1;
  // A joystick without a readable name stays connected, with an empty name.
  if (GetJoystickName(i, caps[i].szRegKey, JoyName[i]) != 0) JoyName[i][0] = 0;
  bool game_pad = std::strcmp(caps[i].szOEMVxD, kGamePadDriver) == 0;
  JoyStickType[i] = game_pad ? 2 : 1;
  SWpad = game_pad ? 1 : 0;
  // A fifth of the axis maximum: for a range of 0 to 65535 this is 13107, so pack_joystick reports
  // left below 13107 and right above 52428.
  JoyThresholdX[i] = static_cast<u32>(caps[i].wXmax * 0.2);
  JoyThresholdY[i] = static_cast<u32>(caps[i].wYmax * 0.2);
}

const u32* default_buttons(int i) {
  return JoyStickType[i] == 2 ? settings::kGamePadButtons : settings::kJoystickButtons;
}

// A joystick plugged in after start-up is taken on when it first answers; it keeps the map the
// settings gave it, or gets the defaults of its kind.
bool take_on_joystick(int i) {
  detect_joystick(i);
  // Detection has to come first, because default_buttons depends on the type it sets.
  if (JoyStickConnected[i] && map_is_empty(i)) InitPadTables(default_buttons(i), i);
  return JoyStickConnected[i] != 0;
}

void close_request() {
  if (win32::HWND main = win32::FindWindow(shell::kAppName, nullptr))
    win32::PostMessage(main, win32::WM_CLOSE, 0, 0);
}

}  // namespace

NetworkTransport* set_network_transport(NetworkTransport* t) {
  NetworkTransport* old = transport;
  transport = t;
  return old;
}

void InitPadTables(const u32* table, int joystick) {
  for (int s = 0; s < settings::kButtonSlots; ++s)
    PlayerPadConfig[joystick][s] = static_cast<u16>(table[s]);
}

void InitKBTables(const u32* table, int player) {
  for (int s = 0; s < settings::kKeySlots; ++s)
    PlayerKBConfig[player][s] = static_cast<u16>(table[s]);
}

// Looks up the display name in two steps: the driver's key gives the OEM key name for this
// joystick number, and that key holds the name. Returns 0 on success, or 1 with name untouched.
// The name buffer must hold kJoyNameSize bytes.
int GetJoystickName(int joystick, const char* regkey, char* name) {
  using namespace win32;
  if (!regkey || !name) return 1;
  std::string settings_key =
      std::string("System\\CurrentControlSet\\Control\\MediaResources\\Joystick\\") + regkey +
      "\\CurrentJoystickSettings";
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, settings_key.c_str(), 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return 1;
  char value[32];
  // The registry counts joysticks from 1, so joystick 0 looks up Joystick1OEMName.
  std::snprintf(value, sizeof value, "Joystick%dOEMName", joystick + 1);
  char oem[kJoyNameSize];
  // One byte is held back, so that the terminator written at oem[size] still fits when the value
  // fills the rest.
  DWORD size = sizeof oem - 1;
  DWORD type = 0;
  LONG r = RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(oem), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ) return 1;
  oem[size] = 0;  // a value stored without its terminator still ends here
  std::string oem_key = std::string(
                            "System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties"
                            "\\Joystick\\OEM\\") +
                        oem;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, oem_key.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return 1;
  char found[kJoyNameSize];
  size = sizeof found - 1;
  r = RegQueryValueEx(key, "OEMName", nullptr, &type, reinterpret_cast<BYTE*>(found), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || type != REG_SZ) return 1;
  found[size] = 0;
  std::memcpy(name, found, size + 1);
  return 0;
}

void startup_win_input() {
  for (int i = 0; i < kJoysticks; ++i) {
    detect_joystick(i);
    if (JoyStickConnected[i]) InitPadTables(default_buttons(i), i);
  }
  InitKBTables(settings::kDefaultKeys[0], 0);
  InitKBTables(settings::kDefaultKeys[1], 1);
  // Read after the defaults are in place, as setting them later would overwrite the maps from the
  // settings.
  settings::ReadConfigFile();
}

namespace {

// One joystick's bits; *answered is false when its position cannot be read (unplugged).
u32 pack_joystick(int i, bool* answered) {
  win32::JOYINFOEX info;
  *answered = read_position(i, &info);
  if (!*answered) return 0;
  u32 bits = 0;
  // A slot is pressed when any button of its mask is down; a slot with mask 0 stays off.
  for (int s = 0; s < settings::kButtonSlots; ++s)
    if (info.dwButtons & PlayerPadConfig[i][s]) bits |= kButtonBits[s];
  const win32::JOYCAPSA& c = caps[i];
  if (info.dwXpos < c.wXmin + JoyThresholdX[i]) bits |= kPadLeft;
  if (info.dwXpos > c.wXmax - JoyThresholdX[i]) bits |= kPadRight;
  if (info.dwYpos < c.wYmin + JoyThresholdY[i]) bits |= kPadUp;
  if (info.dwYpos > c.wYmax - JoyThresholdY[i]) bits |= kPadDown;
  return bits;
}

}  // namespace

void RefreshJoysticks() {
  for (int i = 0; i < kJoysticks; ++i) {
    win32::JOYINFOEX info;
    // A connected joystick is only probed here, while a missing one goes through full detection
    // again.
    if (!JoyStickConnected[i])
      take_on_joystick(i);
    else if (!read_position(i, &info))
      JoyStickConnected[i] = 0;
  }
}

u32 PackJoyButtons(int i) {
  bool answered;
  return pack_joystick(i, &answered);
}

// Returns the key bits of player p, but the fixed keys and the press detection below work on the
// whole keyboard, whichever player is asked for.
u32 PackKeyboard(int p) {
  u32 bits = 0;
  for (int s = 0; s < settings::kKeySlots; ++s) {
    u16 vk = PlayerKBConfig[p][s];
    // A code from the settings file beyond the keyboard names no key.
    if (vk < 256 && (keyboard_state[vk] & kDown)) bits |= kKeyBits[s];
  }
  // Presses found by the previous call: each fixed key acts in the frame it went down.
  if (keyboard_state_new[win32::VK_ESCAPE] & kDown) close_request();
  // N and the keypad's decimal key each toggle the display, so pressing both in the same frame
  // leaves it unchanged.
  if (keyboard_state_new[static_cast<unsigned char>('N')] & kDown) ShowFPS ^= 1;
  if (keyboard_state_new[win32::VK_DECIMAL] & kDown) ShowFPS ^= 1;
  // A key reaches only its own machine's game: in a network game it would part the two.
  if (shell::bInstyKill && !shell::state().bNetWorkGame) {
    if (keyboard_state_new[win32::VK_F3] & kDown) empty_life_bar("p1_bar");
    if (keyboard_state_new[win32::VK_F4] & kDown) empty_life_bar("p2_bar");
  }
  for (int k = 0; k < 256; ++k)
    keyboard_state_new[k] =
        ((keyboard_state[k] & kDown) && !(keyboard_state_old[k] & kDown)) ? kDown : 0;
  // Copied only after the comparison above; done earlier, old and current would be equal and no
  // press would ever be found.
  std::memcpy(keyboard_state_old, keyboard_state, sizeof keyboard_state);
  return bits;
}

void set_scripted_pads(std::vector<u32> pads) {
  scripted_pads = std::move(pads);
  next_scripted = 0;
}

namespace {

u32 read_devices() {
  u32 pad = 0;
  for (int i = 0; i < kJoysticks; ++i) {
    if (!JoyStickConnected[i] && !take_on_joystick(i)) continue;
    bool answered;
    // Joystick 0 fills bits 0 to 15 and joystick 1 bits 16 to 31.
    pad |= pack_joystick(i, &answered) << (16 * i);
    if (!answered) JoyStickConnected[i] = 0;  // unplugged: found again when it comes back
  }
  win32::GetKeyboardState(keyboard_state);
  // Both calls see the same snapshot. The first finds the new presses, the second acts on them
  // and, finding no further change, clears them, so a press acts once. This holds in whichever
  // order the two calls run.
  pad |= PackKeyboard(0) | (PackKeyboard(1) << 16);
  return pad;
}

u32 read_script() {
  if (next_scripted < scripted_pads.size()) return scripted_pads[next_scripted++];
  // Stepping past the end makes the quit message go out once: with three pads, calls 1 to 3 return
  // them, call 4 posts the quit, and later calls just return 0.
  if (next_scripted++ == scripted_pads.size()) win32::PostQuitMessage(0);
  return 0;
}

}  // namespace

u32 PadRead() {
  u32 pad = scripted_pads.empty() ? read_devices() : read_script();
  if (shell::state().bNetWorkGame) {
    if (!transport) fatal_stop("Network play is not available in this build");
    // The local controls are always player 1's keys and joystick 1.
    LocalPadData = pad & 0xFFFF;
    // A network game gets no input from this result; the combined pads come from PackInput.
    pad = 0;
    // The slot is filled before the send, which passes only its index.
    UpdateMsgBuff[MsgIndex] = PadMessage{CurrentPacketNumber, LocalPadData};
    transport->SendGameMessage(kPadFrameMessage, MsgIndex);
    MsgIndex = static_cast<u16>((MsgIndex + 1) & 7);
  }
  return pad;
}

u32 PackInput() {
  if (!shell::state().bNetWorkGame) return LocalPadData;
  // The host is player 1 on both machines: with host pad 1 and guest pad 2, each side builds
  // 0x00020001.
  if (IsHost) return LocalPadData | (RemotePadData << 16);
  return RemotePadData | (LocalPadData << 16);
}

void ClrKeyboard() {
  std::memset(keyboard_state, 0, sizeof keyboard_state);
  // The system's copy is cleared too, or the next GetKeyboardState would bring the held keys back.
  win32::SetKeyboardState(keyboard_state);
}

void StorePadData(u32 pad) {
  PadData.set(pad);
  // Keeps only bits that are set now and were not before: old 0011 and new 0110 give 0100.
  PadDataDebounce.set((OldPad ^ pad) & pad);
  OldPad = pad;
}

// Returns devices, key snapshots, network counters, script and settings to their starting state;
// the transport stays installed.
void reset_input() {
  for (int i = 0; i < kJoysticks; ++i) {
    JoyStickConnected[i] = JoyStickType[i] = 0;
    caps[i] = win32::JOYCAPSA{};
    JoyThresholdX[i] = JoyThresholdY[i] = 0;
    JoyName[i][0] = 0;
  }
  SWpad = 0;
  std::memset(keyboard_state, 0, sizeof keyboard_state);
  std::memset(keyboard_state_old, 0, sizeof keyboard_state_old);
  std::memset(keyboard_state_new, 0, sizeof keyboard_state_new);
  ShowFPS = 0;
  OldPad = 0;
  LocalPadData = RemotePadData = CurrentPacketNumber = IsHost = 0;
  MsgIndex = 0;
  for (PadMessage& m : UpdateMsgBuff) m = PadMessage{};
  set_scripted_pads({});
  settings::reset_settings();
}

}  // namespace vz::input
