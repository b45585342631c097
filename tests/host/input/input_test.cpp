// The pad word from keys and joysticks, the fixed keys, joystick detection and the network half,
// on the headless window layer and joysticks.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "host/machine/host.h"
#include "host/startup/cmdline.h"
#include "host/startup/shell_state.h"
#include "platform/win32/script.h"
#include "tests/host/input/fixture.h"

// The game's life bars, which the instant-kill keys find by name.
const vz::GameVar<vz::i16> p1_bar{"p1_bar"}, p2_bar{"p2_bar"};

namespace input_test {
namespace {

using Pads = InputTest;

// The mask lacks 0x0001 and 0x0004, which the default keys do not give but joystick buttons do in
// the cases further down, and 0x0600, the pair expected to stay clear whatever key is down.
constexpr u32 kAllPlayerBits = 0xF9FA;  // the twelve key slots' bits

// Player 1 fills the low 16 bits of the word and player 2 the high 16, with the same bit for the
// same control: numpad 4 gives 0x0080 and T gives 0x0080 << 16. Slots combine by OR, so Q in slots
// 0 and 1 of player 1 gives 0x0080 | 0x0040 = 0x00C0.
TEST_F(Pads, KeysThroughTheMapsMakeThePadWord) {
  struct Remap {
    int player, slot;
    // Can hold codes above 255. In the 0x164 case the held key is 0x64, the low byte of that code,
    // so a lookup that dropped the high byte would give 0x0080 instead of 0.
    u16 vk;
  };
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::vector<Remap> remap;
    u32 pad;
    // With the whole table down, a wrapped or masked lookup would find a pressed key. The codes
    // 0xFFFF and 0x100 must still read as up, so player 1 loses 0x0080 and player 2 loses 0x0020
    // from the full mask.
    bool every_key = false;  // all 256 keys down besides
  } cases[] = {
      {"nothing", {}, {}, 0},
      {"player 1 High Punch", {0x64}, {}, 0x0080},
      {"player 1 Start is Enter", {0x0D}, {}, 0x0800},
      {"player 2 High Punch", {'T'}, {}, 0x0080u << 16},
      {"player 2 Run", {'H'}, {}, 0x0002u << 16},
      {"Left and Right together", {0x25, 0x27}, {}, 0xA000},
      {"every player 1 key",
       {0x64, 0x61, 0x66, 0x63, 0x65, 0x62, 0x67, 0x0D, 0x25, 0x27, 0x26, 0x28},
       {},
       kAllPlayerBits},
      {"every player 2 key",
       {'T', 'G', 'U', 'J', 'Y', 'H', 'X', 'Z', 'A', 'D', 'W', 'S'},
       {},
       kAllPlayerBits << 16},
      {"one key in two slots", {'Q'}, {{0, 0, 'Q'}, {0, 1, 'Q'}}, 0x00C0},
      {"one key in both players' maps",
       {'Q'},
       {{0, 10, 'Q'}, {1, 11, 'Q'}},
       0x1000 | (0x4000u << 16)},
      {"a key in no map", {'Q'}, {}, 0},
      {"a code beyond the keyboard is no key", {0x64}, {{0, 0, 0x164}}, 0},
      {"a code beyond the keyboard with every key down",
       {},
       {{0, 0, 0xFFFF}, {1, 3, 0x100}},
       (kAllPlayerBits & ~0x0080u) | ((kAllPlayerBits & ~0x0020u) << 16),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The remaps below write into the shared maps, so each case has to start from the defaults
    // again or it would inherit the changes of the one before.
    default_keys();
    for (const Remap& r : c.remap) st::PlayerKBConfig[r.player][r.slot] = r.vk;
    win32::BYTE state[256] = {};
    // In a Win32 keyboard table the high bit of a key's byte means that the key is down.
    for (int k : c.keys) state[k] = 0x80;
    if (c.every_key)
      for (auto& k : state) k = 0x80;
    win32::SetKeyboardState(state);
    EXPECT_EQ(in::PadRead(), c.pad);
  }
  // The two unused bits are never set.
  for (int k = 0; k < 256; ++k) {
    win32::BYTE state[256] = {};
    state[k] = 0x80;
    win32::SetKeyboardState(state);
    // The mask is 0x0600 repeated in both players' halves. Keys go down one at a time, so a
    // failure names the one at fault.
    EXPECT_EQ(in::PadRead() & 0x06000600u, 0u) << k;
  }
}

TEST_F(Pads, AKeyPressedThroughTheMessageQueueReachesThePadWord) {
  default_keys();
  std::string error;
  // Numpad 4 is virtual key 0x64, so it must give the same 0x0080 as the direct keyboard table
  // did, and W must give 0x1000 in player 2's half.
  ASSERT_TRUE(vz::platform::win32::load_script("0 key numpad4 down; 0 key w down", &error))
      << error;
  pump();
  EXPECT_EQ(in::PadRead(), 0x0080u | (0x1000u << 16));
  // The second script releases numpad 4 and says nothing of W. W must stay down, so the word keeps
  // player 2's bit and loses player 1's.
  ASSERT_TRUE(vz::platform::win32::load_script("0 key numpad4 up", &error)) << error;
  pump();
  EXPECT_EQ(in::PadRead(), 0x1000u << 16);
}

// The transport a network game sends through, recording.
struct FakeTransport : in::NetworkTransport {
  // The call passes a slot number, not the data, so frame and pad are copied out at once. Slots
  // are reused after eight sends: slot 0 holds frame 40 first and frame 48 later, and reading it
  // at the end of the test would show the later one twice.
  std::vector<std::tuple<vz::u8, u32, u32, u32>> sent;  // type, slot, frame in slot, pad in slot
  void SendGameMessage(vz::u8 type, u32 slot) override {
    sent.emplace_back(type, slot, in::UpdateMsgBuff[slot].frame, in::UpdateMsgBuff[slot].pad);
  }
};

// Each fixed key acts in the frame it went down, once, however long it is held. The instant-kill
// keys act in no network game: a key press reaches only its own machine's game.
TEST_F(Pads, FixedKeysActOncePerPress) {
  struct Case {
    const char* name;
    int key;
    bool instykill;
    bool network;
    // Frames 0 and 4 are the two presses; frames 1, 2 and 5 merely continue them. An empty list
    // means that the key must do nothing in any frame.
    std::vector<int> acting_frames;
    std::string effect;  // what each acting frame did
  } cases[] = {
      {"Escape asks to close the window", 0x1B, false, false, {0, 4}, "close"},
      {"N toggles the frame rate", 'N', false, false, {0, 4}, "fps"},
      {"the keypad point toggles the frame rate", 0x6E, false, false, {0, 4}, "fps"},
      {"F3 empties player 1's bar", 0x72, true, false, {0, 4}, "p1 bar"},
      {"F4 empties player 2's bar", 0x73, true, false, {0, 4}, "p2 bar"},
      {"F3 without the instykill option", 0x72, false, false, {}, ""},
      {"F4 without the instykill option", 0x73, false, false, {}, ""},
      {"F3 in a network game", 0x72, true, true, {}, ""},
      {"F4 in a network game", 0x73, true, true, {}, ""},
      {"N in a network game", 'N', false, true, {0, 4}, "fps"},
  };
  // Held for frames 0-2, up in frame 3, down again in frame 4 and 5.
  const bool down[] = {true, true, true, false, true, true};
  FakeTransport net;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case ends with its key still held in frame 5. The input state is reset so that frame 0 of
    // the next case counts as a new press, even where both use the same key.
    in::reset_input();
    default_keys();
    vz::shell::bInstyKill = c.instykill;
    // In a network game PadRead() throws vz::FatalStop when there is no transport, so the network
    // cases need one before the first frame.
    in::set_network_transport(&net);
    vz::shell::state().bNetWorkGame = c.network;
    close_requests = 0;
    std::vector<int> acted;
    for (int f = 0; f < 6; ++f) {
      // Both bars are refilled in every frame. Otherwise a bar emptied in frame 0 would still read
      // 0 in frame 1 and look like a second action.
      p1_bar.set(166);
      p2_bar.set(166);
      // The frame-rate display is a toggle and close requests are a running count, so both are
      // judged by their change within the frame, not by their value.
      vz::u8 fps = in::ShowFPS;
      int closes = close_requests;
      if (down[f])
        hold({c.key});
      else
        hold({});
      in::PadRead();
      // The effects are checked after the queue has been pumped, so that one arriving as a window
      // message counts in the frame of its key press.
      pump();
      std::vector<std::string> did;
      if (close_requests != closes) did.push_back("close");
      if (in::ShowFPS != fps) did.push_back("fps");
      if (p1_bar.get() == 0) did.push_back("p1 bar");
      if (p2_bar.get() == 0) did.push_back("p2 bar");
      // The comparison below looks at did[0] alone, so a second effect in the same frame has to be
      // reported here.
      if (did.size() > 1) ADD_FAILURE() << "frame " << f << " did " << did.size() << " things";
      if (!did.empty()) {
        acted.push_back(f);
        EXPECT_EQ(did[0], c.effect) << "frame " << f;
      }
    }
    // Comparing the whole list catches a missed press as well as a repeat while the key is held.
    EXPECT_EQ(acted, c.acting_frames);
  }
}

TEST_F(Pads, StickThresholdsFollowTheAxisRange) {
  // X from 100 to 1100: the threshold is a fifth of the maximum, 220. Y from 0 to 500: 100.
  joy::Joystick j;
  // The threshold comes from the maximum, not the span: 1100 / 5 = 220, where the span of 1000
  // would give 200. It is then measured inwards from each end, so Left needs x < 100 + 220 = 320
  // and Right needs x > 1100 - 220 = 880. For Y the limits are y < 100 and y > 400.
  j.x_min = 100, j.x_max = 1100, j.y_min = 0, j.y_max = 500;
  j.x = 600, j.y = 250;
  joy::plug(0, j);
  joy::plug(1, j);
  in::startup_win_input();
  ASSERT_EQ(in::JoyStickConnected[0], 1u);
  EXPECT_EQ(in::JoyThresholdX[0], 220u);
  EXPECT_EQ(in::JoyThresholdY[0], 100u);
  struct Case {
    // The positions sit on both sides of each limit: 319 is Left and 320 is not, 881 is Right and
    // 880 is not. The last two move both axes, so 0x8000 | 0x4000 gives 0xC000.
    std::uint32_t x, y;
    u32 bits;
  } cases[] = {
      {100, 250, 0x8000}, {319, 250, 0x8000}, {320, 250, 0},       {600, 250, 0},
      {880, 250, 0},      {881, 250, 0x2000}, {1100, 250, 0x2000}, {600, 0, 0x1000},
      {600, 99, 0x1000},  {600, 100, 0},      {600, 400, 0},       {600, 401, 0x4000},
      {600, 500, 0x4000}, {100, 500, 0xC000}, {1100, 0, 0x3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    joy::move(0, c.x, c.y, 0);
    // The other joystick rests at its centre and must add nothing, which lets the comparison cover
    // the whole word rather than one half.
    joy::move(1, 600, 250, 0);
    EXPECT_EQ(in::PadRead(), c.bits);
    // Joystick 2 feeds player 2.
    joy::move(0, 600, 250, 0);
    joy::move(1, c.x, c.y, 0);
    EXPECT_EQ(in::PadRead(), c.bits << 16);
  }
}

TEST_F(Pads, ButtonsThroughTheDefaultMapOfEachKindOfJoystick) {
  struct Case {
    const char* driver;
    // A mask of the buttons held, which may map to several pad bits or none. On the ordinary
    // joystick the ten buttons of 0x3FF together give 0x09FF and the eleventh, 0x400, gives
    // nothing; on the MSGAME.VXD kind the single button 0x040 gives 0x0008 | 0x0004.
    std::uint32_t buttons;
    u32 bits;
  } cases[] = {
      {"", 0x001, 0x0080},
      {"", 0x002, 0x0040},
      {"", 0x004, 0x0010},
      {"", 0x008, 0x0020},
      {"", 0x010, 0x0004},
      {"", 0x020, 0x0008},
      {"", 0x040, 0x0001},
      {"", 0x080, 0x0002},
      {"", 0x100, 0x0100},
      {"", 0x200, 0x0800},
      {"", 0x400, 0},
      {"", 0x3FF, 0x09FF},
      {"MSGAME.VXD", 0x008, 0x0080},
      {"MSGAME.VXD", 0x001, 0x0040},
      {"MSGAME.VXD", 0x010, 0x0010},
      {"MSGAME.VXD", 0x002, 0x0020},
      {"MSGAME.VXD", 0x040, 0x000C},
      {"MSGAME.VXD", 0x080, 0x0003},
      {"MSGAME.VXD", 0x200, 0x0100},
      {"MSGAME.VXD", 0x100, 0x0800},
      {"MSGAME.VXD", 0x024, 0},
      {"msgame.vxd", 0x040, 0x0001},  // not exactly the game-pad driver: an ordinary joystick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " buttons " + std::to_string(c.buttons));
    // The kind of joystick and its default map are settled at start-up, so both the input state
    // and the plugged joysticks are cleared before the next driver is tried.
    in::reset_input();
    joy::reset();
    joy::Joystick j;
    j.oem_vxd = c.driver;
    joy::plug(0, j);
    in::startup_win_input();
    EXPECT_EQ(in::JoyStickType[0], std::string(c.driver) == "MSGAME.VXD" ? 2u : 1u);
    EXPECT_EQ(in::SWpad, in::JoyStickType[0] == 2 ? 1u : 0u);
    // 32767 is the middle of both axes, which keeps direction bits out of the expected word.
    joy::move(0, 32767, 32767, c.buttons);
    EXPECT_EQ(in::PadRead(), c.bits);
  }
}

TEST_F(Pads, StartUpDetectsJoysticksNamesThemAndReadsTheSettings) {
  joy::Joystick pad;
  pad.name = "Arcade Stick";
  joy::plug(1, pad);
  in::startup_win_input();
  EXPECT_EQ(in::JoyStickConnected[0], 0u);
  EXPECT_EQ(in::JoyStickConnected[1], 1u);
  EXPECT_STREQ(in::JoyName[1], "Arcade Stick");
  // A joystick that is not there keeps an empty map; the keys get their defaults.
  for (int s = 0; s < st::kButtonSlots; ++s) {
    EXPECT_EQ(st::PlayerPadConfig[0][s], 0u);
    EXPECT_EQ(st::PlayerPadConfig[1][s], st::kJoystickButtons[s]);
  }
  for (int p = 0; p < 2; ++p)
    for (int s = 0; s < st::kKeySlots; ++s)
      EXPECT_EQ(st::PlayerKBConfig[p][s], st::kDefaultKeys[p][s]);

  // A settings file replaces the maps read at the next start-up.
  st::PlayerKBConfig[0][0] = 'Q';
  // The default map gives button 0x400 no meaning, so a pad bit from it after the restart can come
  // from the saved map alone.
  st::PlayerPadConfig[1][0] = 0x400;
  st::WriteConfigFile();
  in::reset_input();
  in::startup_win_input();
  EXPECT_EQ(st::PlayerKBConfig[0][0], 'Q');
  EXPECT_EQ(st::PlayerPadConfig[1][0], 0x400u);
  joy::move(1, 32767, 32767, 0x400);
  hold({'Q'});
  // Q and the joystick button each sit in slot 0 of their player's map, hence 0x0080 in both
  // halves.
  EXPECT_EQ(in::PadRead(), 0x0080u | (0x0080u << 16));
}

TEST_F(Pads, TheJoystickNameComesFromTheRegistryOrNotAtAll) {
  joy::Joystick j;
  j.name = "Twin Shock";
  joy::plug(0, j);
  char name[in::kJoyNameSize] = "untouched";
  // The result is 0 when a name was found and 1 when it was not.
  EXPECT_EQ(in::GetJoystickName(0, vz::platform::winmm::kRegKey, name), 0);
  EXPECT_STREQ(name, "Twin Shock");
  EXPECT_EQ(in::GetJoystickName(1, vz::platform::winmm::kRegKey, name), 1);  // no joystick 2
  EXPECT_EQ(in::GetJoystickName(0, "ANOTHERDRIVER", name), 1);
  // Checked after one success and two failures, so a registry key left open on either path would
  // show.
  EXPECT_EQ(vz::platform::registry::open_handles(), 0);
  vz::platform::registry::reset();
  std::snprintf(name, sizeof name, "untouched");
  EXPECT_EQ(in::GetJoystickName(0, vz::platform::winmm::kRegKey, name), 1);
  // A failed lookup must leave the caller's buffer as it was.
  EXPECT_STREQ(name, "untouched");
  // Start-up still takes the joystick on, without a name.
  in::startup_win_input();
  EXPECT_EQ(in::JoyStickConnected[0], 1u);
  EXPECT_STREQ(in::JoyName[0], "");
}

TEST_F(Pads, AJoystickWhoseCapabilitiesCannotBeReadIsNotConnected) {
  joy::Joystick j;
  j.caps_fail = true;
  j.x = 65535, j.y = 65535;  // would read as Right and Down
  j.buttons = 0x3FF;
  joy::plug(0, j);
  in::startup_win_input();
  EXPECT_EQ(in::JoyStickConnected[0], 0u);
  // PadRead() itself takes on joysticks that appear after start-up, so several frames are read to
  // show that it does not pick this one up later.
  for (int f = 0; f < 3; ++f) EXPECT_EQ(in::PadRead(), 0u);
}

TEST_F(Pads, AJoystickPluggedInLaterIsTakenOnAndKeepsItsSavedMap) {
  in::startup_win_input();
  EXPECT_EQ(in::PadRead(), 0u);
  joy::Joystick j;
  j.buttons = 0x1;
  joy::plug(0, j);
  // No start-up call follows the plugging in: this read has to detect the joystick, give it a map
  // and report its button.
  EXPECT_EQ(in::PadRead(), 0x0080u);  // the defaults of an ordinary joystick
  EXPECT_EQ(in::JoyStickConnected[0], 1u);
  joy::unplug(0);
  EXPECT_EQ(in::PadRead(), 0u);
  EXPECT_EQ(in::JoyStickConnected[0], 0u);
  // Back with a map changed meanwhile (as the joystick dialog would): the map stays.
  st::PlayerPadConfig[0][0] = 0x400;
  // If the defaults were put back on reconnection, button 0x400 would map to nothing and the read
  // would give 0 instead of 0x0080.
  j.buttons = 0x400;
  joy::plug(0, j);
  EXPECT_EQ(in::PadRead(), 0x0080u);
}

TEST_F(Pads, DebouncedBitsAreThoseNewlyPressed) {
  // The debounced word is the new pad without the bits of the previous one: 0x0080 followed by
  // 0x00C0 leaves 0x0040, and a release leaves 0. The steps depend on their order, and the first
  // needs a previous word of 0.
  struct Step {
    u32 pad, debounce;
  } steps[] = {{0x0080, 0x0080}, {0x0080, 0}, {0x00C0, 0x0040},
               {0x0040, 0},      {0, 0},      {0x80000080, 0x80000080}};
  for (const Step& s : steps) {
    in::StorePadData(s.pad);
    EXPECT_EQ(vz::PadData.get(), s.pad);
    EXPECT_EQ(vz::PadDataDebounce.get(), s.debounce) << std::hex << s.pad;
  }
}

TEST_F(Pads, ClearingTheKeyboardReleasesHeldKeysForTheGame) {
  default_keys();
  hold({0x64});
  EXPECT_EQ(in::PadRead(), 0x0080u);
  in::ClrKeyboard();
  EXPECT_EQ(in::keyboard_state[0x64], 0);
  // The key was not let go through hold(), so this read shows that the clearing outlasts a fresh
  // look at the keyboard.
  EXPECT_EQ(in::PadRead(), 0u);
}

TEST_F(Pads, InANetworkGameTheLocalHalfIsSentAndTheWordIsBuiltFromBoth) {
  FakeTransport net;
  in::set_network_transport(&net);
  default_keys();
  vz::shell::state().bNetWorkGame = 1;
  // Starting at 40 keeps frame numbers distinct from slot numbers in the recorded messages.
  in::CurrentPacketNumber = 40;
  // Player 2's keys are not this machine's controls.
  hold({0x64, 'T'});
  for (u32 f = 0; f < 10; ++f) {
    // In a network game the local pad goes out through the transport and into LocalPadData, while
    // the return value stays 0.
    EXPECT_EQ(in::PadRead(), 0u);
    ++in::CurrentPacketNumber;
  }
  EXPECT_EQ(in::LocalPadData, 0x0080u);
  ASSERT_EQ(net.sent.size(), 10u);
  for (u32 f = 0; f < 10; ++f)
    EXPECT_EQ(net.sent[f], std::make_tuple(vz::u8{0x11}, f & 7, 40 + f, 0x0080u)) << f;
  // The send slots form a ring of eight, so ten sends leave the index at 10 & 7 = 2.
  EXPECT_EQ(in::MsgIndex, 2u);

  // The host's pad takes the low half on both machines. With 0x0080 at the host and 0x0040 at the
  // guest, either side builds 0x0080 | (0x0040 << 16), which keeps the two games in step. Outside
  // a network game the local word passes through unchanged and the host flag has no effect.
  struct Case {
    u32 network, host, local, remote, word;
  } cases[] = {
      {1, 1, 0x0080, 0x0040, 0x0080 | (0x0040u << 16)},
      {1, 0, 0x0080, 0x0040, 0x0040 | (0x0080u << 16)},
      {0, 1, 0x0080, 0x0040, 0x0080},
      {0, 0, 0x0080, 0x0040, 0x0080},
  };
  for (const Case& c : cases) {
    in::set_network_transport(&net);
    vz::shell::state().bNetWorkGame = c.network;
    in::IsHost = c.host;
    in::LocalPadData = c.local;
    in::RemotePadData = c.remote;
    EXPECT_EQ(in::PackInput(), c.word) << c.network << c.host;
  }
}

TEST_F(Pads, ANetworkGameWithoutATransportStopsLoudly) {
  vz::shell::state().bNetWorkGame = 1;
  EXPECT_THROW(in::PadRead(), vz::FatalStop);
}

}  // namespace
}  // namespace input_test
