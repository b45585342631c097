/*
 * Draws Win32-style dialogs, message boxes and menus with ImGui, and passes the resulting
 * triangles to an SDL renderer. start_ui must run first, as it creates the ImGui context and the
 * font texture; begin_ui_frame then prepares each frame before the draw functions add windows to
 * it. Control clicks and picks go back to the window as posted messages, menu clicks go to the
 * menu tracking calls, and a message box keeps its answer in the Box. The finished draw data can
 * be hashed by draw_digest and is put on screen by render_draw_data.
 */
#include "platform/win32/sdl2_ui.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win32/line_breaks.h"

namespace vz::platform::win32::detail::sdl2 {
namespace {

// Drops each '&' that is followed by another character, unless that character is '&' too. "&File"
// becomes "File"; in "A && B" the first '&' is kept and the second dropped, giving "A & B". A
// single '&' at the end stays.
std::string without_mnemonics(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size() && s[i + 1] != '&') continue;
    out += s[i];
  }
  return out;
}

// Draws inside a 32 by 32 square whose top left corner is p, in screen coordinates. It only adds
// shapes to the draw list and doesn't move ImGui's cursor, so the caller has to leave the room
// itself. An unknown icon draws nothing.
void draw_box_icon(ImDrawList* dl, ImVec2 p, UINT icon) {
  const ImVec2 c(p.x + 16, p.y + 16);
  const ImU32 white = IM_COL32(255, 255, 255, 255);
  // The sign in the font at twice its size, pixels doubled.
  auto centred = [&](const char* t, ImU32 col) {
    const float size = ImGui::GetFontSize() * 2;
    const ImVec2 ts = ImGui::GetFont()->CalcTextSizeA(size, 1000, 0, t);
    // Rounded down to whole pixels, because the font texture is sampled by nearest pixel and a
    // fractional position would distort the glyphs.
    dl->AddText(ImGui::GetFont(), size,
                ImVec2(std::floor(c.x - ts.x / 2), std::floor(c.y - ts.y / 2) + 1), col, t);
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
      dl->AddTriangleFilled(ImVec2(c.x, p.y + 1), ImVec2(p.x + 31, p.y + 30),
                            ImVec2(p.x + 1, p.y + 30), IM_COL32(240, 200, 30, 255));
      dl->AddRectFilled(ImVec2(c.x - 1.5f, p.y + 10), ImVec2(c.x + 1.5f, p.y + 21),
                        IM_COL32(0, 0, 0, 255));
      dl->AddRectFilled(ImVec2(c.x - 1.5f, p.y + 23), ImVec2(c.x + 1.5f, p.y + 26),
                        IM_COL32(0, 0, 0, 255));
      break;
    case MB_ICONASTERISK:
      dl->AddCircleFilled(c, 15, IM_COL32(40, 90, 200, 255));
      centred("i", white);
      break;
    default: break;
  }
}

// Draws one control at the current cursor position. The caller sets that position, pushes an ID
// and handles the disabled state. Apart from the edit text, the control's state is only read here:
// input is posted as a message, and the picture follows once the handling of that message has
// changed the Window.
void draw_control(Window& c, ImVec2 size) {
  switch (c.control) {
    case ControlKind::button: {
      // The button type is a number in the low bits of the style, not a set of flags, hence the
      // mask and the comparisons with ==.
      const DWORD kind = c.style & BS_TYPEMASK;
      if (kind == BS_GROUPBOX) {
        // The frame starts 6 pixels below the top so that its upper edge runs level with the
        // caption's text instead of above it.
        ImVec2 p = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRect(ImVec2(p.x, p.y + 6),
                                            ImVec2(p.x + size.x, p.y + size.y),
                                            ImGui::GetColorU32(ImGuiCol_Border));
        ImGui::TextUnformatted(c.text.c_str());
      } else if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) {
        // ImGui flips this copy, not c.checked, so the tick changes only when the click has been
        // handled.
        bool v = c.checked;
        if (ImGui::Checkbox(c.text.c_str(), &v)) PostMessage(&c, BM_CLICK, 0, 0);
      } else if (kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON) {
        // Small rows: a smaller circle.
        const float pad = std::clamp((size.y - ImGui::GetFontSize()) / 2, 0.0f, 3.0f);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, pad));
        if (ImGui::RadioButton(c.text.empty() ? "##radio" : c.text.c_str(), c.checked))
          PostMessage(&c, BM_CLICK, 0, 0);
        ImGui::PopStyleVar();
      } else {
        // The default button is outlined in the text colour. The two pushes here must be matched
        // by the two pops after the button, under the same condition.
        if (kind == BS_DEFPUSHBUTTON)
          ImGui::PushStyleColor(ImGuiCol_Border, ImGui::GetStyleColorVec4(ImGuiCol_Text));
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
      // A cursel of -1, or one past the end of the list, shows an empty preview. The sign is
      // tested first, since a negative value would turn into a huge index in the cast.
      const char* preview = (c.cursel >= 0 && static_cast<std::size_t>(c.cursel) < c.items.size())
                                ? c.items[static_cast<std::size_t>(c.cursel)].c_str()
                                : "";
      if (ImGui::BeginCombo("##combo", preview, ImGuiComboFlags_HeightLarge)) {
        for (std::size_t i = 0; i < c.items.size(); ++i) {
          const bool sel = static_cast<int>(i) == c.cursel;
          // The message carries the item's index in wParam. A combo box passes 0 in lParam, where
          // a list box passes 1 for a double click.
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
      // ImGui edits a fixed buffer, so the text is copied in every frame. snprintf cuts it at 255
      // bytes and always ends it with a zero.
      std::snprintf(text, sizeof text, "%s", c.text.c_str());
      ImGui::SetNextItemWidth(size.x);
      if (ImGui::InputText("##edit", text, sizeof text)) {
        // Stored before the message is posted, so its handler already finds the new text.
        c.text = text;
        PostMessage(&c, kEditedMessage, 0, 0);
      }
      break;
    }
    case ControlKind::list:
      // EndListBox may be called only when BeginListBox returned true; the same goes for
      // BeginCombo and EndCombo above.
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
      // fill_color has red in its lowest byte, then green, then blue: 0x0080FF is red 255, green
      // 128, blue 0. fill_rect is relative to the control's top left corner.
      if (c.filled) {
        // What the dialog painted, with the text centred over it.
        const ImU32 col = IM_COL32(c.fill_color & 0xFF, (c.fill_color >> 8) & 0xFF,
                                   (c.fill_color >> 16) & 0xFF, 255);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->AddRect(p, ImVec2(p.x + size.x, p.y + size.y), ImGui::GetColorU32(ImGuiCol_Border));
        dl->AddRectFilled(ImVec2(p.x + static_cast<float>(c.fill_rect.left),
                                 p.y + static_cast<float>(c.fill_rect.top)),
                          ImVec2(p.x + static_cast<float>(c.fill_rect.right),
                                 p.y + static_cast<float>(c.fill_rect.bottom)),
                          col);
        ImVec2 ts = ImGui::CalcTextSize(c.text.c_str());
        // Chooses black text on a light fill and white on a dark one, from red and green alone.
        // Yellow gives 255 + 255 = 510 and so black text; pure red gives 255 and pure blue 0, so
        // both get white.
        const bool light = (c.fill_color & 0xFF) + ((c.fill_color >> 8) & 0xFF) > 300;
        dl->AddText(ImVec2(p.x + (size.x - ts.x) / 2, p.y + (size.y - ts.y) / 2),
                    light ? IM_COL32(0, 0, 0, 255) : IM_COL32(255, 255, 255, 255), c.text.c_str());
        // Shapes in the draw list take no room in the layout; this reserves the control's area as
        // an item.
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

}  // namespace

// Runs the 64-bit FNV-1a hash over what determines the picture, so equal draw data gives an equal
// digest. Textures count by their pointer only: new pixels in the same texture leave the digest as
// it was. Different data can in principle collide.
std::uint64_t draw_digest(const ImDrawData* dd) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&h](const void* p, std::size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  };
  mix(&dd->CmdListsCount, sizeof dd->CmdListsCount);
  for (int n = 0; n < dd->CmdListsCount; ++n) {
    const ImDrawList* list = dd->CmdLists[n];
    const int vertices = list->VtxBuffer.Size, indexes = list->IdxBuffer.Size,
              commands = list->CmdBuffer.Size;
    // The lengths go in before the contents, so that the same bytes divided differently among the
    // lists don't look alike to the hash.
    mix(&vertices, sizeof vertices), mix(&indexes, sizeof indexes), mix(&commands, sizeof commands);
    // Field by field, which keeps any padding bytes in the structure out of the digest.
    for (const ImDrawVert& v : list->VtxBuffer)
      mix(&v.pos, sizeof v.pos), mix(&v.uv, sizeof v.uv), mix(&v.col, sizeof v.col);
    mix(list->IdxBuffer.Data, static_cast<std::size_t>(indexes) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : list->CmdBuffer) {
      const void* texture = c.GetTexID();
      const bool callback = c.UserCallback != nullptr;
      mix(&c.ClipRect, sizeof c.ClipRect), mix(&texture, sizeof texture),
          mix(&callback, sizeof callback);
      mix(&c.VtxOffset, sizeof c.VtxOffset), mix(&c.IdxOffset, sizeof c.IdxOffset),
          mix(&c.ElemCount, sizeof c.ElemCount);
    }
  }
  return h;
}

// Draws the commands in their stored order, as later ones must cover earlier ones. The renderer's
// clip rectangle is changed for each command and put back at the end; ImGui's user callbacks are
// skipped, not called.
void render_draw_data(SDL_Renderer* r, ImDrawData* dd) {
  SDL_Rect old;
  SDL_RenderGetClipRect(r, &old);
  for (int n = 0; n < dd->CmdListsCount; ++n) {
    const ImDrawList* list = dd->CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;
      // ImGui stores two corners and SDL wants a size: corners (10, 20) and (110, 70) become x 10,
      // y 20, width 100, height 50.
      SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                    static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                    static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(r, &clip);
      // The indexes of a command count from its VtxOffset, so the vertex pointer moves on by that
      // much and the vertex count below shrinks by the same: 1000 vertices with an offset of 600
      // leave 400.
      const ImDrawVert* v = vtx + cmd.VtxOffset;
      // Position, colour and texture coordinates lie interleaved in ImDrawVert, so all three
      // arrays use its size as their stride and nothing is copied.
      SDL_RenderGeometryRaw(
          r, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, sizeof(ImDrawVert),
          reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert), &v->uv.x,
          sizeof(ImDrawVert), static_cast<int>(list->VtxBuffer.Size - cmd.VtxOffset),
          idx + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // SDL reports an empty rectangle when no clipping was set; passing null then turns clipping off
  // again.
  SDL_RenderSetClipRect(r, old.w > 0 ? &old : nullptr);
}

// Needs n.renderer to exist already, since the font texture is made on it. Leaves the new context
// in n.ui, where begin_ui_frame picks it up, and the texture in n.font.
void start_ui(Native& n) {
  n.ui = ImGui::CreateContext();
  ImGui::SetCurrentContext(n.ui);
  ImGuiIO& io = ImGui::GetIO();
  // Without a file name ImGui neither loads nor saves window positions.
  io.IniFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  // clang-format off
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
  // clang-format on
  for (const auto& k : keys) io.KeyMap[k[0]] = k[1];
  // Edit boxes cut and paste through the desktop's clipboard.
  io.SetClipboardTextFn = [](void*, const char* text) { SDL_SetClipboardText(text); };
  // SDL hands over a string that the caller must free, while ImGui only borrows the pointer. It is
  // therefore kept until the next call, which frees it; the first call frees null, which does
  // nothing.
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
  // Made opaque before the loop. When the loop reaches this entry itself, the blend gives back the
  // same colour, so the entries on either side of it are mixed with the same background.
  back.w = 1.0f;
  for (int c = 0; c < ImGuiCol_COUNT; ++c) {
    if (c == ImGuiCol_ModalWindowDimBg || c == ImGuiCol_NavWindowingDimBg) continue;
    ImVec4& col = style.Colors[c];
    // Ordinary alpha blending done in advance: a channel of 0.8 with alpha 0.5 over a background
    // of 0.2 becomes 0.4 + 0.1 = 0.5, now with alpha 1.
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
  // ABGR8888 names the order within a 32-bit number; on a little-endian machine the bytes in
  // memory are R, G, B, A, as ImGui delivers them.
  n.font = SDL_CreateTexture(n.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (n.font) {
    // The last argument is the length of a row in bytes, at four bytes per pixel.
    SDL_UpdateTexture(n.font, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(n.font, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(n.font,
                            SDL_ScaleModeNearest);  // a bitmap font, drawn at whole multiples
  }
  // ImGui puts this ID into its draw commands, and render_draw_data casts it back to an
  // SDL_Texture. It is null if the texture could not be created.
  io.Fonts->SetTexID(n.font);
}

// Makes this window's context current and sets size and time, but leaves ImGui::NewFrame to the
// caller, who can first add input through the returned ImGuiIO.
ImGuiIO& begin_ui_frame(Native& n) {
  n.last_render = SDL_GetTicks();
  ImGui::SetCurrentContext(n.ui);
  ImGuiIO& io = ImGui::GetIO();
  int ow = 0, oh = 0;
  // Asks for the size in the renderer's pixels, which on a high-density display can differ from
  // the window's size.
  SDL_GetRendererOutputSize(n.renderer, &ow, &oh);
  io.DisplaySize = ImVec2(static_cast<float>(ow), static_cast<float>(oh));
  // A fixed step: ImGui's clock counts frames drawn, not real time, so its blinking and
  // double-click timing follow the frame rate.
  io.DeltaTime = 1.0f / 60.0f;
  return io;
}

void draw_box(Box& b, ImVec2 centre, int& serial) {
  // The ID is made once and kept, as ImGui knows the popup by it. With the caption "Save" and
  // serial at 4 it is "Save##box5": only "Save" is shown, and two boxes with one caption stay
  // apart.
  if (b.id.empty()) b.id = b.caption + "##box" + std::to_string(++serial);
  // Opens the popup again if ImGui has closed it, so the box stays up for as long as this is
  // called.
  if (!ImGui::IsPopupOpen(b.id.c_str())) ImGui::OpenPopup(b.id.c_str());
  ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12, 10));
  const bool open =
      ImGui::BeginPopupModal(b.id.c_str(), nullptr,
                             ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings);
  // Popped before the early return, so that the style stack is balanced on both paths.
  ImGui::PopStyleVar();
  if (!open) return;
  draw_box_contents(b, std::min(kLargestBoxText, ImGui::GetIO().DisplaySize.x - 84));
  ImGui::EndPopup();
}

// Lays out icon, text and a centred row of buttons from the current cursor, and returns the size
// they take up without the window's padding. A click only sets b.answer; removing the box is up to
// the caller.
ImVec2 draw_box_contents(Box& b, float wrap) {
  const UINT icon = b.type & MB_ICONMASK;
  const bool has_icon = icon == MB_ICONHAND || icon == MB_ICONQUESTION ||
                        icon == MB_ICONEXCLAMATION || icon == MB_ICONASTERISK;
  // The icon's 32 pixels and a gap of 12 before the text.
  const float icon_w = has_icon ? 44.0f : 0.0f;
  // A very narrow display would leave almost no room, or a negative width, so lines get at least
  // 120 pixels.
  wrap = std::max(120.0f, wrap);
  // Broken between words only: ImGui's own wrap breaks after a dot, inside a file name.
  const std::string lines = break_lines(b.text, wrap, [](std::string_view piece) {
    return ImGui::CalcTextSize(piece.data(), piece.data() + piece.size()).x;
  });
  const ImVec2 text = ImGui::CalcTextSize(lines.c_str());
  std::vector<float> widths;
  float row = 0;
  for (const MessageBoxButton& k : b.buttons) {
    // A label 40 pixels wide gets the minimum of 75, one 70 wide gets 90. The gap of 8 is added
    // from the second button on, so two of 75 make a row of 158.
    widths.push_back(std::max(75.0f, ImGui::CalcTextSize(k.label).x + 20));
    row += widths.back() + (row > 0 ? 8 : 0);
  }
  const float width = std::max(icon_w + text.x, row);
  const ImVec2 start = ImGui::GetCursorPos();
  if (has_icon) draw_box_icon(ImGui::GetWindowDrawList(), ImGui::GetCursorScreenPos(), icon);
  // Text lower than the icon is centred beside it: one line of 13 pixels starts 9.5 down. Taller
  // text starts level with the icon's top.
  const float text_y = start.y + (has_icon ? std::max(0.0f, (32 - text.y) / 2) : 0);
  ImGui::SetCursorPos(ImVec2(start.x + icon_w, text_y));
  ImGui::TextUnformatted(lines.c_str());
  // The buttons start 12 pixels below whichever reaches further down, the text or the icon.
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
    // Underlines the label's first character as its access key. ImGui centres the label, so its
    // position is worked out again from the button's rectangle: in a button 21 high with text 13
    // high the line lies 17 below the top. Labels must not be empty and must begin with a
    // single-byte character.
    const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    const ImVec2 ts = ImGui::CalcTextSize(label);
    const float x = lo.x + (hi.x - lo.x - ts.x) / 2, y = lo.y + (hi.y - lo.y + ts.y) / 2;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, y),
                                        ImVec2(x + ImGui::CalcTextSize(label, label + 1).x, y),
                                        ImGui::GetColorU32(ImGuiCol_Text));
  }
  // The last item's lower edge is in screen coordinates, so the window's position comes off before
  // start.y, which is relative to the window.
  return ImVec2(width, ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y - start.y);
}

// Draws the bar and, if a menu of this window is being tracked, its open popup. Which popup and
// item are active is held in the menu tracking state, not in ImGui; the mouse changes it through
// the same calls on every path, and the highlight is drawn from it.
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
  // NoNav and NoFocusOnAppearing keep the menu windows from taking the keyboard focus away from a
  // dialog.
  const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                 ImGuiWindowFlags_NoFocusOnAppearing;
  ImGui::Begin("##menubar", nullptr, fixed | ImGuiWindowFlags_NoBringToFrontOnFocus);
  float x = 4;
  // Set when the mouse is over the bar or, further down, over the popup; a click while it is false
  // closes the menu.
  bool over = ImGui::IsWindowHovered();
  for (std::size_t i = 0; i < bar->items.size(); ++i) {
    const Menu::Item& it = bar->items[i];
    std::string label = without_mnemonics(it.text);
    ImVec2 size(ImGui::CalcTextSize(label.c_str()).x + 14, kMenuBarHeight);
    ImGui::SetCursorPos(ImVec2(x, 0));
    // Remembered for placing the popup under the left edge of its title.
    n.popup_x[static_cast<int>(i)] = x;
    const bool open = mine && t.popup == static_cast<int>(i);
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(label.c_str(), open, 0, size)) {
      if (open)
        CloseMenu();
      else
        OpenMenuPopup(&w, static_cast<int>(i));
    } else if (mine && !open && ImGui::IsItemHovered()) {
      OpenMenuPopup(&w, static_cast<int>(i));  // sliding along an open bar
    }
    ImGui::PopID();
    x += size.x;
  }
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
  // mine was worked out before the clicks above, so a menu opened from a closed bar shows its
  // popup from the next frame on. A negative popup index means there is none to draw.
  if (!mine || t.popup < 0 || static_cast<std::size_t>(t.popup) >= bar->items.size()) return;
  Menu* m = live(bar->items[static_cast<std::size_t>(t.popup)].popup);
  if (!m) return;
  ImGui::SetNextWindowPos(ImVec2(n.popup_x[t.popup], kMenuBarHeight));
  ImGui::Begin("##menupopup", nullptr, fixed | ImGuiWindowFlags_AlwaysAutoResize);
  over = over || ImGui::IsWindowHovered();
  for (std::size_t k = 0; k < m->items.size(); ++k) {
    const Menu::Item& it = m->items[k];
    // Separators still count in k, so the index passed on is the place in m->items: in New,
    // separator, Exit, the last is item 2.
    if (it.flags & MF_SEPARATOR) {
      ImGui::Separator();
      continue;
    }
    const bool grey = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    std::string label =
        "    " + without_mnemonics(it.text) + "  ";  // room for the check mark, and after
    ImGui::PushID(static_cast<int>(k));
    // Taken before the Selectable moves the cursor on, since the check mark is drawn at the start
    // of this row.
    ImVec2 at = ImGui::GetCursorScreenPos();
    if (ImGui::Selectable(label.c_str(), t.item == static_cast<int>(k),
                          grey ? ImGuiSelectableFlags_Disabled : 0)) {
      // ChooseTrackedItem takes no index, so the clicked item has to be made the tracked one
      // first.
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
void draw_dialog(Window& d, Native& n, ImVec2 at, bool whole_window, bool may_focus) {
  // The size comes from the dialog's rectangle, the position from the caller, who may place it
  // elsewhere than the rectangle says.
  const float w = static_cast<float>(d.rect.right - d.rect.left),
              h = static_cast<float>(d.rect.bottom - d.rect.top);
  ImGui::SetNextWindowPos(at);
  // A dialog of its own fills its window: the client area, without the caption and frame.
  ImGui::SetNextWindowSize(whole_window ? ImGui::GetIO().DisplaySize : ImVec2(w, h));
  // ImGui sets this to false when the close button in the title bar is clicked. A dialog that
  // fills its window has no title bar and passes null instead.
  bool open = true;
  // The serial keeps dialogs with the same title apart: "Options" with serial 7 becomes
  // "Options##7", shown as "Options".
  std::string title = d.text + "##" + std::to_string(d.serial);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoScrollbar;
  if (whole_window) flags |= ImGuiWindowFlags_NoTitleBar;
  if (may_focus && state().active == &d && (n.focused_dialog != d.serial || !GImGui->NavWindow)) {
    ImGui::SetNextWindowFocus();
    n.focused_dialog = d.serial;
  }
  ImGui::Begin(title.c_str(), whole_window ? nullptr : &open, flags);
  const bool dialog_enabled = d.enabled;
  // The client area: below the caption, inside the frame.
  const ImVec2 origin(3, whole_window ? 3 : ImGui::GetFrameHeight() + 3);
  // Child rectangles are relative to the client area. With a frame height of 19 the origin is (3,
  // 22), so a control at (10, 5) is drawn at (13, 27) in the ImGui window.
  for (HWND ch : d.children) {
    Window* c = live(ch);
    // The list holds handles, and each is looked up again before use; one that no longer yields a
    // window is passed over.
    if (!c || !c->visible) continue;
    ImVec2 pos(origin.x + static_cast<float>(c->rect.left),
               origin.y + static_cast<float>(c->rect.top));
    ImVec2 size(static_cast<float>(c->rect.right - c->rect.left),
                static_cast<float>(c->rect.bottom - c->rect.top));
    ImGui::SetCursorPos(pos);
    // draw_control uses fixed labels such as "##combo" and "##edit", so the control's address is
    // what makes their IDs differ within a dialog.
    ImGui::PushID(c);
    ImGui::BeginDisabled(!c->enabled || !dialog_enabled);
    draw_control(*c, size);
    ImGui::EndDisabled();
    ImGui::PopID();
  }
  // ImGui wants End after every Begin, whatever Begin returned.
  ImGui::End();
  // The close button only asks: the dialog gets the system command and decides what to do, and
  // until then it goes on being drawn.
  if (!open) PostMessage(&d, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace vz::platform::win32::detail::sdl2
