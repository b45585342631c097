// The SDL2 backend of the window layer: each top-level window is a real window showing its
// client area; keys, mouse, focus, minimise/maximise and the close box come back as messages.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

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
  // The picture last shown, so an unchanged frame is not sent again; `stale` when the window
  // system may have lost it (exposed, resized, full screen) and it must be sent anyway.
  std::vector<unsigned char> shown;
  bool stale = true;
  bool fullscreen = false;
};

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

  void pump() override { platform::sdl::poll(); }

  int message_box(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
    SDL_MessageBoxButtonData buttons[3];
    int n = 0;
    auto add = [&](int id, const char* label) { buttons[n++] = SDL_MessageBoxButtonData{0, id, label}; };
    switch (type & MB_TYPEMASK) {
      case MB_OKCANCEL: add(IDOK, "OK"), add(IDCANCEL, "Cancel"); break;
      case MB_ABORTRETRYIGNORE: add(IDABORT, "Abort"), add(IDRETRY, "Retry"), add(IDIGNORE, "Ignore"); break;
      case MB_YESNOCANCEL: add(IDYES, "Yes"), add(IDNO, "No"), add(IDCANCEL, "Cancel"); break;
      case MB_YESNO: add(IDYES, "Yes"), add(IDNO, "No"); break;
      case MB_RETRYCANCEL: add(IDRETRY, "Retry"), add(IDCANCEL, "Cancel"); break;
      default: add(IDOK, "OK"); break;
    }
    int def = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (def >= n) def = 0;
    buttons[def].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    buttons[n - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    UINT icon = type & MB_ICONMASK;
    if (icon == MB_ICONHAND) flags = SDL_MESSAGEBOX_ERROR;
    if (icon == MB_ICONEXCLAMATION) flags = SDL_MESSAGEBOX_WARNING;
    Native* parent = owner ? native(*owner) : nullptr;
    SDL_MessageBoxData data{flags, parent ? parent->window : nullptr, caption.c_str(), text.c_str(), n, buttons, nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0) {
      std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
      answer = buttons[def].buttonid;
    }
    return answer;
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
    if (lower(w.cls) == "#32770") return;  // dialogs are models until they are drawn
    RECT c = client_rect_in_screen(w);
    Native n;
    n.window = SDL_CreateWindow(w.text.c_str(), c.left, c.top, std::max<int>(1, c.right - c.left),
                                std::max<int>(1, c.bottom - c.top), SDL_WINDOW_HIDDEN);
    if (!n.window) {
      std::fprintf(stderr, "platform: cannot open a window: %s\n", SDL_GetError());
      return;
    }
    n.renderer = make_renderer(n.window);
    if (n.renderer) {
      SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
      SDL_RenderClear(n.renderer);
      SDL_RenderPresent(n.renderer);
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
    if (!n) return;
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
    RECT c = client_rect_in_screen(w);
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
      if (n->renderer) SDL_RenderSetLogicalSize(n->renderer, 0, 0);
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
    Uint32 fmt = SDL_MasksToPixelFormatEnum(f.bits, f.rmask, f.gmask, f.bmask, 0);
    if (fmt == SDL_PIXELFORMAT_UNKNOWN) return;
    if (!n->texture || n->tw != width || n->th != height || n->tformat != fmt) {
      if (n->texture) SDL_DestroyTexture(n->texture);
      n->texture = SDL_CreateTexture(n->renderer, fmt, SDL_TEXTUREACCESS_STREAMING, width, height);
      n->tw = width, n->th = height, n->tformat = fmt;
      if (!n->texture) return;
      n->stale = true;
    }
    if (w.fullscreen != n->fullscreen) n->stale = true, n->fullscreen = w.fullscreen;
    if (!changed(*n, pixels, height, pitch)) return;
    SDL_UpdateTexture(n->texture, nullptr, pixels, pitch);
    // Over the whole desktop the picture keeps its aspect, with black bars; mouse positions
    // then arrive in picture pixels.
    if (w.fullscreen)
      SDL_RenderSetLogicalSize(n->renderer, width, height);
    else
      SDL_RenderSetLogicalSize(n->renderer, 0, 0);
    SDL_RenderClear(n->renderer);
    SDL_RenderCopy(n->renderer, n->texture, nullptr, nullptr);
    SDL_RenderPresent(n->renderer);
  }

  void cursor_shown(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

 private:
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

  // Whether the picture differs from the one last shown; remembers it.
  static bool changed(Native& n, const void* pixels, int height, int pitch) {
    const std::size_t bytes = static_cast<std::size_t>(height) * static_cast<std::size_t>(pitch);
    if (!n.stale && n.shown.size() == bytes && std::memcmp(n.shown.data(), pixels, bytes) == 0) return false;
    n.shown.assign(static_cast<const unsigned char*>(pixels), static_cast<const unsigned char*>(pixels) + bytes);
    n.stale = false;
    return true;
  }

  static Uint32 native_id(const Window& w) {
    return static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(w.native));
  }
  Native* native(const Window& w) {
    auto it = natives_.find(native_id(w));
    return (w.native && it != natives_.end()) ? &it->second : nullptr;
  }
  static void close(Native& n) {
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
    switch (e.type) {
      case SDL_WINDOWEVENT: window_event(e.window); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        bool ext = false;
        int vk = virtual_key(e.key.keysym.scancode, &ext);
        if (vk) post_key(static_cast<BYTE>(vk), e.type == SDL_KEYDOWN, ext);
        break;
      }
      case SDL_MOUSEMOTION:
        if (window_of(e.motion.windowID)) deliver(InputEvent{InputEvent::Kind::mouse_move, e.motion.x, e.motion.y});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (window_of(e.button.windowID) && (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT))
          deliver(InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::mouse_down : InputEvent::Kind::mouse_up,
                             e.button.button == SDL_BUTTON_RIGHT ? 1 : 0});
        break;
      case SDL_DISPLAYEVENT:
        deliver(InputEvent{InputEvent::Kind::display, screen().bits_per_pixel});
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

  int listener_ = 0;
  bool software_ = false;  // OpenGL was found drawing on the CPU: the software renderer serves
  std::map<Uint32, Native> natives_;
  std::map<Uint32, Window*> windows_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl2_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace vz::platform::win32::detail
