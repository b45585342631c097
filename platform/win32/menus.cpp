// Menus as a model: items with ids, text and grey/disabled/checked flags, pop-ups, menu
// resources, and a user's choice of a command. Drawing the bar is the window's business.
#include <algorithm>
#include <cstring>

#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {
namespace {

// By position only this menu's own items count; by command the search goes depth first through the
// pop-ups, and the first match wins. The depth limit ends a search through menus nested in a
// circle. The result points into the items vector, so an append may invalidate it.
Menu::Item* find_item(Menu* m, UINT item, UINT flags, int depth = 0) {
  if (!m || depth > 16) return nullptr;
  if (flags & MF_BYPOSITION) {
    return item < m->items.size() ? &m->items[item] : nullptr;
  }
  for (Menu::Item& it : m->items) {
    if (!it.popup && !(it.flags & MF_SEPARATOR) && it.id == item) return &it;
    if (it.popup)
      if (Menu::Item* found = find_item(live(it.popup), item, flags, depth + 1)) return found;
  }
  return nullptr;
}

// The state's list owns the menu and the handle is its plain address, which stays the same while
// the list grows.
HMENU new_menu(bool popup) {
  auto m = std::make_unique<Menu>();
  m->is_popup = popup;
  HMENU h = m.get();
  state().menus.push_back(std::move(m));
  return h;
}

HMENU build(const MenuTemplate& items, bool popup) {
  HMENU m = new_menu(popup);
  for (const MenuTemplateItem& t : items) {
    if (!t.items.empty()) {
      HMENU sub = build(t.items, true);
      // The pop-up is built first because AppendMenu refuses a handle that is not live. Of the
      // template's flags only grey and disabled carry over, and its id is not used.
      AppendMenu(m, MF_POPUP | (t.flags & (MF_GRAYED | MF_DISABLED)),
                 reinterpret_cast<UINT_PTR>(sub), t.text.c_str());
    } else {
      AppendMenu(m, t.flags, t.id, t.text.c_str());
    }
  }
  return m;
}

}  // namespace
}  // namespace vz::platform::win32::detail

namespace win32 {

using namespace vz::platform::win32::detail;

HMENU CreateMenu() { return new_menu(false); }
HMENU CreatePopupMenu() { return new_menu(true); }

// Pop-ups go down with the menu that holds them. The object stays in the state's list with its
// alive mark cleared.
BOOL DestroyMenu(HMENU menu) {
  Menu* m = live(menu);
  if (!m) return FALSE;
  for (Menu::Item& it : m->items)
    if (it.popup) DestroyMenu(it.popup);
  m->alive = false;
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  Menu* m = live(menu);
  if (!m) return FALSE;
  Menu::Item it;
  // MF_BYPOSITION says how to look an item up, not what the item is, so it is not stored.
  it.flags = flags & ~MF_BYPOSITION;
  it.text = (text && !(flags & MF_SEPARATOR)) ? text : "";
  if (flags & MF_POPUP) {
    it.popup = reinterpret_cast<HMENU>(idOrPopup);
    // Refused before the push, so a failed call leaves the menu as it was.
    if (!live(it.popup)) return FALSE;
  } else {
    it.id = static_cast<UINT>(idOrPopup);
  }
  m->items.push_back(it);
  return TRUE;
}

// Each call builds a new menu from the template, so greying or checking items in one does not show
// in another.
HMENU LoadMenu(HINSTANCE, ResourceId name) {
  auto& res = state().menu_resources;
  auto it = res.find(lower(name.key()));
  if (it == res.end()) return nullptr;
  return build(it->second, false);
}

// A null menu takes the bar away. The menu that was set before is not destroyed and remains the
// caller's to deal with.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = live(hwnd);
  if (!w || w->is_child() || (menu && !live(menu))) return FALSE;
  w->menu = menu;
  // The window keeps its rectangle; the bar takes its height from the client area.
  SendMessage(w, WM_SIZE, SIZE_RESTORED, 0);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = live(hwnd);
  return (w && live(w->menu)) ? w->menu : nullptr;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  Menu* m = live(menu);
  if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size()) return nullptr;
  return live(m->items[static_cast<std::size_t>(pos)].popup)
             ? m->items[static_cast<std::size_t>(pos)].popup
             : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = live(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// A pop-up gives -1 just as a bad position does, since its entry has no command id.
UINT GetMenuItemID(HMENU menu, int pos) {
  Menu* m = live(menu);
  if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->items.size())
    return static_cast<UINT>(-1);
  const Menu::Item& it = m->items[static_cast<std::size_t>(pos)];
  return it.popup ? static_cast<UINT>(-1) : it.id;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu::Item* it = find_item(live(menu), item, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so flags with neither of them enable the item. The old pair
  // is returned, or -1 when nothing is found.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu::Item* it = find_item(live(menu), item, flags);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Menu::Item* it = find_item(live(menu), item, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT f = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
  if (it->popup) {
    Menu* sub = live(it->popup);
    // A pop-up's item count sits above the low byte: 3 items add 0x300 beside MF_POPUP.
    f |= MF_POPUP | ((sub ? static_cast<UINT>(sub->items.size()) : 0) << 8);
  }
  return f;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags) {
  Menu::Item* it = find_item(live(menu), item, flags);
  if (!it) return 0;
  // Without a buffer the full length is returned. Otherwise at most size - 1 characters are copied
  // and ended with a zero: "Open" into 4 bytes gives "Ope" and returns 3.
  if (!buf || size <= 0) return static_cast<int>(it->text.size());
  std::size_t n = std::min<std::size_t>(it->text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buf, it->text.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

BOOL DrawMenuBar(HWND hwnd) {
  Window* w = live(hwnd);
  if (!w) return FALSE;
  ++w->menu_bar_draws;
  return TRUE;
}

// A later registration under the same name replaces the template; menus already built from it keep
// their items.
void RegisterMenuResource(ResourceId name, MenuTemplate menu) {
  state().menu_resources[lower(name.key())] = std::move(menu);
}

}  // namespace win32

namespace vz::platform::win32 {

bool ChooseMenuCommand(HWND hwnd, UINT id) {
  using namespace detail;
  Window* w = live(hwnd);
  if (!w || !w->enabled || !live(w->menu)) return false;
  // Sent before the lookup so that the window procedure can grey or enable items first. The
  // window's menu is then resolved again, as the handler may have changed it.
  SendMessage(w, ::win32::WM_INITMENU, reinterpret_cast<::win32::WPARAM>(w->menu), 0);
  Menu::Item* it = find_item(live(w->menu), id, ::win32::MF_BYCOMMAND);
  if (!it || (it->flags & (::win32::MF_GRAYED | ::win32::MF_DISABLED))) return false;
  // Posted, not sent: the command runs when a message loop takes it, after this call has returned.
  return ::win32::PostMessage(w, ::win32::WM_COMMAND,
                              ::win32::MAKEWPARAM(static_cast<::win32::WORD>(id), 0), 0) != 0;
}

namespace {

using ::win32::Menu;
// One tracking state serves all windows. It holds positions, not menu pointers, and -1 as the item
// means that nothing is highlighted.
MenuTracking g_tracking;

// Items of the tracked pop-up, or null.
Menu* tracked_popup() {
  using namespace detail;
  // Resolved anew on each call, because a message handler may have destroyed the window or changed
  // its menu in between.
  Window* w = live(g_tracking.window);
  Menu* bar = w ? live(w->menu) : nullptr;
  if (!bar || g_tracking.popup < 0 ||
      static_cast<std::size_t>(g_tracking.popup) >= bar->items.size())
    return nullptr;
  return live(bar->items[static_cast<std::size_t>(g_tracking.popup)].popup);
}

int bar_size() {
  using namespace detail;
  Window* w = live(g_tracking.window);
  Menu* bar = w ? live(w->menu) : nullptr;
  return bar ? static_cast<int>(bar->items.size()) : 0;
}

// The next item from `from` in direction `step` that is not a separator, or -1.
int next_item(Menu* m, int from, int step) {
  int n = static_cast<int>(m->items.size());
  for (int i = 1; i <= n; ++i) {
    // The second modulo brings negative results back into range: with 3 items, going up from 0
    // gives (-1 + 3) % 3 = 2. The last round returns to `from` itself, so a lone choice stays
    // selected. Greyed items are not skipped.
    int k = ((from + step * i) % n + n) % n;
    if (!(m->items[static_cast<std::size_t>(k)].flags & ::win32::MF_SEPARATOR)) return k;
  }
  return -1;
}

}  // namespace

// Tracking is dropped here once its window is gone, so callers see either a live window or none.
const MenuTracking& menu_tracking() {
  if (g_tracking.window && !detail::live(g_tracking.window)) g_tracking = MenuTracking{};
  return g_tracking;
}

bool OpenMenuPopup(HWND hwnd, int popup) {
  using namespace detail;
  Window* w = live(hwnd);
  Menu* bar = w ? live(w->menu) : nullptr;
  if (!bar || !w->enabled || w->fullscreen || popup < 0 ||
      static_cast<std::size_t>(popup) >= bar->items.size())
    return false;
  // Only when tracking moves to this window; stepping along the same bar does not send it again.
  if (g_tracking.window != hwnd)
    SendMessage(w, ::win32::WM_INITMENU, reinterpret_cast<::win32::WPARAM>(w->menu), 0);
  g_tracking = MenuTracking{hwnd, popup, -1};
  // A bar item without a pop-up is tracked too, with its item left at -1.
  if (Menu* m = tracked_popup()) g_tracking.item = next_item(m, -1, 1);
  return true;
}

// A separator or a position out of range leaves the highlight where it was.
void HighlightMenuItem(int item) {
  Menu* m = tracked_popup();
  if (m && item >= 0 && static_cast<std::size_t>(item) < m->items.size() &&
      !(m->items[static_cast<std::size_t>(item)].flags & ::win32::MF_SEPARATOR))
    g_tracking.item = item;
}

void CloseMenu() { g_tracking = MenuTracking{}; }

bool ChooseTrackedItem() {
  Menu* m = tracked_popup();
  // Window and item are copied out before CloseMenu wipes them; the menu closes whether or not a
  // command follows.
  HWND hwnd = g_tracking.window;
  int item = g_tracking.item;
  CloseMenu();
  if (!m || item < 0 || static_cast<std::size_t>(item) >= m->items.size()) return false;
  const Menu::Item& it = m->items[static_cast<std::size_t>(item)];
  if (it.popup || (it.flags & (::win32::MF_SEPARATOR | ::win32::MF_GRAYED | ::win32::MF_DISABLED)))
    return false;
  // Goes by id through the usual path, so WM_INITMENU is sent again and the grey state is tested
  // once more.
  return ChooseMenuCommand(hwnd, it.id);
}

// While a menu is tracked each key counts as used, even one that does nothing here; false means no
// menu is open.
bool MenuKey(::win32::BYTE vk) {
  if (!menu_tracking().window) return false;
  Menu* m = tracked_popup();
  switch (vk) {
    case ::win32::VK_LEFT:
    case ::win32::VK_RIGHT: {
      int n = bar_size();
      // The test for a non-empty bar guards the modulo. Left from the first of 4 pop-ups goes to
      // (-1 + 4) % 4 = 3.
      if (n > 0)
        OpenMenuPopup(g_tracking.window,
                      ((g_tracking.popup + (vk == ::win32::VK_LEFT ? -1 : 1)) % n + n) % n);
      break;
    }
    case ::win32::VK_UP:
    case ::win32::VK_DOWN:
      if (m) g_tracking.item = next_item(m, g_tracking.item, vk == ::win32::VK_UP ? -1 : 1);
      break;
    case ::win32::VK_RETURN: ChooseTrackedItem(); break;
    case ::win32::VK_ESCAPE:
    case ::win32::VK_MENU:
    case ::win32::VK_F10: CloseMenu(); break;
    default: break;
  }
  return true;
}

}  // namespace vz::platform::win32
