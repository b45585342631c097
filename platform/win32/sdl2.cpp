// The SDL2 backend of the window layer: each top-level window is a real window showing its
// client area under its menu bar; keys, mouse, focus, minimise/maximise and the close box come
// back as messages (keys through the key map of sdl2_keys.h). The menu bar, the dialogs and the
// message boxes a window owns are drawn over its picture by the Dear ImGui side (sdl2_ui.h); a
// dialog or box without an owner gets a window of its own.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl_session.h"
#include "platform/win32/internal.h"
#include "platform/win32/sdl2_keys.h"
#include "platform/win32/sdl2_ui.h"

namespace vz::platform::win32::detail {
namespace {

using sdl2::begin_ui_frame;
using sdl2::Box;
using sdl2::draw_box;
using sdl2::draw_box_contents;
using sdl2::draw_dialog;
using sdl2::draw_digest;
using sdl2::draw_menu_bar;
using sdl2::kLargestBoxText;
using sdl2::kMenuBarHeight;
using sdl2::Native;
using sdl2::render_draw_data;
using sdl2::start_ui;
using sdl2::virtual_key;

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
  int message_box(HWND owner, const std::string& text, const std::string& caption,
                  UINT type) override {
    std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
    // A scripted answer stands for the user's click.
    if (int scripted = take_scripted_answer()) return scripted;
    if (!platform::sdl::running()) return system_box(owner, text, caption, type);
    Box b{text, caption, type, owner, MessageBoxButtons(type), MessageBoxDefault(type)};
    b.host = host_for(owner);
    if (!b.host && !open_own(b)) return system_box(owner, text, caption, type);
    const int escape = MessageBoxKeyAnswer(type, VK_ESCAPE, b.focus);
    CloseMenu();
    b.held = keys_down();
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
      if (bits > 8)
        SDL_PixelFormatEnumToMasks(mode.format, &bpp, &s.red_mask, &s.green_mask, &s.blue_mask, &a);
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
      n.keeps_pixels =
          SDL_GetRendererInfo(n.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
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
    SDL_SetWindowSize(n->window, std::max<int>(1, c.right - c.left),
                      std::max<int>(1, c.bottom - c.top));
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

  void present(Window& w, const void* pixels, int width, int height, int pitch,
               const PixelFormat& f, const RowBand* changed) override {
    Native* n = native(w);
    if (!n || !n->renderer) return;
    const Uint32 fmt = SDL_MasksToPixelFormatEnum(f.bits, f.rmask, f.gmask, f.bmask, 0);
    if (fmt == SDL_PIXELFORMAT_UNKNOWN) return;
    // The texture keeps the window's own format: SDL scales a picture to full screen with a
    // plain nearest-pixel stretch only between like formats (between unlike ones it decodes and
    // encodes every pixel it writes), so a picture in another format is converted first, once,
    // at its own size.
    const Uint32 tfmt = texture_format(n->window);
    if (!texture_for(*n, width, height, tfmt)) return;
    n->store_holds = false;
    if (w.fullscreen != n->fullscreen) n->stale = true, n->fullscreen = w.fullscreen;
    int top = 0, bottom = 0;
    const bool stale = n->stale;
    if (changed && !stale) {
      // The caller found the rows that changed: the copy kept for finding them goes stale.
      n->shown.clear();
      top = std::max(0, changed->top), bottom = std::min(height, changed->bottom);
      if (top >= bottom) return;
    } else if (!changed_rows(*n, pixels, height, pitch, &top, &bottom)) {
      return;
    }
    // Only the rows that changed go to the texture: much of a fight's picture stays as it was.
    const SDL_Rect band{0, top, width, bottom - top};
    const void* first =
        static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(top) * pitch;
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

  // The texture's own pixels, where the software renderer keeps them from one lock to the next
  // (other renderers may hand out scratch memory) and they are 0x00RRGGBB.
  Store open_store(Window& w, int width, int height) override {
    Native* n = native(w);
    if (!n || !n->renderer || !n->keeps_pixels || n->locked) return {};
    const Uint32 tfmt = texture_format(n->window);
    if (tfmt != SDL_PIXELFORMAT_RGB888 || !texture_for(*n, width, height, tfmt)) return {};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(n->texture, nullptr, &pixels, &pitch) != 0 || pitch % 4) return {};
    n->locked = true;
    return Store{static_cast<std::uint32_t*>(pixels), pitch / 4, n->store_holds};
  }

  void present_store(Window& w, const RowBand& changed) override {
    Native* n = native(w);
    if (!n || !n->locked) return;
    SDL_UnlockTexture(n->texture);
    n->locked = false;
    n->store_holds = true;
    // The copy kept for finding changed rows in presented pictures is not this one.
    n->shown.clear();
    if (w.fullscreen != n->fullscreen) n->stale = true, n->fullscreen = w.fullscreen;
    const bool stale = n->stale;
    const int top = std::max(0, changed.top), bottom = std::min(n->th, changed.bottom);
    if (!stale && top >= bottom) return;
    n->stale = false;
    if (!stale) n->band = SDL_Rect{0, top, n->tw, bottom - top};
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
      if (menu_tracking().window == w || has_dialogs(*w) || w->is_dialog || box_in(id))
        render(*w, n);
    }
  }

  void cursor_shown(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

  // A scripted or test-made redraw of every window (screenshots).
  void redraw_all() {
    for (auto& [id, n] : natives_)
      if (Window* w = window_of(id); w && n.renderer) render(*w, n);
  }

 private:
  // The native window a box of `owner` is drawn in: the owner's, else the main window's; 0 when
  // none is shown.
  Uint32 host_for(HWND owner) {
    for (Window* w = live(owner); w; w = live(w->owner))
      if (Native* n = native(*w); n && n->renderer && w->visible && !w->minimized)
        return native_id(*w);
    Window* main = live(MainWindow());
    Native* n = main ? native(*main) : nullptr;
    return n && n->renderer && main->visible && !main->minimized ? native_id(*main) : 0;
  }

  bool open_own(Box& b) {
    Native n;
    n.window = SDL_CreateWindow(b.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                320, 120, SDL_WINDOW_HIDDEN);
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
    for (const MessageBoxButton& l : labels)
      buttons.push_back(SDL_MessageBoxButtonData{0, l.id, l.label});
    buttons[static_cast<std::size_t>(MessageBoxDefault(type))].flags |=
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & MB_ICONMASK) == MB_ICONHAND) flags = SDL_MESSAGEBOX_ERROR;
    if ((type & MB_ICONMASK) == MB_ICONEXCLAMATION) flags = SDL_MESSAGEBOX_WARNING;
    Native* parent = owner ? native(*owner) : nullptr;
    SDL_MessageBoxData data{flags,        parent ? parent->window : nullptr, caption.c_str(),
                            text.c_str(), static_cast<int>(buttons.size()),  buttons.data(),
                            nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0)
      answer = MessageBoxKeyAnswer(type, VK_RETURN, -1);
    return answer;
  }

  // The keys down now: those the windows were told of, those SDL holds down, and those whose
  // press is still waiting in SDL's queue.
  std::bitset<SDL_NUM_SCANCODES> keys_down() {
    std::bitset<SDL_NUM_SCANCODES> down = down_;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int k = 0; k < std::min(count, static_cast<int>(SDL_NUM_SCANCODES)); ++k)
      if (state[k]) down.set(static_cast<std::size_t>(k));
    SDL_Event queued[64];
    const int n = SDL_PeepEvents(queued, 64, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int i = 0; i < n; ++i) set_key(down, queued[i].key.keysym.scancode, true);
    return down;
  }
  static void set_key(std::bitset<SDL_NUM_SCANCODES>& keys, SDL_Scancode k, bool down) {
    if (k >= 0 && k < SDL_NUM_SCANCODES) keys.set(static_cast<std::size_t>(k), down);
  }

  Box* box_in(Uint32 native_window) {
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it)
      if ((*it)->host == native_window) return *it;
    return nullptr;
  }

  // While a box is up it takes the keys and the mouse of every window; releases still reach
  // the windows, so that nothing stays held. Only a press that began while it is open answers
  // it: not a key held as it opened, nor a repeat, nor a key reported down with a focus gain
  // (`held`).
  bool box_event(const SDL_Event& e, bool held) {
    if (boxes_.empty()) return false;
    Box& b = *boxes_.back();
    Native* n = natives_.count(b.host) ? &natives_[b.host] : nullptr;
    switch (e.type) {
      case SDL_KEYDOWN: {
        const SDL_Scancode k = e.key.keysym.scancode;
        if (held) set_key(b.held, k, true);
        if (k >= 0 && k < SDL_NUM_SCANCODES && b.held[static_cast<std::size_t>(k)]) return true;
        bool ext = false;
        const int vk = virtual_key(k, &ext);
        const int count = static_cast<int>(b.buttons.size());
        if (vk == VK_TAB)
          b.focus = (b.focus + ((e.key.keysym.mod & KMOD_SHIFT) ? count - 1 : 1)) % count;
        else if (vk == VK_RIGHT)
          b.focus = std::min(b.focus + 1, count - 1);
        else if (vk == VK_LEFT)
          b.focus = std::max(b.focus - 1, 0);
        else if (int a = MessageBoxKeyAnswer(b.type, static_cast<BYTE>(vk), b.focus);
                 a && !e.key.repeat)
          b.answer = a;
        if (n) n->stale = true;
        return true;
      }
      case SDL_KEYUP:
        for (Box* open : boxes_) set_key(open->held, e.key.keysym.scancode, false);
        return false;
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
        if (e.type == SDL_MOUSEBUTTONDOWN)
          render_native(b.host);  // seen by the frame the button is down in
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
    ImGui::Begin(
        "##ownbox", nullptr,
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
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), picture.width, picture.height, 32,
                                           picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }

  // The window's own pixel format where it is 32-bit true colour without alpha (an alpha format
  // would make SDL blend), else 32-bit XRGB.
  static Uint32 texture_format(SDL_Window* window) {
    const Uint32 f = SDL_GetWindowPixelFormat(window);
    if (f != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(f) == 4 &&
        !SDL_ISPIXELFORMAT_INDEXED(f) && !SDL_ISPIXELFORMAT_ALPHA(f) &&
        !SDL_ISPIXELFORMAT_FOURCC(f))
      return f;
    return SDL_PIXELFORMAT_RGB888;
  }

  // A streaming texture of the size and format asked for, made anew (and the window stale) when
  // it is not; false when none can be made.
  static bool texture_for(Native& n, int width, int height, Uint32 format) {
    if (n.texture && n.tw == width && n.th == height && n.tformat == format) return true;
    if (n.texture) SDL_DestroyTexture(n.texture);
    n.texture = SDL_CreateTexture(n.renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    n.tw = width, n.th = height, n.tformat = format;
    n.stale = true;
    n.store_holds = false;
    return n.texture != nullptr;
  }

  // The rows [top, bottom) that take in every row differing from the picture last shown (all of
  // them when the texture is stale); false when none differs. Remembers the picture.
  static bool changed_rows(Native& n, const void* pixels, int height, int pitch, int* top,
                           int* bottom) {
    const auto* p = static_cast<const unsigned char*>(pixels);
    const std::size_t row = static_cast<std::size_t>(pitch),
                      bytes = static_cast<std::size_t>(height) * row;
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

  static bool shows_menu_bar(const Window& w) {
    return !w.is_dialog && !w.fullscreen && live(w.menu);
  }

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
    if (!n.keeps_pixels || n.band.h <= 0 || !n.texture || !n.drawn.whole || pic.w != n.tw ||
        pic.h != n.th || !only_menu_bar(w, n) || !same_frame(n.drawn, now))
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
      for (const Menu::Item& i : bar->items)
        h = (h * 31 + std::hash<std::string>{}(i.text)) * 31 + i.flags;
    return h;
  }

  // Nothing of the interface over the window but its menu bar, closed.
  bool only_menu_bar(const Window& w, const Native& n) {
    return !w.is_dialog && !has_dialogs(w) && !box_in(native_id(w)) &&
           menu_tracking().window != &w && !n.popup_open;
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
          float dw = static_cast<float>(d->rect.right - d->rect.left),
                dh = static_cast<float>(d->rect.bottom - d->rect.top);
          // Always in view, whatever the window's size.
          at.x = std::clamp(at.x, 0.0f, std::max(0.0f, io.DisplaySize.x - dw));
          at.y = std::clamp(at.y, 0.0f, std::max(0.0f, io.DisplaySize.y - dh));
          draw_dialog(*d, n, at, false, !boxed);
          centres[d.get()] = ImVec2(at.x + dw / 2, at.y + dh / 2);
        }
    }
    n.popup_open =
        ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    for (Box* b : boxes_) {
      if (b->host != id || b->own) continue;
      ImVec2 centre = centres[&w];
      for (const Window* o = live(b->owner); o; o = live(o->owner))
        if (centres.count(o)) {
          centre = centres[o];
          break;
        }
      draw_box(*b, centre, box_serial_);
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
        const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                      : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                            : -1;
        io.MousePos = ImVec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (b >= 0) io.MouseDown[b] = e.type == SDL_MOUSEBUTTONDOWN;
        const bool taken =
            dialogs || tracking || (shows_menu_bar(*w) && e.button.y < kMenuBarHeight);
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
        const bool enter_or_escape =
            sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER || sc == SDL_SCANCODE_ESCAPE;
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
    // The keys SDL reports down with a window's focus gain, in the same look at the window
    // system, were held before it (as Alt is through Alt+Enter's switch, the window losing and
    // regaining the focus): held, not pressed, so no Alt tap starts there. A key that comes in a
    // later look is pressed, however little came between it and the focus gain.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
      focus_hand_over_ = platform::sdl::hand_over();
    const bool held = e.type == SDL_KEYDOWN && focus_hand_over_ &&
                      *focus_hand_over_ == platform::sdl::hand_over();
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP)
      set_key(down_, e.key.keysym.scancode, e.type == SDL_KEYDOWN);
    if (box_event(e, held)) return;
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
          deliver(InputEvent{InputEvent::Kind::mouse_move, static_cast<int>(p.x),
                             static_cast<int>(p.y)});
        }
        break;
      case SDL_MOUSEWHEEL: ui_event(e, e.wheel.windowID); break;
      case SDL_TEXTINPUT: ui_event(e, e.text.windowID); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ui_event(e, e.button.windowID)) break;
        if (window_of(e.button.windowID) &&
            (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT))
          deliver(InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::mouse_down
                                                           : InputEvent::Kind::mouse_up,
                             e.button.button == SDL_BUTTON_RIGHT ? 1 : 0});
        break;
      case SDL_DISPLAYEVENT:
        deliver(InputEvent{InputEvent::Kind::display, screen().bits_per_pixel});
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
        // Posted, so that the joystick layer (another listener) has taken the device on first.
        for (auto& w : state().windows)
          if (w->alive && !w->is_child())
            PostMessage(w.get(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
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
        if (top_level(state().active) != w &&
            !(live(state().active) && live(state().active)->owner == w))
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
        SendMessage(w, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(we.data1), static_cast<WORD>(we.data2)));
        break;
      }
      default: break;
    }
  }

  int listener_ = 0;
  std::optional<unsigned> focus_hand_over_;  // the hand-over of the last focus gain
  std::vector<Box*> boxes_;  // open message boxes, the newest last
  std::bitset<SDL_NUM_SCANCODES> down_;  // the keys down, as the events have said
  int box_serial_ = 0;
  bool software_ = false;  // OpenGL was found drawing on the CPU: the software renderer serves
  std::map<Uint32, Native> natives_;
  std::map<Uint32, Window*> windows_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl2_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace vz::platform::win32::detail
