// The published OpenGL types the binding and the stand-in share: pixel-format descriptors,
// rendering-context handles and the GL scalar types.
#pragma once

#include <cstdint>

#include "platform/win32/win32.h"

namespace win32 {

// Field order and widths must match the Win32 structure, as callers compare and pass its size. The
// fields leave no padding: 4 bytes of words, 4 of flags, 20 single bytes and 12 of masks make 40.
struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
  BYTE cAlphaBits, cAlphaShift;
  BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask, dwVisibleMask, dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

// The flags are single bits to be combined, and ChoosePixelFormat tests them as a mask. The
// PFD_TYPE values further down are plain numbers, compared for equality.
constexpr DWORD PFD_DOUBLEBUFFER = 0x1;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x4;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x8;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x20;
constexpr DWORD PFD_GENERIC_FORMAT = 0x40;
constexpr DWORD PFD_NEED_PALETTE = 0x80;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x1000;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;

using HGLRC = void*;

}  // namespace win32

namespace gl {
using GLenum = unsigned;
using GLbitfield = unsigned;
using GLint = int;
using GLshort = short;
using GLsizei = int;
using GLfloat = float;
using GLdouble = double;

// Mask bits for glClear and glPushAttrib, unlike the matrix modes below, which are passed one at a
// time.
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x4000;
constexpr GLbitfield GL_TRANSFORM_BIT = 0x1000;
constexpr GLbitfield GL_VIEWPORT_BIT = 0x800;
constexpr GLenum GL_MODELVIEW = 0x1700;
constexpr GLenum GL_PROJECTION = 0x1701;
}  // namespace gl
