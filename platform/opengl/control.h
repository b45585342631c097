// Control of the OpenGL stand-in: which implementation pairs are installed, the screen's pixel
// formats, and the record of every entry called. Only tests install it: the program makes no
// OpenGL context, and without it a load fails as on a machine without OpenGL.
#pragma once

#include <string>
#include <vector>

#include "platform/opengl/opengl.h"

namespace vz::platform::opengl {

struct Config {
  bool system = true;  // "opengl32.dll" and "glu32.dll"
  bool vendor = true;  // "cosmogl.dll" and "cosmoglu.dll"
  bool mesa = true;    // "mesagl.dll" and "mesaglu.dll"
  // The pixel formats every context offers, numbered from 1.
  std::vector<::win32::PIXELFORMATDESCRIPTOR> formats;
  // The version the software implementation accepts in DOVMesaInitDLL.
  std::string mesaVersion = "3.1";
  // Entry names no library exports.
  std::vector<std::string> missing;
};

// Generic RGBA formats of 8, 16, 24 and 32 bits, for windows and bitmaps, single and double
// buffered, with a 16-bit depth buffer, an 8-bit stencil and 16 accumulation bits; no hardware.
std::vector<::win32::PIXELFORMATDESCRIPTOR> generic_formats();
Config default_config();

// Registers the configured libraries in the window layer's system directory and the pixel-format
// calls of "gdi32.dll"; `uninstall` removes them and forgets every context and call.
void install(const Config& config);
void uninstall();

// Every entry called since install, with its arguments where it has a typed body
// ("glViewport(4,5,2,2)"); others by name alone.
const std::vector<std::string>& calls();
void clear_calls();
int calls_of(const std::string& name);

// Rendering contexts alive; callbacks the software implementation was given.
int live_contexts();
const std::vector<void*>& mesa_callbacks();

}  // namespace vz::platform::opengl
