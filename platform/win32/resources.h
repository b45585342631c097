// The program's menu, icon and dialog resources, registered at start-up by the code that owns them
// (where a Windows program would compile a resource script), and found by LoadMenu, by a
// window class's menu name and by the dialog calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

struct MenuTemplateItem {
  MenuTemplateItem(std::string t, UINT i = 0, UINT f = 0) : text(std::move(t)), id(i), flags(f) {}
  MenuTemplateItem(std::string t, std::vector<MenuTemplateItem> sub, UINT f = 0)
      : text(std::move(t)), flags(f), items(std::move(sub)) {}
  std::string text;
  UINT id = 0;
  UINT flags = 0;                       // MF_GRAYED, MF_CHECKED, MF_SEPARATOR ...
  std::vector<MenuTemplateItem> items;  // non-empty: a pop-up
};
using MenuTemplate = std::vector<MenuTemplateItem>;

struct DialogControlTemplate {
  std::string cls;  // "BUTTON", "STATIC", "COMBOBOX", "EDIT"
  std::string text;
  int id = 0;
  DWORD style = 0;  // BS_..., CBS_..., WS_GROUP, WS_DISABLED
  RECT rect{};
};

// A picture of `width` x `height` pixels, 0xAARRGGBB, row after row from the top.
struct IconTemplate {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

struct DialogTemplate {
  std::string title;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  RECT rect{0, 0, 200, 120};
  std::vector<DialogControlTemplate> controls;
};

void RegisterMenuResource(ResourceId name, MenuTemplate menu);
// LoadIcon finds it; false, with a message, for a name taken already or a picture whose pixels
// do not match its size.
bool RegisterIconResource(ResourceId name, IconTemplate icon);
// False, with a message, when a dialog of that name is registered already: the first one stays.
bool RegisterDialogResource(ResourceId name, DialogTemplate dialog);

}  // namespace win32
