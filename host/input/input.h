// The pad word: keyboard and up to two joysticks read once a frame into the button layout of a
// console pad, player 1 in the low 16 bits and player 2 in the high 16 bits, through the key and
// button maps of the settings file. Also the fixed keys (Escape, the frame-rate display, the
// instant-kill test keys) and, in a network game, the local half sent to the other machine.
#pragma once

#include <vector>

#include "host/machine/types.h"
#include "platform/winmm/mmsystem.h"

namespace vz::input {

// Pad bits of one player.
enum PadBit : u32 {
  kPadRun1 = 0x0001,  // the joystick's second run button
  kPadRun = 0x0002,
  kPadBlock1 = 0x0004,  // the joystick's second block button
  kPadBlock = 0x0008,
  kPadHighKick = 0x0010,
  kPadLowKick = 0x0020,
  kPadLowPunch = 0x0040,
  kPadHighPunch = 0x0080,
  kPadSelect = 0x0100,
  kPadStart = 0x0800,
  kPadUp = 0x1000,
  kPadRight = 0x2000,
  kPadDown = 0x4000,
  kPadLeft = 0x8000,
};

inline constexpr int kJoysticks = 2;
inline constexpr int kJoyNameSize = 260;
inline constexpr const char* kGamePadDriver = "MSGAME.VXD";

// Joysticks, as detected at start-up or when one first answers later.
extern u32 JoyStickConnected[kJoysticks];
extern u32 JoyStickType[kJoysticks];  // 1 ordinary joystick, 2 game pad with kGamePadDriver
extern win32::JOYCAPSA caps[kJoysticks];
extern u32 JoyThresholdX[kJoysticks], JoyThresholdY[kJoysticks];
extern char JoyName[kJoysticks][kJoyNameSize];
extern u32 SWpad;  // the last joystick detected was such a game pad

// One byte per virtual key, 0x80 = down: this frame's sample, the previous one, and the keys
// that went down between them.
extern u8 keyboard_state[256];
extern u8 keyboard_state_old[256];
extern u8 keyboard_state_new[256];

extern u8 ShowFPS;  // the frame-rate display; N and the keypad point toggle it

// The previous frame's pad word, from which the newly pressed bits are found.
extern u32 OldPad;

// Detects the joysticks, sets the default maps and reads the settings file.
void startup_win_input();
// Joysticks plugged in or pulled out since they were last looked at (a device change).
void RefreshJoysticks();
// This frame's pad word; in a network game 0, the local half having been sent instead.
u32 PadRead();
// The network game's word: the hosting machine's controls are player 1 on both machines.
u32 PackInput();
u32 PackJoyButtons(int joystick);
// Uses the keyboard sample in keyboard_state; acts on the fixed keys.
u32 PackKeyboard(int player);
void InitPadTables(const u32* table, int joystick);
void InitKBTables(const u32* table, int player);
// 0 with the joystick's display name in `name` (kJoyNameSize bytes), 1 when the registry does
// not have it.
int GetJoystickName(int joystick, const char* regkey, char* name);
// Every key released: the sample, and the window layer's state it is taken from, so that a key
// held across a display switch does not stay down for the game.
void ClrKeyboard();

// Developer runs: words played as the devices' pad word, one a frame, in place of the keyboard
// and joysticks (the fixed keys then do nothing). When they run out the pads read 0 and the
// program is asked to quit. An empty list gives the devices back.
void set_scripted_pads(std::vector<u32> pads);

// PadData := pad, PadDataDebounce := the bits newly set since OldPad, OldPad := pad.
void StorePadData(u32 pad);

// Everything back to program start (tests).
void reset_input();

}  // namespace vz::input
