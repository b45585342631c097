// Kernel-side calls of our Win32-style layer: the clock, sleeping, the system version, and
// modules (dynamic libraries) with their exported entry points.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

// Waits `ms` milliseconds of the layer's clock; 0 gives up the rest of the time slice.
void Sleep(DWORD ms);
DWORD GetTickCount();

// Low byte major version, next byte minor version, high bit set for the 95 family and clear
// for the NT family. The product runs as NT 4.0; tests may pose as other systems.
DWORD GetVersion();

// --- Modules --------------------------------------------------------------------------------
// Modules are parts of this program registered by file name ("gdi32.dll", "wing32.dll", ...)
// and installed in the system directory of the posed system. Loading one never reads a file:
// a name (matched without regard to case, ".dll" added when there is no extension) or a path
// into the system directory selects a registered module; anything else fails.

using HANDLE = void*;
using FARPROC = void (*)();
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
constexpr int MAX_PATH = 260;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  char cFileName[MAX_PATH];
};

HMODULE LoadLibrary(LPCSTR name);
BOOL FreeLibrary(HMODULE module);
// Entry points by exact name; null when the module does not export it.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Length of the system directory (without the terminating zero), or the size needed when the
// buffer is too small.
UINT GetSystemDirectory(LPSTR buffer, UINT size);
// Finds one file by its full name (no wildcards): only the modules installed in the system
// directory are there to be found.
HANDLE FindFirstFile(LPCSTR name, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);

}  // namespace win32

namespace vz::platform::win32 {

void set_system_version(int major, int minor, bool nt_family);

struct ModuleExport {
  std::string name;
  ::win32::FARPROC proc;
};

template <class R, class... A>
ModuleExport module_export(const char* name, R (*fn)(A...)) {
  return ModuleExport{name, reinterpret_cast<::win32::FARPROC>(fn)};
}

// Registers a module (replacing one of the same name) and installs it. The layer's own modules
// are there from the start: "gdi32.dll" (always loaded) and "wing32.dll".
void register_module(const std::string& file_name, std::vector<ModuleExport> exports);
void unregister_module(const std::string& file_name);
// Adds exports to a registered module, replacing those of the same names (an installed
// library extending a system module).
void add_module_exports(const std::string& file_name, std::vector<ModuleExport> exports);
// Takes a module out of the system directory, or puts it back (posing as a system without it).
void set_module_installed(const std::string& file_name, bool installed);
bool module_installed(const std::string& file_name);
// Loads of the module not yet freed.
int module_loads(const std::string& file_name);

}  // namespace vz::platform::win32
