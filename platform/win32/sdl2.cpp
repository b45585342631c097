// The SDL2 backend of the window layer: each top-level window is a real window showing its
// client area under its menu bar; keys, mouse, focus, minimise/maximise and the close box come
// back as messages. The menu bar and the dialogs a window owns are drawn over it with Dear
// ImGui from the window layer's models, and the user's clicks go back into those models as the
// same messages the headless backend's scripts send. A dialog without an owner gets a window
// of its own.
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl_session.h"
#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {
namespace {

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
  ImGuiContext* ui = nullptr;
  SDL_Texture* font = nullptr;
  Uint32 last_render = 0;
  bool popup_open = false;  // an ImGui pop-up (a combo box's list) is open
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

// A digest of everything the interface draws: equal digests draw the same pixels.
std::uint64_t draw_digest(const ImDrawData* dd) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](const void* p, std::size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  };
  mix(&dd->CmdListsCount, sizeof dd->CmdListsCount);
  for (int n = 0; n < dd->CmdListsCount; ++n) {
    const ImDrawList* list = dd->CmdLists[n];
    const int vertices = list->VtxBuffer.Size, indexes = list->IdxBuffer.Size, commands = list->CmdBuffer.Size;
    mix(&vertices, sizeof vertices), mix(&indexes, sizeof indexes), mix(&commands, sizeof commands);
    for (const ImDrawVert& v : list->VtxBuffer) mix(&v.pos, sizeof v.pos), mix(&v.uv, sizeof v.uv), mix(&v.col, sizeof v.col);
    mix(list->IdxBuffer.Data, static_cast<std::size_t>(indexes) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : list->CmdBuffer) {
      const void* texture = c.GetTexID();
      const bool callback = c.UserCallback != nullptr;
      mix(&c.ClipRect, sizeof c.ClipRect), mix(&texture, sizeof texture), mix(&callback, sizeof callback);
      mix(&c.VtxOffset, sizeof c.VtxOffset), mix(&c.IdxOffset, sizeof c.IdxOffset), mix(&c.ElemCount, sizeof c.ElemCount);
    }
  }
  return h;
}

// True when the renderer draws with OpenGL computed on the CPU (as under Xvfb or a remote
// display): there SDL's software renderer, which hands the picture to the window system as it
// is, costs a fraction of the CPU time.
bool gl_on_cpu(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(get(kGlRenderer));
  if (!name) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (std::strstr(name, cpu)) return true;
  return false;
}

constexpr int kMenuBarHeight = 19;  // as the window layer's frame has it

std::string without_mnemonics(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size() && s[i + 1] != '&') continue;
    out += s[i];
  }
  return out;
}

// Draws ImGui's lists with the window's SDL renderer.
void render_draw_data(SDL_Renderer* r, ImDrawData* dd) {
  SDL_Rect old;
  SDL_RenderGetClipRect(r, &old);
  for (int n = 0; n < dd->CmdListsCount; ++n) {
    const ImDrawList* list = dd->CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                    static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(r, &clip);
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      SDL_RenderGeometryRaw(r, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert), &v->uv.x,
                            sizeof(ImDrawVert), static_cast<int>(list->VtxBuffer.Size - cmd.VtxOffset),
                            idx + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetClipRect(r, old.w > 0 ? &old : nullptr);
}

void start_ui(Native& n) {
  n.ui = ImGui::CreateContext();
  ImGui::SetCurrentContext(n.ui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  const int keys[][2] = {{ImGuiKey_Tab, SDL_SCANCODE_TAB},        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
                         {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
                         {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},   {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
                         {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
                         {ImGuiKey_End, SDL_SCANCODE_END},          {ImGuiKey_Space, SDL_SCANCODE_SPACE},
                         {ImGuiKey_Enter, SDL_SCANCODE_RETURN},     {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
                         {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE}, {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
                         {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER}, {ImGuiKey_A, SDL_SCANCODE_A},
                         {ImGuiKey_C, SDL_SCANCODE_C},              {ImGuiKey_V, SDL_SCANCODE_V},
                         {ImGuiKey_X, SDL_SCANCODE_X},              {ImGuiKey_Y, SDL_SCANCODE_Y},
                         {ImGuiKey_Z, SDL_SCANCODE_Z}};
  for (const auto& k : keys) io.KeyMap[k[0]] = k[1];
  // Edit boxes cut and paste through the desktop's clipboard.
  io.SetClipboardTextFn = [](void*, const char* text) { SDL_SetClipboardText(text); };
  io.GetClipboardTextFn = [](void*) -> const char* {
    static char* last = nullptr;
    SDL_free(last);
    last = SDL_GetClipboardText();
    return last;
  };
  ImGuiStyle& style = ImGui::GetStyle();
  ImGui::StyleColorsClassic();
  // Dialogs and menus hide the busy game picture under them, so their texts stay readable: every
  // part of them (the title bar too, which has no window behind it) is its colour as seen over
  // the window's background. Only the dimming behind a modal box lets the picture through.
  ImVec4& back = style.Colors[ImGuiCol_WindowBg];
  back.w = 1.0f;
  for (int c = 0; c < ImGuiCol_COUNT; ++c) {
    if (c == ImGuiCol_ModalWindowDimBg || c == ImGuiCol_NavWindowingDimBg) continue;
    ImVec4& col = style.Colors[c];
    col = ImVec4(col.x * col.w + back.x * (1 - col.w), col.y * col.w + back.y * (1 - col.w),
                 col.z * col.w + back.z * (1 - col.w), 1.0f);
  }
  style.WindowRounding = 0;
  style.FrameRounding = 0;
  style.WindowBorderSize = 1;
  style.WindowPadding = ImVec2(3, 3);
  style.WindowMinSize = ImVec2(1, 1);  // the menu bar is one line high
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  n.font = SDL_CreateTexture(n.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (n.font) {
    SDL_UpdateTexture(n.font, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(n.font, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(n.font, SDL_ScaleModeNearest);  // a bitmap font, drawn at whole multiples
  }
  io.Fonts->SetTexID(n.font);
}

// The virtual key of a physical key. The keypad always gives the NUMPAD keys, whatever the
// state of Num Lock, since games read them as buttons.
int virtual_key(SDL_Scancode sc, bool* extended) {
  *extended = false;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_DIVIDE: *extended = true; return VK_DIVIDE;
    case SDL_SCANCODE_KP_ENTER: *extended = true; return VK_RETURN;
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_INSERT: *extended = true; return VK_INSERT;
    case SDL_SCANCODE_HOME: *extended = true; return VK_HOME;
    case SDL_SCANCODE_PAGEUP: *extended = true; return VK_PRIOR;
    case SDL_SCANCODE_DELETE: *extended = true; return VK_DELETE;
    case SDL_SCANCODE_END: *extended = true; return VK_END;
    case SDL_SCANCODE_PAGEDOWN: *extended = true; return VK_NEXT;
    case SDL_SCANCODE_RIGHT: *extended = true; return VK_RIGHT;
    case SDL_SCANCODE_LEFT: *extended = true; return VK_LEFT;
    case SDL_SCANCODE_DOWN: *extended = true; return VK_DOWN;
    case SDL_SCANCODE_UP: *extended = true; return VK_UP;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    default: return 0;
  }
}

class SdlBackend final : public Backend {
 public:
  SdlBackend() {
    listener_ = platform::sdl::add_listener([this](const SDL_Event& e) { handle(e); });
  }
  ~SdlBackend() override {
    // After SDL has stopped its windows are gone already.
    if (!platform::sdl::running()) return;
    platform::sdl::remove_listener(listener_);
    for (auto& [id, n] : natives_) close(n);
  }


  // A box is drawn in the game window over its owner (or the main window), or in a small
  // window of its own when there is none, and runs its own message loop so that windows keep
  // being drawn and served. The quit message or a termination request ends it as Escape would.
  int message_box(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
    std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
    // A scripted answer stands for the user's click.
    if (int scripted = take_scripted_answer()) return scripted;
    if (!platform::sdl::running()) return system_box(owner, text, caption, type);
    Box b{text, caption, type, owner, MessageBoxButtons(type), MessageBoxDefault(type)};
    b.host = host_for(owner);
    if (!b.host && !open_own(b)) return system_box(owner, text, caption, type);
    const int escape = MessageBoxKeyAnswer(type, VK_ESCAPE, b.focus);
    CloseMenu();
    boxes_.push_back(&b);
    while (!b.answer) {
      ModalIdle();
      if (TerminationRequested()) {
        b.answer = escape;
        break;
      }
      MSG m;
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
          PostQuitMessage(static_cast<int>(m.wParam));  // for the loop outside
          b.answer = escape;
        } else if (m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE && b.host &&
                   window_of(b.host) == top_level(m.hwnd)) {
          b.answer = escape;  // the close box of the window it is drawn in
        } else {
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
        continue;
      }
      if (!natives_.count(b.host) && !open_own(b)) b.answer = escape;  // its window went away
      if (!b.answer) platform::wait_for_input(10);
    }
    boxes_.erase(std::find(boxes_.begin(), boxes_.end(), &b));
    if (b.own) {
      if (auto it = natives_.find(b.host); it != natives_.end()) {
        close(it->second);
        natives_.erase(it);
      }
    } else if (Window* w = window_of(b.host)) {
      wipe(*w);
    }
    return b.answer;
  }

  headless::Screen screen() override {
    headless::Screen s;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      s.width = mode.w;
      s.height = mode.h;
      int bits = SDL_BITSPERPIXEL(mode.format);
      s.bits_per_pixel = bits <= 8 ? bits : SDL_BYTESPERPIXEL(mode.format) * 8;
      int bpp = 0;
      Uint32 a = 0;
      if (bits > 8) SDL_PixelFormatEnumToMasks(mode.format, &bpp, &s.red_mask, &s.green_mask, &s.blue_mask, &a);
    }
    return s;
  }

  bool unattended() override { return false; }

  void created(Window& w) override {
    // Dialogs are drawn in their owner's window; one without an owner gets its own.
    if (lower(w.cls) == "#32770" && w.owner) return;
    RECT c = native_rect(w);
    Native n;
    n.window = SDL_CreateWindow(w.text.c_str(), c.left, c.top, std::max<int>(1, c.right - c.left),
                                std::max<int>(1, c.bottom - c.top), SDL_WINDOW_HIDDEN);
    if (!n.window) {
      std::fprintf(stderr, "platform: cannot open a window: %s\n", SDL_GetError());
      return;
    }
    platform::sdl::window_opened(n.window);
    if (const auto* icon = dynamic_cast<const Icon*>(w.wc.hIcon)) set_icon(n.window, icon->picture);
    n.renderer = make_renderer(n.window);
    if (n.renderer) {
      SDL_RendererInfo info;
      n.keeps_pixels = SDL_GetRendererInfo(n.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
      SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
      SDL_RenderClear(n.renderer);
      SDL_RenderPresent(n.renderer);
      start_ui(n);
    }
    Uint32 id = SDL_GetWindowID(n.window);
    natives_[id] = n;
    w.native = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    windows_[id] = &w;
  }

  void destroyed(Window& w) override {
    Uint32 id = native_id(w);
    auto it = natives_.find(id);
    if (it == natives_.end()) return;
    close(it->second);
    natives_.erase(it);
    windows_.erase(id);
    w.native = nullptr;
  }

  void state_changed(Window& w) override {
    Native* n = native(w);
    if (!n) {
      // A dialog drawn in its owner's window went away: the picture under it shows again.
      if (!w.visible && w.is_dialog)
        for (Window* o = live(w.owner); o; o = live(o->owner))
          if (native(*o)) {
            wipe(*o);
            break;
          }
      return;
    }
    Uint32 f = SDL_GetWindowFlags(n->window);
    if (!w.visible) {
      SDL_HideWindow(n->window);
      return;
    }
    if (f & SDL_WINDOW_HIDDEN) SDL_ShowWindow(n->window);
    if (w.minimized) {
      if (!(f & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(n->window);
    } else if (w.maximized) {
      if (!(f & SDL_WINDOW_MAXIMIZED)) SDL_MaximizeWindow(n->window);
    } else if (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) {
      SDL_RestoreWindow(n->window);
    }
  }

  void geometry_changed(Window& w) override {
    Native* n = native(w);
    if (!n || w.minimized || w.maximized || w.fullscreen) return;
    RECT c = native_rect(w);
    SDL_SetWindowSize(n->window, std::max<int>(1, c.right - c.left), std::max<int>(1, c.bottom - c.top));
    SDL_SetWindowPosition(n->window, c.left, c.top);
  }

  void fullscreen_changed(Window& w) override {
    Native* n = native(w);
    if (!n) return;
    if (w.fullscreen) {
      if (SDL_GetWindowFlags(n->window) & SDL_WINDOW_HIDDEN) SDL_ShowWindow(n->window);
      // Cover the display first: without a window manager nobody else resizes the window.
      SDL_Rect bounds;
      int display = SDL_GetWindowDisplayIndex(n->window);
      if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
        SDL_SetWindowPosition(n->window, bounds.x, bounds.y);
        SDL_SetWindowSize(n->window, bounds.w, bounds.h);
      }
      if (SDL_SetWindowFullscreen(n->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::fprintf(stderr, "platform: cannot show full screen: %s\n", SDL_GetError());
      SDL_RaiseWindow(n->window);
    } else {
      SDL_SetWindowFullscreen(n->window, 0);
      geometry_changed(w);
    }
  }

  void text_changed(Window& w) override {
    if (Native* n = native(w)) SDL_SetWindowTitle(n->window, w.text.c_str());
  }

  void raised(Window& w) override {
    if (Native* n = native(w)) SDL_RaiseWindow(n->window);
  }

  void present(Window& w, const void* pixels, int width, int height, int pitch, const PixelFormat& f) override {
    Native* n = native(w);
    if (!n || !n->renderer) return;
    const Uint32 fmt = SDL_MasksToPixelFormatEnum(f.bits, f.rmask, f.gmask, f.bmask, 0);
    if (fmt == SDL_PIXELFORMAT_UNKNOWN) return;
    // The texture keeps the window's own format: SDL scales a picture to full screen with a
    // plain nearest-pixel stretch only between like formats (between unlike ones it decodes and
    // encodes every pixel it writes), so a picture in another format is converted first, once,
    // at its own size.
    const Uint32 tfmt = texture_format(n->window);
    if (!n->texture || n->tw != width || n->th != height || n->tformat != tfmt) {
      if (n->texture) SDL_DestroyTexture(n->texture);
      n->texture = SDL_CreateTexture(n->renderer, tfmt, SDL_TEXTUREACCESS_STREAMING, width, height);
      n->tw = width, n->th = height, n->tformat = tfmt;
      if (!n->texture) return;
      n->stale = true;
    }
    if (w.fullscreen != n->fullscreen) n->stale = true, n->fullscreen = w.fullscreen;
    int top = 0, bottom = 0;
    const bool stale = n->stale;
    if (!changed_rows(*n, pixels, height, pitch, &top, &bottom)) return;
    // Only the rows that changed go to the texture: much of a fight's picture stays as it was.
    const SDL_Rect band{0, top, width, bottom - top};
    const void* first = static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(top) * pitch;
    if (fmt == tfmt) {
      SDL_UpdateTexture(n->texture, &band, first, pitch);
    } else {
      void* out = nullptr;
      int out_pitch = 0;
      if (SDL_LockTexture(n->texture, &band, &out, &out_pitch) != 0) return;
      SDL_ConvertPixels(width, band.h, fmt, first, pitch, tfmt, out, out_pitch);
      SDL_UnlockTexture(n->texture);
    }
    if (!stale) n->band = band;
    render(w, *n);
    n->band = SDL_Rect{0, 0, 0, 0};
  }

  // A window with its menu bar open or a dialog in it is drawn while the game waits too.
  void pump() override {
    platform::sdl::poll();
    Uint32 now = SDL_GetTicks();
    for (auto& [id, n] : natives_) {
      if (!n.renderer || now - n.last_render < 15) continue;
      Window* w = window_of(id);
      if (!w) {
        if (Box* b = box_in(id); b && b->own) render_own(*b, n);
        continue;
      }
      if (!w->visible || w->minimized) continue;
      if (menu_tracking().window == w || has_dialogs(*w) || w->is_dialog || box_in(id)) render(*w, n);
    }
  }

  void cursor_shown(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

  // A scripted or test-made redraw of every window (screenshots).
  void redraw_all() {
    for (auto& [id, n] : natives_)
      if (Window* w = window_of(id); w && n.renderer) render(*w, n);
  }

 private:
  struct Box {
    std::string text, caption;
    UINT type;
    HWND owner;
    std::vector<MessageBoxButton> buttons;
    int focus;             // the button Enter answers
    int answer = 0;
    Uint32 host = 0;       // the native window it is drawn in
    bool own = false;      // that window is the box's own
    bool shown = false;    // its own window has been sized and shown
    std::string id = {};   // of its ImGui pop-up
  };

  // The native window a box of `owner` is drawn in: the owner's, else the main window's; 0 when
  // none is shown.
  Uint32 host_for(HWND owner) {
    for (Window* w = live(owner); w; w = live(w->owner))
      if (Native* n = native(*w); n && n->renderer && w->visible && !w->minimized) return native_id(*w);
    Window* main = live(MainWindow());
    Native* n = main ? native(*main) : nullptr;
    return n && n->renderer && main->visible && !main->minimized ? native_id(*main) : 0;
  }

  bool open_own(Box& b) {
    Native n;
    n.window = SDL_CreateWindow(b.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320, 120,
                                SDL_WINDOW_HIDDEN);
    if (!n.window) return false;
    n.renderer = make_renderer(n.window);
    if (!n.renderer) {
      SDL_DestroyWindow(n.window);
      return false;
    }
    start_ui(n);
    b.host = SDL_GetWindowID(n.window);
    b.own = true;
    b.shown = false;
    natives_[b.host] = n;
    return true;
  }

  // The system's own box: where nothing can be drawn (SDL stopped, no window could be made).
  int system_box(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    const std::vector<MessageBoxButton> labels = MessageBoxButtons(type);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const MessageBoxButton& l : labels) buttons.push_back(SDL_MessageBoxButtonData{0, l.id, l.label});
    buttons[static_cast<std::size_t>(MessageBoxDefault(type))].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & MB_ICONMASK) == MB_ICONHAND) flags = SDL_MESSAGEBOX_ERROR;
    if ((type & MB_ICONMASK) == MB_ICONEXCLAMATION) flags = SDL_MESSAGEBOX_WARNING;
    Native* parent = owner ? native(*owner) : nullptr;
    SDL_MessageBoxData data{flags, parent ? parent->window : nullptr, caption.c_str(), text.c_str(),
                            static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0)
      answer = MessageBoxKeyAnswer(type, VK_RETURN, -1);
    return answer;
  }

  Box* box_in(Uint32 native_window) {
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it)
      if ((*it)->host == native_window) return *it;
    return nullptr;
  }

  // While a box is up it takes the keys and the mouse of every window; releases still reach
  // the windows, so that nothing stays held.
  bool box_event(const SDL_Event& e) {
    if (boxes_.empty()) return false;
    Box& b = *boxes_.back();
    Native* n = natives_.count(b.host) ? &natives_[b.host] : nullptr;
    switch (e.type) {
      case SDL_KEYDOWN: {
        bool ext = false;
        const int vk = virtual_key(e.key.keysym.scancode, &ext);
        const int count = static_cast<int>(b.buttons.size());
        if (vk == VK_TAB) b.focus = (b.focus + ((e.key.keysym.mod & KMOD_SHIFT) ? count - 1 : 1)) % count;
        else if (vk == VK_RIGHT) b.focus = std::min(b.focus + 1, count - 1);
        else if (vk == VK_LEFT) b.focus = std::max(b.focus - 1, 0);
        else if (int a = MessageBoxKeyAnswer(b.type, static_cast<BYTE>(vk), b.focus)) b.answer = a;
        if (n) n->stale = true;
        return true;
      }
      case SDL_KEYUP: return false;
      case SDL_TEXTINPUT: return true;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const Uint32 at = e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID;
        if (at != b.host || !n || !n->ui) return true;
        ImGui::SetCurrentContext(n->ui);
        ImGuiIO& io = ImGui::GetIO();
        if (e.type == SDL_MOUSEMOTION) {
          io.MousePos = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          return true;
        }
        io.MousePos = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.button.button == SDL_BUTTON_LEFT) io.MouseDown[0] = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.type == SDL_MOUSEBUTTONDOWN) render_native(b.host);  // seen by the frame the button is down in
        return true;
      }
      case SDL_MOUSEWHEEL: return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == b.host) {
          b.answer = MessageBoxKeyAnswer(b.type, VK_ESCAPE, b.focus);
          return true;
        }
        if (n && e.window.windowID == b.host) n->stale = true;
        return false;
      default: return false;
    }
  }

  void render_native(Uint32 id) {
    auto it = natives_.find(id);
    if (it == natives_.end() || !it->second.renderer) return;
    if (Window* w = window_of(id)) {
      render(*w, it->second);
    } else if (Box* b = box_in(id); b && b->own) {
      render_own(*b, it->second);
    }
  }

  // A box in a window of its own fills it, and the window is sized to the box.
  void render_own(Box& b, Native& n) {
    ImGuiIO& io = begin_ui_frame(n);
    const int ow = static_cast<int>(io.DisplaySize.x), oh = static_cast<int>(io.DisplaySize.y);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 10));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##ownbox", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    // Measured here: ImGui's own fitting would keep to the window's present size.
    const ImVec2 contents = draw_box_contents(b, kLargestBoxText);
    const ImVec2 size(contents.x + 24, contents.y + 20);
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::Render();
    SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
    SDL_RenderClear(n.renderer);
    render_draw_data(n.renderer, ImGui::GetDrawData());
    SDL_RenderPresent(n.renderer);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w > 1 && h > 1 && (w != ow || h != oh)) {
      SDL_SetWindowSize(n.window, w, h);
      SDL_SetWindowPosition(n.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (w > 1 && !b.shown) {
      b.shown = true;
      SDL_ShowWindow(n.window);
      SDL_RaiseWindow(n.window);
    }
  }

  // A box over the game picture: a modal pop-up centred on `centre`.
  void draw_box(Box& b, ImVec2 centre) {
    if (b.id.empty()) b.id = b.caption + "##box" + std::to_string(++box_serial_);
    if (!ImGui::IsPopupOpen(b.id.c_str())) ImGui::OpenPopup(b.id.c_str());
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 10));
    const bool open = ImGui::BeginPopupModal(
        b.id.c_str(), nullptr,
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    if (!open) return;
    draw_box_contents(b, std::min(kLargestBoxText, ImGui::GetIO().DisplaySize.x - 84));
    ImGui::EndPopup();
  }

  static void draw_box_icon(ImDrawList* dl, ImVec2 p, UINT icon) {
    const ImVec2 c(p.x + 16, p.y + 16);
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    // The sign in the font at twice its size, pixels doubled.
    auto centred = [&](const char* t, ImU32 col) {
      const float size = ImGui::GetFontSize() * 2;
      const ImVec2 ts = ImGui::GetFont()->CalcTextSizeA(size, 1000, 0, t);
      dl->AddText(ImGui::GetFont(), size, ImVec2(std::floor(c.x - ts.x / 2), std::floor(c.y - ts.y / 2) + 1), col, t);
    };
    switch (icon) {
      case MB_ICONHAND:
        dl->AddCircleFilled(c, 15, IM_COL32(200, 30, 30, 255));
        dl->AddLine(ImVec2(c.x - 6, c.y - 6), ImVec2(c.x + 6, c.y + 6), white, 3);
        dl->AddLine(ImVec2(c.x + 6, c.y - 6), ImVec2(c.x - 6, c.y + 6), white, 3);
        break;
      case MB_ICONQUESTION:
        dl->AddCircleFilled(c, 15, IM_COL32(40, 90, 200, 255));
        centred("?", white);
        break;
      case MB_ICONEXCLAMATION:
        dl->AddTriangleFilled(ImVec2(c.x, p.y + 1), ImVec2(p.x + 31, p.y + 30), ImVec2(p.x + 1, p.y + 30),
                              IM_COL32(240, 200, 30, 255));
        dl->AddRectFilled(ImVec2(c.x - 1.5f, p.y + 10), ImVec2(c.x + 1.5f, p.y + 21), IM_COL32(0, 0, 0, 255));
        dl->AddRectFilled(ImVec2(c.x - 1.5f, p.y + 23), ImVec2(c.x + 1.5f, p.y + 26), IM_COL32(0, 0, 0, 255));
        break;
      case MB_ICONASTERISK:
        dl->AddCircleFilled(c, 15, IM_COL32(40, 90, 200, 255));
        centred("i", white);
        break;
      default: break;
    }
  }

  // The icon and text, and under them the buttons, centred; the focused button is framed and
  // each button's key letter underlined.
  // Returns the size they take.
  static ImVec2 draw_box_contents(Box& b, float wrap) {
    const UINT icon = b.type & MB_ICONMASK;
    const bool has_icon = icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION ||
                          icon == MB_ICONASTERISK;
    const float icon_w = has_icon ? 44.0f : 0.0f;
    wrap = std::max(120.0f, wrap);
    const ImVec2 text = ImGui::CalcTextSize(b.text.c_str(), nullptr, false, wrap);
    std::vector<float> widths;
    float row = 0;
    for (const MessageBoxButton& k : b.buttons) {
      widths.push_back(std::max(75.0f, ImGui::CalcTextSize(k.label).x + 20));
      row += widths.back() + (row > 0 ? 8 : 0);
    }
    const float width = std::max(icon_w + text.x, row);
    const ImVec2 start = ImGui::GetCursorPos();
    if (has_icon) draw_box_icon(ImGui::GetWindowDrawList(), ImGui::GetCursorScreenPos(), icon);
    const float text_y = start.y + (has_icon ? std::max(0.0f, (32 - text.y) / 2) : 0);
    ImGui::SetCursorPos(ImVec2(start.x + icon_w, text_y));
    ImGui::PushTextWrapPos(start.x + icon_w + wrap);
    ImGui::TextUnformatted(b.text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::SetCursorPos(ImVec2(start.x + (width - row) / 2,
                               std::max(text_y + text.y, start.y + (has_icon ? 32.0f : 0.0f)) + 12));
    for (std::size_t i = 0; i < b.buttons.size(); ++i) {
      if (i) ImGui::SameLine(0, 8);
      const bool focused = static_cast<int>(i) == b.focus;
      if (focused) {
        ImGui::PushStyleColor(ImGuiCol_Border, ImGui::GetStyleColorVec4(ImGuiCol_Text));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
      }
      const char* label = b.buttons[i].label;
      if (ImGui::Button(label, ImVec2(widths[i], 21))) b.answer = b.buttons[i].id;
      if (focused) ImGui::PopStyleVar(), ImGui::PopStyleColor();
      const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
      const ImVec2 ts = ImGui::CalcTextSize(label);
      const float x = lo.x + (hi.x - lo.x - ts.x) / 2, y = lo.y + (hi.y - lo.y + ts.y) / 2;
      ImGui::GetWindowDrawList()->AddLine(ImVec2(x, y), ImVec2(x + ImGui::CalcTextSize(label, label + 1).x, y),
                                          ImGui::GetColorU32(ImGuiCol_Text));
    }
    return ImVec2(width, ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y - start.y);
  }

  // The picture under a dialog or box that went away is shown again at once: the game may be
  // waiting and draw nothing new for a while.
  void wipe(Window& w) {
    Native* n = native(w);
    if (!n) return;
    n->stale = true;
    if (n->renderer && w.visible && !w.minimized) render(w, *n);
  }

  SDL_Renderer* make_renderer(SDL_Window* window) {
    // A renderer the user chose by name is taken as it is.
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!software_ || chosen) {
      if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
        if (chosen || !gl_on_cpu(r)) return r;
        SDL_DestroyRenderer(r);
        software_ = true;
      }
    }
    // The window's own surface must not go through OpenGL either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }

  // The window system shows the class's icon with the window (its title bar, task list).
  static void set_icon(SDL_Window* window, const IconTemplate& picture) {
    std::vector<Uint32> pixels(picture.argb.begin(), picture.argb.end());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.width, picture.height, 32,
                                                        picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }

  // The window's own pixel format where it is 32-bit true colour without alpha (an alpha format
  // would make SDL blend), else 32-bit XRGB.
  static Uint32 texture_format(SDL_Window* window) {
    const Uint32 f = SDL_GetWindowPixelFormat(window);
    if (f != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_INDEXED(f) &&
        !SDL_ISPIXELFORMAT_ALPHA(f) && !SDL_ISPIXELFORMAT_FOURCC(f))
      return f;
    return SDL_PIXELFORMAT_RGB888;
  }

  // The rows [top, bottom) that take in every row differing from the picture last shown (all of
  // them when the texture is stale); false when none differs. Remembers the picture.
  static bool changed_rows(Native& n, const void* pixels, int height, int pitch, int* top, int* bottom) {
    const auto* p = static_cast<const unsigned char*>(pixels);
    const std::size_t row = static_cast<std::size_t>(pitch), bytes = static_cast<std::size_t>(height) * row;
    if (n.stale || n.shown.size() != bytes) {
      n.shown.assign(p, p + bytes);
      n.stale = false;
      *top = 0, *bottom = height;
      return true;
    }
    auto same = [&](int y) { return std::memcmp(n.shown.data() + y * row, p + y * row, row) == 0; };
    int t = 0, b = height;
    while (t < height && same(t)) ++t;
    if (t == height) return false;
    while (same(b - 1)) --b;
    std::memcpy(n.shown.data() + t * row, p + t * row, static_cast<std::size_t>(b - t) * row);
    *top = t, *bottom = b;
    return true;
  }

  static bool shows_menu_bar(const Window& w) { return !w.is_dialog && !w.fullscreen && live(w.menu); }

  // The native window: the client area and, above it, the menu bar.
  static RECT native_rect(const Window& w) {
    RECT c = client_rect_in_screen(w);
    if (shows_menu_bar(w)) c.top -= kMenuBarHeight;
    return c;
  }

  static bool owned_by(const Window& d, const Window& w) {
    for (Window* o = live(d.owner); o; o = live(o->owner))
      if (o == &w) return true;
    return false;
  }

  static bool has_dialogs(const Window& w) {
    for (auto& d : state().windows)
      if (d->alive && d->is_dialog && d->visible && owned_by(*d, w)) return true;
    return false;
  }

  // Where the picture goes: under the menu bar, or over the whole display keeping its aspect.
  SDL_Rect picture_rect(const Window& w, const Native& n) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(n.renderer, &ow, &oh);
    if (!w.fullscreen) {
      int top = shows_menu_bar(w) ? kMenuBarHeight : 0;
      return SDL_Rect{0, top, ow, std::max(0, oh - top)};
    }
    if (n.tw <= 0 || n.th <= 0) return SDL_Rect{0, 0, ow, oh};
    double s = std::min(static_cast<double>(ow) / n.tw, static_cast<double>(oh) / n.th);
    int pw = static_cast<int>(n.tw * s), ph = static_cast<int>(n.th * s);
    return SDL_Rect{(ow - pw) / 2, (oh - ph) / 2, pw, ph};
  }

  static bool same_frame(const Native::Drawn& a, const Native::Drawn& b) {
    return a.ow == b.ow && a.oh == b.oh && SDL_RectEquals(&a.pic, &b.pic) && a.ui == b.ui;
  }

  // Only a band of the picture changed, shown at its own size, and the window holds the last
  // frame with the same interface around it (nothing over the picture: a dialog, box or open
  // menu there would be drawn over): the band alone is drawn.
  bool draw_band(const Window& w, Native& n, const Native::Drawn& now) {
    const SDL_Rect& pic = now.pic;
    if (!n.keeps_pixels || n.band.h <= 0 || !n.texture || !n.drawn.whole || pic.w != n.tw || pic.h != n.th ||
        !only_menu_bar(w, n) || !same_frame(n.drawn, now))
      return false;
    const SDL_Rect to{pic.x, pic.y + n.band.y, n.band.w, n.band.h};
    SDL_RenderCopy(n.renderer, n.texture, &n.band, &to);
    SDL_RenderPresent(n.renderer);
    return true;
  }

  // The menu bar's items as it draws them (their names, greyed or not).
  static std::uint64_t bar_digest(const Window& w) {
    std::uint64_t h = w.fullscreen ? 1 : 2;
    if (const Menu* bar = live(w.menu))
      for (const Menu::Item& i : bar->items) h = (h * 31 + std::hash<std::string>{}(i.text)) * 31 + i.flags;
    return h;
  }

  // Nothing of the interface over the window but its menu bar, closed.
  bool only_menu_bar(const Window& w, const Native& n) {
    return !w.is_dialog && !has_dialogs(w) && !box_in(native_id(w)) && menu_tracking().window != &w && !n.popup_open;
  }

  // Clears the parts of a `w` x `h` output outside `inner`.
  static void clear_around(SDL_Renderer* r, const SDL_Rect& inner, int w, int h) {
    const int right = inner.x + inner.w, bottom = inner.y + inner.h;
    const SDL_Rect parts[] = {{0, 0, w, inner.y},
                              {0, bottom, w, h - bottom},
                              {0, inner.y, inner.x, inner.h},
                              {right, inner.y, w - right, inner.h}};
    for (const SDL_Rect& p : parts)
      if (p.w > 0 && p.h > 0) SDL_RenderFillRect(r, &p);
  }

  // The native's interface made current and sized to its window, for a frame about to start.
  static ImGuiIO& begin_ui_frame(Native& n) {
    n.last_render = SDL_GetTicks();
    ImGui::SetCurrentContext(n.ui);
    ImGuiIO& io = ImGui::GetIO();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(n.renderer, &ow, &oh);
    io.DisplaySize = ImVec2(static_cast<float>(ow), static_cast<float>(oh));
    io.DeltaTime = 1.0f / 60.0f;
    return io;
  }

  void render(Window& w, Native& n) {
    if (n.band.h > 0 && n.ui_steady && bar_digest(w) == n.bar) {
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(n.renderer, &ow, &oh);
      Native::Drawn now = n.drawn;
      now.ow = ow, now.oh = oh, now.pic = picture_rect(w, n);
      if (draw_band(w, n, now)) return;
    }
    ImGuiIO& io = begin_ui_frame(n);
    const int ow = static_cast<int>(io.DisplaySize.x), oh = static_cast<int>(io.DisplaySize.y);
    // Enter works a combo box's list as Space does.
    if (n.popup_open && io.KeysDown[SDL_SCANCODE_RETURN]) io.KeysDown[SDL_SCANCODE_SPACE] = true;
    ImGui::NewFrame();
    const Uint32 id = native_id(w);
    const bool boxed = box_in(id) != nullptr;  // the box has the focus, not a dialog
    // A box is centred over the dialog that owns it, else over the picture.
    std::map<const Window*, ImVec2> centres;
    SDL_Rect pic = picture_rect(w, n);
    centres[&w] = w.is_dialog ? ImVec2(static_cast<float>(ow) / 2, static_cast<float>(oh) / 2)
                              : ImVec2(static_cast<float>(pic.x) + static_cast<float>(pic.w) / 2,
                                       static_cast<float>(pic.y) + static_cast<float>(pic.h) / 2);
    if (w.is_dialog) {
      draw_dialog(w, n, ImVec2(0, 0), true, !boxed);
    } else {
      if (shows_menu_bar(w)) draw_menu_bar(w, n, static_cast<float>(ow));
      RECT client = client_rect_in_screen(w);
      for (auto& d : state().windows)
        if (d->alive && d->is_dialog && d->visible && owned_by(*d, w)) {
          ImVec2 at(static_cast<float>(d->rect.left - client.left + pic.x),
                    static_cast<float>(d->rect.top - client.top + pic.y));
          float dw = static_cast<float>(d->rect.right - d->rect.left), dh = static_cast<float>(d->rect.bottom - d->rect.top);
          // Always in view, whatever the window's size.
          at.x = std::clamp(at.x, 0.0f, std::max(0.0f, io.DisplaySize.x - dw));
          at.y = std::clamp(at.y, 0.0f, std::max(0.0f, io.DisplaySize.y - dh));
          draw_dialog(*d, n, at, false, !boxed);
          centres[d.get()] = ImVec2(at.x + dw / 2, at.y + dh / 2);
        }
    }
    n.popup_open = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    for (Box* b : boxes_) {
      if (b->host != id || b->own) continue;
      ImVec2 centre = centres[&w];
      for (const Window* o = live(b->owner); o; o = live(o->owner))
        if (centres.count(o)) {
          centre = centres[o];
          break;
        }
      draw_box(*b, centre);
    }
    ImGui::Render();
    SDL_RenderSetLogicalSize(n.renderer, 0, 0);
    const Native::Drawn now{true, ow, oh, pic, draw_digest(ImGui::GetDrawData())};
    n.ui_steady = now.ui == n.drawn.ui;
    n.bar = bar_digest(w);
    if (draw_band(w, n, now)) return;
    n.drawn = now;
    SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
    if (n.texture && !w.is_dialog) {
      // Only what the picture leaves uncovered is cleared: a whole clear under it would write
      // every pixel twice a frame.
      clear_around(n.renderer, pic, ow, oh);
      SDL_RenderCopy(n.renderer, n.texture, nullptr, &pic);
    } else {
      SDL_RenderClear(n.renderer);
    }
    render_draw_data(n.renderer, ImGui::GetDrawData());
    SDL_RenderPresent(n.renderer);
  }

  void draw_menu_bar(Window& w, Native& n, float width) {
    Menu* bar = live(w.menu);
    if (!bar) return;
    const MenuTracking& t = menu_tracking();
    const bool mine = t.window == &w;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, kMenuBarHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_MenuBarBg));
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin("##menubar", nullptr, fixed | ImGuiWindowFlags_NoBringToFrontOnFocus);
    float x = 4;
    bool over = ImGui::IsWindowHovered();
    for (std::size_t i = 0; i < bar->items.size(); ++i) {
      const Menu::Item& it = bar->items[i];
      std::string label = without_mnemonics(it.text);
      ImVec2 size(ImGui::CalcTextSize(label.c_str()).x + 14, kMenuBarHeight);
      ImGui::SetCursorPos(ImVec2(x, 0));
      n.popup_x[static_cast<int>(i)] = x;
      const bool open = mine && t.popup == static_cast<int>(i);
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::Selectable(label.c_str(), open, 0, size)) {
        if (open) CloseMenu();
        else OpenMenuPopup(&w, static_cast<int>(i));
      } else if (mine && !open && ImGui::IsItemHovered()) {
        OpenMenuPopup(&w, static_cast<int>(i));  // sliding along an open bar
      }
      ImGui::PopID();
      x += size.x;
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    if (!mine || t.popup < 0 || static_cast<std::size_t>(t.popup) >= bar->items.size()) return;
    Menu* m = live(bar->items[static_cast<std::size_t>(t.popup)].popup);
    if (!m) return;
    ImGui::SetNextWindowPos(ImVec2(n.popup_x[t.popup], kMenuBarHeight));
    ImGui::Begin("##menupopup", nullptr, fixed | ImGuiWindowFlags_AlwaysAutoResize);
    over = over || ImGui::IsWindowHovered();
    for (std::size_t k = 0; k < m->items.size(); ++k) {
      const Menu::Item& it = m->items[k];
      if (it.flags & MF_SEPARATOR) {
        ImGui::Separator();
        continue;
      }
      const bool grey = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
      std::string label = "    " + without_mnemonics(it.text) + "  ";  // room for the check mark, and after
      ImGui::PushID(static_cast<int>(k));
      ImVec2 at = ImGui::GetCursorScreenPos();
      if (ImGui::Selectable(label.c_str(), t.item == static_cast<int>(k), grey ? ImGuiSelectableFlags_Disabled : 0)) {
        HighlightMenuItem(static_cast<int>(k));
        ChooseTrackedItem();
      } else if (ImGui::IsItemHovered()) {
        HighlightMenuItem(static_cast<int>(k));
      }
      if (it.flags & MF_CHECKED)
        ImGui::RenderCheckMark(ImGui::GetWindowDrawList(), ImVec2(at.x + 2, at.y + 2),
                               ImGui::GetColorU32(grey ? ImGuiCol_TextDisabled : ImGuiCol_Text), 9);
      ImGui::PopID();
    }
    ImGui::End();
    // A click anywhere else closes the menu.
    if (ImGui::IsMouseClicked(0) && !over) CloseMenu();
  }

  // The active dialog takes the keyboard when it opens, and again when a click on nothing left
  // no window focused; never every frame, which would close a combo box's list as it opens.
  static void draw_dialog(Window& d, Native& n, ImVec2 at, bool whole_window, bool may_focus) {
    const float w = static_cast<float>(d.rect.right - d.rect.left), h = static_cast<float>(d.rect.bottom - d.rect.top);
    ImGui::SetNextWindowPos(at);
    // A dialog of its own fills its window: the client area, without the caption and frame.
    ImGui::SetNextWindowSize(whole_window ? ImGui::GetIO().DisplaySize : ImVec2(w, h));
    bool open = true;
    std::string title = d.text + "##" + std::to_string(d.serial);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
    if (whole_window) flags |= ImGuiWindowFlags_NoTitleBar;
    if (may_focus && state().active == &d && (n.focused_dialog != d.serial || !GImGui->NavWindow)) {
      ImGui::SetNextWindowFocus();
      n.focused_dialog = d.serial;
    }
    ImGui::Begin(title.c_str(), whole_window ? nullptr : &open, flags);
    const bool dialog_enabled = d.enabled;
    // The client area: below the caption, inside the frame.
    const ImVec2 origin(3, whole_window ? 3 : ImGui::GetFrameHeight() + 3);
    for (HWND ch : d.children) {
      Window* c = live(ch);
      if (!c || !c->visible) continue;
      ImVec2 pos(origin.x + static_cast<float>(c->rect.left), origin.y + static_cast<float>(c->rect.top));
      ImVec2 size(static_cast<float>(c->rect.right - c->rect.left), static_cast<float>(c->rect.bottom - c->rect.top));
      ImGui::SetCursorPos(pos);
      ImGui::PushID(c);
      ImGui::BeginDisabled(!c->enabled || !dialog_enabled);
      draw_control(*c, size);
      ImGui::EndDisabled();
      ImGui::PopID();
    }
    ImGui::End();
    if (!open) PostMessage(&d, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  static void draw_control(Window& c, ImVec2 size) {
    switch (c.control) {
      case ControlKind::button: {
        const DWORD kind = c.style & BS_TYPEMASK;
        if (kind == BS_GROUPBOX) {
          ImVec2 p = ImGui::GetCursorScreenPos();
          ImGui::GetWindowDrawList()->AddRect(ImVec2(p.x, p.y + 6), ImVec2(p.x + size.x, p.y + size.y),
                                              ImGui::GetColorU32(ImGuiCol_Border));
          ImGui::TextUnformatted(c.text.c_str());
        } else if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) {
          bool v = c.checked;
          if (ImGui::Checkbox(c.text.c_str(), &v)) PostMessage(&c, BM_CLICK, 0, 0);
        } else if (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON) {
          // Small rows: a smaller circle.
          const float pad = std::clamp((size.y - ImGui::GetFontSize()) / 2, 0.0f, 3.0f);
          ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, pad));
          if (ImGui::RadioButton(c.text.empty() ? "##radio" : c.text.c_str(), c.checked)) PostMessage(&c, BM_CLICK, 0, 0);
          ImGui::PopStyleVar();
        } else {
          if (kind == BS_DEFPUSHBUTTON) ImGui::PushStyleColor(ImGuiCol_Border, ImGui::GetStyleColorVec4(ImGuiCol_Text));
          if (kind == BS_DEFPUSHBUTTON) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
          if (ImGui::Button(c.text.c_str(), size)) PostMessage(&c, BM_CLICK, 0, 0);
          if (kind == BS_DEFPUSHBUTTON) ImGui::PopStyleVar(), ImGui::PopStyleColor();
        }
        break;
      }
      case ControlKind::combo: {
        // A little lower than a button, with a narrower arrow, so that long names fit.
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3, 2));
        ImGui::SetNextItemWidth(size.x);
        const char* preview = (c.cursel >= 0 && static_cast<std::size_t>(c.cursel) < c.items.size())
                                  ? c.items[static_cast<std::size_t>(c.cursel)].c_str()
                                  : "";
        if (ImGui::BeginCombo("##combo", preview, ImGuiComboFlags_HeightLarge)) {
          for (std::size_t i = 0; i < c.items.size(); ++i) {
            const bool sel = static_cast<int>(i) == c.cursel;
            if (ImGui::Selectable(c.items[i].c_str(), sel)) PostMessage(&c, kPickMessage, i, 0);
            if (sel) ImGui::SetItemDefaultFocus();
          }
          ImGui::EndCombo();
        }
        ImGui::PopStyleVar();
        break;
      }
      case ControlKind::edit: {
        // What the user types is the window's text at once; the dialog hears of it as EN_CHANGE.
        char text[256];
        std::snprintf(text, sizeof text, "%s", c.text.c_str());
        ImGui::SetNextItemWidth(size.x);
        if (ImGui::InputText("##edit", text, sizeof text)) {
          c.text = text;
          PostMessage(&c, kEditedMessage, 0, 0);
        }
        break;
      }
      case ControlKind::list:
        if (ImGui::BeginListBox("##list", size)) {
          for (std::size_t i = 0; i < c.items.size(); ++i)
            if (ImGui::Selectable(c.items[i].c_str(), static_cast<int>(i) == c.cursel,
                                  ImGuiSelectableFlags_AllowDoubleClick))
              PostMessage(&c, kPickMessage, i, ImGui::IsMouseDoubleClicked(0) ? 1 : 0);
          ImGui::EndListBox();
        }
        break;
      default: {
        ImVec2 p = ImGui::GetCursorScreenPos();
        if (c.filled) {
          // What the dialog painted, with the text centred over it.
          const ImU32 col = IM_COL32(c.fill_color & 0xFF, (c.fill_color >> 8) & 0xFF, (c.fill_color >> 16) & 0xFF, 255);
          ImDrawList* dl = ImGui::GetWindowDrawList();
          dl->AddRect(p, ImVec2(p.x + size.x, p.y + size.y), ImGui::GetColorU32(ImGuiCol_Border));
          dl->AddRectFilled(ImVec2(p.x + static_cast<float>(c.fill_rect.left), p.y + static_cast<float>(c.fill_rect.top)),
                            ImVec2(p.x + static_cast<float>(c.fill_rect.right), p.y + static_cast<float>(c.fill_rect.bottom)),
                            col);
          ImVec2 ts = ImGui::CalcTextSize(c.text.c_str());
          const bool light = (c.fill_color & 0xFF) + ((c.fill_color >> 8) & 0xFF) > 300;
          dl->AddText(ImVec2(p.x + (size.x - ts.x) / 2, p.y + (size.y - ts.y) / 2),
                      light ? IM_COL32(0, 0, 0, 255) : IM_COL32(255, 255, 255, 255), c.text.c_str());
          ImGui::Dummy(size);
        } else {
          // Wrapped where there is room for more than one line, and never beyond the control.
          ImGui::PushClipRect(p, ImVec2(p.x + size.x, p.y + size.y), true);
          const bool wrapped = size.y >= 2 * ImGui::GetTextLineHeightWithSpacing();
          if (wrapped) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + size.x);
          ImGui::TextUnformatted(c.text.c_str());
          if (wrapped) ImGui::PopTextWrapPos();
          ImGui::PopClipRect();
        }
        break;
      }
    }
  }

  // Feeds one event to the ImGui of its window; true when the menu bar or a dialog takes it.
  bool ui_event(const SDL_Event& e, Uint32 window_id) {
    auto it = natives_.find(window_id);
    Window* w = window_of(window_id);
    if (it == natives_.end() || !it->second.ui || !w) return false;
    Native& n = it->second;
    n.stale = true;  // the menu bar may look different (hover, keys) though the picture does not
    ImGui::SetCurrentContext(n.ui);
    ImGuiIO& io = ImGui::GetIO();
    const bool dialogs = has_dialogs(*w) || w->is_dialog;
    const bool tracking = menu_tracking().window == w;
    switch (e.type) {
      case SDL_MOUSEMOTION:
        io.MousePos = ImVec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        return dialogs || tracking || (shows_menu_bar(*w) && e.motion.y < kMenuBarHeight);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
        io.MousePos = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (b >= 0) io.MouseDown[b] = e.type == SDL_MOUSEBUTTONDOWN;
        const bool taken = dialogs || tracking || (shows_menu_bar(*w) && e.button.y < kMenuBarHeight);
        if (taken) render(*w, n);  // a click is seen by the frame in which the button is down
        return taken;
      }
      case SDL_MOUSEWHEEL: io.MouseWheel += static_cast<float>(e.wheel.y); return dialogs;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int sc = e.key.keysym.scancode;
        if (sc >= 0 && sc < 512) io.KeysDown[sc] = e.type == SDL_KEYDOWN;
        io.KeyShift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        io.KeyCtrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        io.KeyAlt = (e.key.keysym.mod & KMOD_ALT) != 0;
        const bool enter_or_escape = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER || sc == SDL_SCANCODE_ESCAPE;
        // Enter and Escape in an open list belong to the list, not to the dialog; in an edit box
        // they still work the dialog's buttons, and every other key is the box's.
        if (dialogs && io.WantTextInput) return !enter_or_escape;
        return dialogs && n.popup_open && enter_or_escape;
      }
      case SDL_TEXTINPUT:
        if (!dialogs || !io.WantTextInput) return false;
        io.AddInputCharactersUTF8(e.text.text);
        return true;
      default: return false;
    }
  }

  // A position in the native window as the window's client area has it.
  POINT client_point(const Window& w, const Native& n, int x, int y) {
    SDL_Rect pic = const_cast<SdlBackend*>(this)->picture_rect(w, n);
    if (!w.fullscreen || pic.w <= 0 || pic.h <= 0) return POINT{x - pic.x, y - pic.y};
    return POINT{(x - pic.x) * n.tw / pic.w, (y - pic.y) * n.th / pic.h};
  }

  static Uint32 native_id(const Window& w) {
    return static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(w.native));
  }
  Native* native(const Window& w) {
    auto it = natives_.find(native_id(w));
    return (w.native && it != natives_.end()) ? &it->second : nullptr;
  }
  static void close(Native& n) {
    if (n.ui) ImGui::DestroyContext(n.ui);
    if (n.font) SDL_DestroyTexture(n.font);
    if (n.texture) SDL_DestroyTexture(n.texture);
    if (n.renderer) SDL_DestroyRenderer(n.renderer);
    if (n.window) SDL_DestroyWindow(n.window);
    n = Native{};
  }
  Window* window_of(Uint32 id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : live(it->second);
  }

  void handle(const SDL_Event& e) {
    // The keys SDL reports down right after a window gains the focus were held before it (as
    // Alt is through Alt+Enter's switch, the window losing and regaining the focus): held, not
    // pressed, so no Alt tap starts there.
    const bool focus_gained = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    const bool held = e.type == SDL_KEYDOWN && keys_held_;
    keys_held_ = focus_gained || held;
    if (box_event(e)) return;
    switch (e.type) {
      case SDL_WINDOWEVENT: window_event(e.window); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (ui_event(e, e.key.windowID)) break;
        bool ext = false;
        int vk = virtual_key(e.key.keysym.scancode, &ext);
        if (vk) post_key(static_cast<BYTE>(vk), e.type == SDL_KEYDOWN, ext, !held);
        break;
      }
      case SDL_MOUSEMOTION:
        if (ui_event(e, e.motion.windowID)) break;
        if (Window* w = window_of(e.motion.windowID)) {
          POINT p = client_point(*w, natives_[e.motion.windowID], e.motion.x, e.motion.y);
          deliver(InputEvent{InputEvent::Kind::mouse_move, static_cast<int>(p.x), static_cast<int>(p.y)});
        }
        break;
      case SDL_MOUSEWHEEL: ui_event(e, e.wheel.windowID); break;
      case SDL_TEXTINPUT: ui_event(e, e.text.windowID); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ui_event(e, e.button.windowID)) break;
        if (window_of(e.button.windowID) && (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT))
          deliver(InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::mouse_down : InputEvent::Kind::mouse_up,
                             e.button.button == SDL_BUTTON_RIGHT ? 1 : 0});
        break;
      case SDL_DISPLAYEVENT:
        deliver(InputEvent{InputEvent::Kind::display, screen().bits_per_pixel});
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        // Posted, so that the joystick layer (another listener) has taken the device on first.
        for (auto& w : state().windows)
          if (w->alive && !w->is_child()) PostMessage(w.get(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
        break;
      default: break;
    }
  }

  void window_event(const SDL_WindowEvent& we) {
    Window* w = window_of(we.windowID);
    if (!w) return;
    switch (we.event) {
      case SDL_WINDOWEVENT_CLOSE: PostMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (top_level(state().active) != w && !(live(state().active) && live(state().active)->owner == w))
          SetActiveWindow(GetLastActivePopup(w));
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (state().active == w) SetActiveWindow(nullptr);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!w->minimized) ShowWindow(w, SW_SHOWMINNOACTIVE);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        // As the maximise box: the window procedure may choose otherwise (full screen).
        if (!w->maximized) PostMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        if (w->minimized || w->maximized) ShowWindow(w, SW_SHOWNOACTIVATE);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (Native* n = native(*w)) n->stale = true;
        if (we.event == SDL_WINDOWEVENT_EXPOSED) InvalidateRect(w, nullptr, FALSE);
        break;
      case SDL_WINDOWEVENT_MOVED: {
        if (w->minimized || w->maximized) break;
        RECT c = client_rect_in_screen(*w);
        LONG dx = we.data1 - c.left, dy = we.data2 - c.top;
        if (!dx && !dy) break;
        w->rect = {w->rect.left + dx, w->rect.top + dy, w->rect.right + dx, w->rect.bottom + dy};
        w->normal_rect = w->rect;
        SendMessage(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(we.data1), static_cast<WORD>(we.data2)));
        break;
      }
      default: break;
    }
  }

  static constexpr float kLargestBoxText = 420;  // wider texts wrap
  int listener_ = 0;
  bool keys_held_ = false;  // a window has just gained the focus: key-downs now were held before
  std::vector<Box*> boxes_;  // open message boxes, the newest last
  int box_serial_ = 0;
  bool software_ = false;  // OpenGL was found drawing on the CPU: the software renderer serves
  std::map<Uint32, Native> natives_;
  std::map<Uint32, Window*> windows_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl2_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace vz::platform::win32::detail
