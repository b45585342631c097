// The SDL2 backend's Dear ImGui side: what a native window holds, the message boxes drawn in
// one, and the drawing of the menu bar, its open menu, dialogs with their controls and message
// boxes from the window layer's models. The user's clicks go back into those models as the same
// messages the headless backend's scripts send.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/internal.h"

namespace vz::platform::win32::detail::sdl2 {

constexpr int kMenuBarHeight = 19;      // as the window layer's frame has it
constexpr float kLargestBoxText = 420;  // wider texts in a message box wrap

// A top-level window's native side: its SDL window, renderer and picture, and its interface.

struct Native {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int tw = 0, th = 0;
  Uint32 tformat = 0;
  // The picture last shown, so an unchanged frame is not drawn again; `stale` when the window
  // system may have lost it (exposed, resized, full screen) or the menu bar saw input.
  std::vector<unsigned char> shown;
  bool stale = true;
  bool fullscreen = false;
  // The texture is locked as a store (Backend::Store); it holds the picture last written there.
  bool locked = false;
  bool store_holds = false;
  ImGuiContext* ui = nullptr;
  SDL_Texture* font = nullptr;
  Uint32 last_render = 0;
  bool popup_open = false;           // an ImGui pop-up (a combo box's list) is open
  std::uint64_t focused_dialog = 0;  // the serial of the dialog last given the keyboard focus
  std::map<int, float> popup_x;
  // The software renderer draws into the window's own pixels, which keep what was drawn from
  // one frame to the next: a frame whose only change is a band of the picture redraws just that
  // band. `band` is the band the frame being drawn changed (empty: draw everything); `drawn`
  // describes what the window holds, once a whole frame was drawn.
  bool keeps_pixels = false;
  SDL_Rect band{0, 0, 0, 0};
  struct Drawn {
    bool whole = false;
    int ow = 0, oh = 0;
    SDL_Rect pic{0, 0, 0, 0};
    std::uint64_t ui = 0;  // digest of the interface's draw lists
  } drawn;
  // The interface drew the same in its last two frames: with no input since (input makes the
  // window stale) and nothing over the picture but the menu bar, it would draw the same again.
  bool ui_steady = false;
  std::uint64_t bar = 0;  // digest of the menu bar's items when the interface last drew
};

// A message box being answered.
struct Box {
  std::string text, caption;
  UINT type;
  HWND owner;
  std::vector<MessageBoxButton> buttons;
  int focus;  // the button Enter answers
  int answer = 0;
  Uint32 host = 0;      // the native window it is drawn in
  bool own = false;     // that window is the box's own
  bool shown = false;   // its own window has been sized and shown
  std::string id = {};  // of its ImGui pop-up
  // The keys down when it opened, until each is released: their presses began before it (the
  // key that chose what failed may still be down), so they and their repeats answer nothing.
  std::bitset<SDL_NUM_SCANCODES> held = {};
};

// A digest of everything the interface draws: equal digests draw the same pixels.
std::uint64_t draw_digest(const ImDrawData* dd);
// Draws ImGui's lists with the window's SDL renderer.
void render_draw_data(SDL_Renderer* r, ImDrawData* dd);
// The native's interface: its context, keys, clipboard, colours and font.
void start_ui(Native& n);
// The native's interface made current and sized to its window, for a frame about to start.
ImGuiIO& begin_ui_frame(Native& n);

// A box over the game picture: a modal pop-up centred on `centre`; `serial` numbers the pop-ups.
void draw_box(Box& b, ImVec2 centre, int& serial);
// The icon and text, and under them the buttons, centred; the focused button is framed and
// each button's key letter underlined. Returns the size they take.
ImVec2 draw_box_contents(Box& b, float wrap);
// The menu bar of `w` across `width`, and under it the menu `w` is tracking, if any.
void draw_menu_bar(Window& w, Native& n, float width);
// Dialog `d` at `at` (filling the window when `whole_window`); `may_focus`: it may take the
// keyboard.
void draw_dialog(Window& d, Native& n, ImVec2 at, bool whole_window, bool may_focus);

}  // namespace vz::platform::win32::detail::sdl2
