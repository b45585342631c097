// Control of the DirectDraw stand-in: the display modes and capabilities it offers, the lock
// checker, and what tests and the window layer tell it (the user switched away).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vz::platform::ddraw {

struct DisplayMode {
  int width;
  int height;
  int bits;            // 8, 15 (5:5:5), 16 (5:6:5), 24 or 32
  bool modex = false;  // a planar mode, listed as such
};

struct Config {
  std::vector<DisplayMode> modes;          // in the order they are enumerated
  std::uint32_t video_memory = 64u << 20;  // bytes of display memory
  bool available = true;                   // DirectDrawCreate succeeds
  bool hardware = true;                    // false: reported as emulation only
  bool blt = true;                         // hardware blits
  bool color_fill = true;                  // hardware colour fills
  bool three_d = false;                    // 3-D hardware
  bool bank_switched = false;              // display memory only through a bank window
};

// The default: 320x200, 320x240 and 640x480 at 8, 15, 16 and 32 bits, then the desktop's own
// modes (SDL2: every mode the display lists; headless: the screen's resolution and depth).
Config default_config();

// Installs "ddraw.dll" in the window layer's system directory, exporting DirectDrawCreate and
// DirectDrawCreateClipper, for programs that load it at run time.
void install_module();
std::vector<DisplayMode> default_modes();

// Replaces the configuration; objects made from now on see it. `reset` restores the default
// and clears the lock checker's record.
void configure(const Config& config);
const Config& config();
void reset();

// Marks every surface lost, as when the user switches away from the exclusive level; locks,
// blits and flips then fail with DDERR_SURFACELOST until the surface is restored. Surfaces are
// lost as well while the window holding the exclusive level is minimised, and can be restored
// only while it is active and not minimised.
void lose_surfaces();

// The lock checker: while it is on, the memory of every surface is closed to the process
// outside its locks, and a touch of it is recorded (and then allowed, so the program goes on).
// It is on by default with the headless backend, and with SDL2 when VZ_DDRAW_CHECK=1.
void set_lock_checking(bool on);
bool lock_checking();
std::uint64_t lock_violations();
// A line per recorded violation (surface number and byte offset), at most a few.
std::string lock_violation_report();
void clear_lock_violations();

// What the display shows: how many pictures were presented and the mode in use (0 x 0 when the
// desktop's own mode is shown).
std::uint64_t presents();
DisplayMode current_mode();
// Live objects of the stand-in (display objects, surfaces, palettes): leaks show in tests.
int live_objects();

}  // namespace vz::platform::ddraw
