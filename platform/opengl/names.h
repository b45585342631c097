// The entry names of the OpenGL interface that the graphics library's binding fetches, in the
// order of its function table, in groups: OpenGL, GLU, wgl, the GDI pixel-format calls, the
// private interface of the software implementation, and the window-position entry.
#pragma once

namespace vz::platform::opengl {

inline constexpr int kFirstGL = 0;
inline constexpr int kFirstGLU = 348;
inline constexpr int kFirstWgl = 407;
inline constexpr int kFirstGdi = 423;
inline constexpr int kFirstMesa = 428;
inline constexpr int kWindowPos = 438;
inline constexpr int kNumEntries = 439;

extern const char* const kEntryNames[kNumEntries];

}  // namespace vz::platform::opengl
