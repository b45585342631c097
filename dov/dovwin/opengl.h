// The OpenGL binding: one of three implementations chosen and loaded at run time, a table of
// every entry point, visuals converted to and from pixel formats, rendering contexts per device
// context (display contexts render into an offscreen memory context), palettes for 8-bit
// contexts, and window-position calls where the implementation lacks them.
#pragma once

#include <cstdint>

#include "dov/dov.h"
#include "platform/opengl/names.h"
#include "platform/opengl/opengl.h"

// The implementation: 0 chosen by the system, 1 the system's, 2 the second vendor's, 3 the
// software one with its private interface.
extern int32_t __DOV_whichOpenGL;

// The function table: an identity value, then every entry in the fixed group order.
inline constexpr uint32_t DOV_GLFUNCS_SIZE = 1760;
struct DOV_glFuncs_t {
  uint32_t size;
  win32::FARPROC entry[vz::platform::opengl::kNumEntries];
};
extern DOV_glFuncs_t __DOV_glFuncs;

// Rgb, alpha and double-buffer flags, then depth, stencil and accumulation bits.
struct DOV_visual_t {
  int32_t rgb, alpha, doubleBuffer, depthBits, stencilBits, accumBits;
};

// Flags of DOV_glCreateContext.
inline constexpr int DOV_GL_INDEX = 0x1;
inline constexpr int DOV_GL_DOUBLE = 0x2;
inline constexpr int DOV_GL_ACCUM = 0x4;
inline constexpr int DOV_GL_ALPHA = 0x8;
inline constexpr int DOV_GL_DEPTH = 0x10;
inline constexpr int DOV_GL_STENCIL = 0x20;
inline constexpr int DOV_GL_DIRECT = 0x4000;
inline constexpr int DOV_GL_KEEP_VISUAL = 0x8000;

void DOV_glSetOpenGLType(int type);
int DOV_glHaveHWOpenGL();
int DOV_glLoadOpenGL();
void DOV_glUnloadOpenGL();
void DOV_setOpenGLFuncs(DOV_glFuncs_t* funcs);
int DOV_glSetVisual(DOVDC* dc, const DOV_visual_t* visual);
void DOV_glGetVisual(const DOVDC* dc, DOV_visual_t* visual);
int DOV_glCreateContext(DOVDC* dc, int flags);
void DOV_glDeleteContext(DOVDC* dc);
void DOV_glMakeCurrent(DOVDC* dc);
// Takes a windowed context's new client size, or makes a display's offscreen context anew at
// the display's size.
void DOV_glResizeBuffers(DOVDC* dc);
void DOV_glSetPalette(DOVDC* dc, const palette_t* pal, int num, int index);
void DOV_glRealizePalette(DOVDC* dc, int num, int waitVRT);

// Live rendering contexts; the implementation loaded (-1: none).
int DOV_glRefCount_();
int DOV_glLoadedType_();
// The descriptor of a visual on a context, and back.
void VisualToPF(const DOVDC* dc, const DOV_visual_t* visual, win32::PIXELFORMATDESCRIPTOR* pfd);
void PFToVisual(const win32::PIXELFORMATDESCRIPTOR* pfd, DOV_visual_t* visual);
// The 8-bit palette of an RGB pixel format: each index's bit fields scaled to 8 bits; in a
// window the 12 override entries take the system's static colours.
void CreateRGBPalette(const win32::PIXELFORMATDESCRIPTOR* pfd, palette_t pal[256], bool fullScreen);
uint8_t ComponentFromIndex(int index, int bits, int shift);

// Window position: every form calls the table's glWindowPos4fMESA, z 0 and w 1 where not given.
void gl_WindowPos4fMESA(gl::GLfloat x, gl::GLfloat y, gl::GLfloat z, gl::GLfloat w);
void glWindowPos2iMESA(gl::GLint x, gl::GLint y);
void glWindowPos2sMESA(gl::GLshort x, gl::GLshort y);
void glWindowPos2fMESA(gl::GLfloat x, gl::GLfloat y);
void glWindowPos2dMESA(gl::GLdouble x, gl::GLdouble y);
void glWindowPos2ivMESA(const gl::GLint* p);
void glWindowPos2svMESA(const gl::GLshort* p);
void glWindowPos2fvMESA(const gl::GLfloat* p);
void glWindowPos2dvMESA(const gl::GLdouble* p);
void glWindowPos3iMESA(gl::GLint x, gl::GLint y, gl::GLint z);
void glWindowPos3sMESA(gl::GLshort x, gl::GLshort y, gl::GLshort z);
void glWindowPos3fMESA(gl::GLfloat x, gl::GLfloat y, gl::GLfloat z);
void glWindowPos3dMESA(gl::GLdouble x, gl::GLdouble y, gl::GLdouble z);
void glWindowPos3ivMESA(const gl::GLint* p);
void glWindowPos3svMESA(const gl::GLshort* p);
void glWindowPos3fvMESA(const gl::GLfloat* p);
void glWindowPos3dvMESA(const gl::GLdouble* p);
void glWindowPos4iMESA(gl::GLint x, gl::GLint y, gl::GLint z, gl::GLint w);
void glWindowPos4sMESA(gl::GLshort x, gl::GLshort y, gl::GLshort z, gl::GLshort w);
void glWindowPos4fMESA(gl::GLfloat x, gl::GLfloat y, gl::GLfloat z, gl::GLfloat w);
void glWindowPos4dMESA(gl::GLdouble x, gl::GLdouble y, gl::GLdouble z, gl::GLdouble w);
void glWindowPos4ivMESA(const gl::GLint* p);
void glWindowPos4svMESA(const gl::GLshort* p);
void glWindowPos4fvMESA(const gl::GLfloat* p);
void glWindowPos4dvMESA(const gl::GLdouble* p);

// Returns the binding to its state at program start (the libraries freed).
void DOV_glResetState_();
