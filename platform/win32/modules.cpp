// Modules registered by file name, the system directory they are installed in, and the calls
// that find, load and resolve them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/win32/gdi.h"
#include "platform/win32/internal.h"
#include "platform/win32/kernel.h"
#include "platform/win32/wing.h"

namespace vz::platform::win32::detail {

namespace {

// The module's own address serves as its HMODULE. An unregistered module is no longer found by
// name or handle; one that is registered but not installed is still known by name but cannot be
// loaded.
struct Module : Instance {
  std::string file_name;  // as registered
  std::vector<ModuleExport> exports;
  bool builtin = false;
  // Makes the exports available even with a load count of 0.
  bool always_loaded = false;
  bool registered = true;
  bool installed = true;
  int loads = 0;
};

// Gives each find a handle of its own. Closed ones stay allocated, so closing a handle twice is
// noticed.
struct Finder {
  bool open = true;
};

std::vector<std::unique_ptr<Module>> make_builtins() {
  std::vector<std::unique_ptr<Module>> m;
  auto gdi = std::make_unique<Module>();
  gdi->file_name = "gdi32.dll";
  gdi->builtin = gdi->always_loaded = true;
  // module_export erases each function's type, so a caller must cast the pointer back to the real
  // signature before calling it.
  gdi->exports = {
      module_export("GetDeviceCaps", &GetDeviceCaps),
      module_export("GetStockObject", &GetStockObject),
      module_export("CreateCompatibleDC", &CreateCompatibleDC),
      module_export("DeleteDC", &DeleteDC),
      module_export("CreateDCA", &CreateDC),
      module_export("Escape", &Escape),
      module_export("CreateCompatibleBitmap", &CreateCompatibleBitmap),
      module_export("CreateDIBSection", &CreateDIBSection),
      module_export("SelectObject", &SelectObject),
      module_export("DeleteObject", &DeleteObject),
      module_export("SetDIBColorTable", &SetDIBColorTable),
      module_export("GetDIBColorTable", &GetDIBColorTable),
      module_export("GetDIBits", &GetDIBits),
      module_export("SetStretchBltMode", &SetStretchBltMode),
      module_export("GetStretchBltMode", &GetStretchBltMode),
      module_export("BitBlt", &BitBlt),
      module_export("StretchBlt", &StretchBlt),
      module_export("CreatePalette", &CreatePalette),
      module_export("SelectPalette", &SelectPalette),
      module_export("RealizePalette", &RealizePalette),
      module_export("AnimatePalette", &AnimatePalette),
      module_export("UnrealizeObject", &UnrealizeObject),
      module_export("GetPaletteEntries", &GetPaletteEntries),
      module_export("GetSystemPaletteEntries", &GetSystemPaletteEntries),
      module_export("SetSystemPaletteUse", &SetSystemPaletteUse),
      module_export("GetSystemPaletteUse", &GetSystemPaletteUse),
  };
  m.push_back(std::move(gdi));
  auto wing = std::make_unique<Module>();
  wing->file_name = "wing32.dll";
  wing->builtin = true;
  wing->exports = {
      module_export("WinGCreateDC", &WinGCreateDC),
      module_export("WinGCreateBitmap", &WinGCreateBitmap),
      module_export("WinGSetDIBColorTable", &WinGSetDIBColorTable),
      module_export("WinGBitBlt", &WinGBitBlt),
      module_export("WinGStretchBlt", &WinGStretchBlt),
  };
  m.push_back(std::move(wing));
  return m;
}

// Every module ever registered stays allocated, so that a stale handle is recognised.
std::vector<std::unique_ptr<Module>>& modules() {
  static std::vector<std::unique_ptr<Module>> m = make_builtins();
  return m;
}

std::vector<std::unique_ptr<Finder>>& finders() {
  static std::vector<std::unique_ptr<Finder>> f;
  return f;
}

// Any dot counts as an extension: "WING32" becomes "wing32.dll", while "Some.DRV" only becomes
// "some.drv".
std::string with_extension(std::string name) {
  if (name.find('.') == std::string::npos) name += ".dll";
  return lower(name);
}

// Does not ask whether the module is installed; resolve adds that test.
Module* by_name(const std::string& file_name) {
  std::string key = with_extension(file_name);
  for (auto& m : modules())
    if (m->registered && lower(m->file_name) == key) return m.get();
  return nullptr;
}

// Only compares addresses and never reads through the handle, so an unknown value simply gives
// null.
Module* by_handle(HMODULE h) {
  for (auto& m : modules())
    if (m.get() == h && m->registered) return m.get();
  return nullptr;
}

std::string system_directory() {
  return (GetVersion() & 0x80000000u) ? "C:\\WINDOWS\\SYSTEM" : "C:\\WINNT\\SYSTEM32";
}

// The installed module a name or a path into the system directory names, or null.
Module* resolve(LPCSTR name) {
  if (!name || !*name) return nullptr;
  std::string s = name;
  // The part before the last slash must be the system directory, whatever its case or kind of
  // slash: under NT "c:/winnt/system32/wing32.dll" finds the same module as "wing32".
  std::size_t cut = s.find_last_of("\\/");
  if (cut != std::string::npos) {
    std::string dir = s.substr(0, cut);
    for (char& c : dir)
      if (c == '/') c = '\\';
    if (lower(dir) != lower(system_directory())) return nullptr;
    s = s.substr(cut + 1);
  }
  if (s.empty()) return nullptr;
  Module* m = by_name(s);
  return (m && m->installed) ? m : nullptr;
}

// Taking a module out of the system directory makes it count as not loaded, though its load count
// stays.
bool loaded(const Module& m) { return m.installed && (m.always_loaded || m.loads > 0); }

}  // namespace

// Finds a module that is already loaded and does not add to its load count.
HMODULE module_handle(LPCSTR name) {
  Module* m = resolve(name);
  return (m && loaded(*m)) ? m : nullptr;
}

void reset_modules() {
  for (auto& m : modules()) {
    // A built-in module returns even after being replaced. It stands earlier in the list than its
    // replacement, so by_name finds it first. Exports added to it stay.
    if (m->builtin) m->registered = true;
    m->installed = true;
    m->loads = 0;
  }
  for (auto& f : finders()) f->open = false;
}

}  // namespace vz::platform::win32::detail

namespace win32 {

using namespace vz::platform::win32::detail;

HMODULE LoadLibrary(LPCSTR name) {
  Module* m = resolve(name);
  if (!m) return nullptr;
  // Repeated loads give the same handle and only raise the count, so each needs its own
  // FreeLibrary.
  ++m->loads;
  return m;
}

BOOL FreeLibrary(HMODULE module) {
  Module* m = by_handle(module);
  // An always loaded module also fails here unless LoadLibrary was called on it, so the count
  // cannot drop below zero.
  if (!m || m->loads <= 0) return FALSE;
  --m->loads;
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  Module* m = by_handle(module);
  // A handle whose last load was freed is still recognised but yields no entry points, unless the
  // module is always loaded.
  if (!m || !loaded(*m) || !name) return nullptr;
  for (const vz::platform::win32::ModuleExport& e : m->exports)
    if (e.name == name) return e.proc;
  return nullptr;
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  std::string dir = system_directory();
  // The terminating zero must fit too. "C:\WINNT\SYSTEM32" has 17 characters: a size of 17 returns
  // 18 and copies nothing, while 18 copies it and returns 17.
  if (!buffer || size <= dir.size()) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}

HANDLE FindFirstFile(LPCSTR name, WIN32_FIND_DATAA* data) {
  if (!name || !data || std::strpbrk(name, "*?")) return INVALID_HANDLE_VALUE;
  if (!std::strpbrk(name, "\\/")) return INVALID_HANDLE_VALUE;  // only full names
  Module* m = resolve(name);
  if (!m) return INVALID_HANDLE_VALUE;
  *data = WIN32_FIND_DATAA{};
  data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  // Gives the name as registered, not as the caller spelled it.
  std::snprintf(data->cFileName, sizeof data->cFileName, "%s", m->file_name.c_str());
  finders().push_back(std::make_unique<Finder>());
  return finders().back().get();
}

BOOL FindClose(HANDLE find) {
  for (auto& f : finders()) {
    // The open mark lets a handle be closed once; a second close returns FALSE.
    if (f.get() == find && f->open) {
      f->open = false;
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace win32

namespace vz::platform::win32 {

void register_module(const std::string& file_name, std::vector<ModuleExport> exports) {
  auto& all = detail::modules();
  std::string key = detail::with_extension(file_name);
  // The old module is only marked, so handles to it stop working instead of reaching the new one,
  // which starts with no loads.
  for (auto& m : all)
    if (m->registered && detail::lower(m->file_name) == key) m->registered = false;
  auto m = std::make_unique<detail::Module>();
  m->file_name = file_name;
  m->exports = std::move(exports);
  all.push_back(std::move(m));
}

// Takes effect at once, whatever the load count; handles still held are no longer recognised.
void unregister_module(const std::string& file_name) {
  if (detail::Module* m = detail::by_name(file_name)) m->registered = false;
}

void add_module_exports(const std::string& file_name, std::vector<ModuleExport> exports) {
  detail::Module* m = detail::by_name(file_name);
  // An unknown name is ignored and no module is created for it.
  if (!m) return;
  for (ModuleExport& e : exports) {
    // Replaces in place, so when the given list repeats a name its last entry wins. Pointers
    // already fetched with GetProcAddress still lead to the earlier function.
    auto same = std::find_if(m->exports.begin(), m->exports.end(),
                             [&](const ModuleExport& x) { return x.name == e.name; });
    if (same != m->exports.end())
      *same = std::move(e);
    else
      m->exports.push_back(std::move(e));
  }
}

void set_module_installed(const std::string& file_name, bool installed) {
  if (detail::Module* m = detail::by_name(file_name)) m->installed = installed;
}

bool module_installed(const std::string& file_name) {
  detail::Module* m = detail::by_name(file_name);
  return m && m->installed;
}

// Counts LoadLibrary calls only, so "gdi32.dll" can report 0 while being usable; an unknown name
// gives 0 as well.
int module_loads(const std::string& file_name) {
  detail::Module* m = detail::by_name(file_name);
  return m ? m->loads : 0;
}

}  // namespace vz::platform::win32
