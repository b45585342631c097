// The OpenGL binding: choosing and loading an implementation, the function table, visuals and
// pixel formats, rendering contexts and their offscreen contexts, palettes and window positions.
#include "dov/dovwin/opengl.h"

#include <cfenv>
#include <cstring>
#include <map>

#include "dov/dovwin/libraries.h"
#include "dov/dovwin/windowed.h"
#include "dov/internal.h"
#include "platform/win32/win32.h"

using namespace vz::platform::opengl;
using win32::PIXELFORMATDESCRIPTOR;

// Binds the library to one of three OpenGL implementations and calls it through a function table
// filled by name at load time. Creating a context loads the implementation, sets a visual,
// installs a palette on 8-bit RGB contexts and then makes the rendering context, whose handle is
// kept in the DOVDC. Types 1 and 2 go through Windows pixel formats and draw a display context by
// way of an offscreen memory context in its glDC word; type 3 takes the DOVDC itself. The shared
// state gls counts rendering contexts, and deleting the last one unloads the libraries.
int32_t __DOV_whichOpenGL = 0;
DOV_glFuncs_t __DOV_glFuncs = {DOV_GLFUNCS_SIZE, {}};

namespace {

// Filled from the library for type 3 and with NotImplementedFunc for the others, so
// DOV_glResizeBuffers calls it for type 3 alone.
constexpr int kResizeEntry = kFirstMesa + 9;

struct GLState {
  win32::HMODULE hInstOpenGL = nullptr;
  win32::HMODULE hInstGLU = nullptr;
  win32::HMODULE hInstGDI = nullptr;
  // Rendering contexts created and not yet deleted; the libraries may be freed when it is 0.
  int refCount = 0;
  // -1 until DOV_glHaveHWOpenGL has probed the system, then its cached answer, 0 or 1.
  int hwOpenGL = -1;
  int loadedType = -1;
  // The caller's own table, not owned here; it must outlive later loads, which write into it.
  DOV_glFuncs_t* outside = nullptr;
  // Keyed by the context that owner returns, never by the current copy, so both ways of naming a
  // context find one visual.
  std::map<const DOVDC*, DOV_visual_t> visuals;
};

GLState gls;

void resetState() {
  // The gdi32 handle is not freed, because GetModuleHandle took no reference to it.
  if (gls.hInstOpenGL) win32::FreeLibrary(gls.hInstOpenGL);
  if (gls.hInstGLU) win32::FreeLibrary(gls.hInstGLU);
  gls = GLState{};
  __DOV_whichOpenGL = 0;
  __DOV_glFuncs = {DOV_GLFUNCS_SIZE, {}};
}

// Registers the reset at static initialisation, so the library's general reset also covers this
// binding.
struct ResetHook {
  ResetHook() { DOV_addResetHook_(resetState); }
} resetHook;

// A table entry as the function type the caller knows it by.
template <class F>
F entry(int index) {
  // Nothing checks F against the real signature, and the entry is null before a load, so callers
  // load first and spell the type out exactly.
  return reinterpret_cast<F>(__DOV_glFuncs.entry[index]);
}

int index(const char* name) {
  for (int i = 0; i < kNumEntries; ++i)
    if (std::strcmp(kEntryNames[i], name) == 0) return i;
  // Not checked by entry, which would then read before the table: each name listed in Entries must
  // be in kEntryNames.
  return -1;
}

// Entries the binding calls, looked up once.
struct Entries {
  int glPushAttrib = index("glPushAttrib"), glPopAttrib = index("glPopAttrib");
  int glMatrixMode = index("glMatrixMode"), glPushMatrix = index("glPushMatrix");
  int glPopMatrix = index("glPopMatrix"), glLoadIdentity = index("glLoadIdentity");
  int glDepthRange = index("glDepthRange"), glViewport = index("glViewport");
  int glRasterPos4f = index("glRasterPos4f");
  int wglCreateContext = index("wglCreateContext"), wglDeleteContext = index("wglDeleteContext");
  int wglMakeCurrent = index("wglMakeCurrent");
  int ChoosePixelFormat = index("ChoosePixelFormat"),
      DescribePixelFormat = index("DescribePixelFormat");
  int SetPixelFormat = index("SetPixelFormat");
  int mesaSetVisual = index("DOVMesaSetVisual"), mesaCreate = index("DOVMesaCreateContext");
  int mesaDestroy = index("DOVMesaDestroyContext"), mesaMakeCurrent = index("DOVMesaMakeCurrent");
};

// Built on first use. It holds indices and not pointers, so it stays valid when OpenGL is unloaded
// and another implementation is loaded.
const Entries& E() {
  static const Entries e;
  return e;
}

using Describe_t = int (*)(win32::HDC, int, win32::UINT, PIXELFORMATDESCRIPTOR*);
using MesaDC_t = void (*)(void*);

void maskFPExceptions() {
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

void NotImplementedFunc(void*) {
  DOV_fatalError(
      "Unimplemented function called!\nThe OpenGL implementation you selected does not implement "
      "this "
      "function.");
}

// The implementation a selection comes to on this system.
int chooseType() {
  DetectOS();
  const DOVWinState& s = DOVWIN_state;
  int type = __DOV_whichOpenGL;
  // A selection that does not suit the system falls back to 0, the automatic choice, and goes
  // round again. Type 2 on NT becomes 0, then 1, and returns 1. The loop ends because DetectOS
  // sets exactly one family flag and case 0 then picks a type that its own case accepts.
  for (;;) {
    switch (type) {
      // Hardware is probed only when neither Windows 3.1 nor NT has settled the choice.
      case 0: type = s.haveWin31 ? 3 : s.haveWinNT ? 1 : (DOV_glHaveHWOpenGL() ? 1 : 2); break;
      case 1:
        if (!s.haveWin31) return 1;
        type = 0;
        break;
      case 2:
        if (s.haveWin95 && !DOV_glHaveHWOpenGL()) return 2;
        type = 0;
        break;
      default: return 3;
    }
  }
}

// Static, so the array is still there if the library keeps the pointer handed to it. The library
// can tell the callbacks apart by position alone, so their order must not change.
void* libraryCallbacks[14];

void fillCallbacks() {
  // clang-format off
  void* const cb[14] = {
      reinterpret_cast<void*>(&DOV_makeCurrentDC),   reinterpret_cast<void*>(&DOV_setActivePage),
      reinterpret_cast<void*>(&DOV_setVisualPage),   reinterpret_cast<void*>(&DOV_surfaceAccessType),
      reinterpret_cast<void*>(&DOV_isDisplayDC),     reinterpret_cast<void*>(&DOV_isWindowedDC),
      reinterpret_cast<void*>(&DOV_isMemoryDC),      reinterpret_cast<void*>(&DOV_createMemoryDC),
      reinterpret_cast<void*>(&DOV_destroyDC),       reinterpret_cast<void*>(&DOV_bitBltCoord),
      reinterpret_cast<void*>(&DOV_setPaletteEntry), reinterpret_cast<void*>(&DOV_setPalette),
      reinterpret_cast<void*>(&DOV_getPalette),      reinterpret_cast<void*>(&DOV_realizePalette),
  };
  // clang-format on
  std::memcpy(libraryCallbacks, cb, sizeof cb);
}

void load() {
  // Row 0 is a placeholder: chooseType returns 1 to 3.
  static constexpr const char* kPairs[4][2] = {{nullptr, nullptr},
                                               {"opengl32.dll", "glu32.dll"},
                                               {"cosmogl.dll", "cosmoglu.dll"},
                                               {"mesagl.dll", "mesaglu.dll"}};
  const int type = chooseType();
  // From the system directory only: a library of the same name elsewhere is never taken.
  win32::HMODULE gl = SafeLoadLibrary(kPairs[type][0]);
  win32::HMODULE glu = SafeLoadLibrary(kPairs[type][1]);
  win32::HMODULE gdi = win32::GetModuleHandle("gdi32.dll");
  if (!gl || !glu || !gdi) {
    // Whichever half did load is given back before the fatal error.
    if (gl) win32::FreeLibrary(gl);
    if (glu) win32::FreeLibrary(glu);
    DOV_fatalError("Unable to load OpenGL!");
  }
  gls.hInstOpenGL = gl, gls.hInstGLU = glu, gls.hInstGDI = gdi;
  gls.loadedType = type;
  DOV_glFuncs_t& t = __DOV_glFuncs;
  // Clears what an earlier implementation left, so no slot keeps a pointer into a library since
  // freed.
  for (int i = 0; i < kNumEntries; ++i) t.entry[i] = nullptr;
  // The names are grouped by the module that exports them: GL and wgl from the OpenGL library, GLU
  // from its companion, pixel formats from gdi32. Each range ends where the next begins, so a name
  // added to the wrong group is looked up in the wrong module, and a failed lookup is fatal.
  for (int i = kFirstGL; i < kFirstGLU; ++i) t.entry[i] = SafeProcAddress(gl, kEntryNames[i]);
  for (int i = kFirstGLU; i < kFirstWgl; ++i) t.entry[i] = SafeProcAddress(glu, kEntryNames[i]);
  for (int i = kFirstWgl; i < kFirstGdi; ++i) t.entry[i] = SafeProcAddress(gl, kEntryNames[i]);
  for (int i = kFirstGdi; i < kFirstMesa; ++i) t.entry[i] = SafeProcAddress(gdi, kEntryNames[i]);
  if (type == 3) {
    for (int i = kFirstMesa; i < kNumEntries; ++i) t.entry[i] = SafeProcAddress(gl, kEntryNames[i]);
    using Init_t = int (*)(const char*, void* const*);
    fillCallbacks();
    // Must follow fillCallbacks, since the library receives the array here. A zero result means it
    // does not accept this interface version.
    if (!reinterpret_cast<Init_t>(SafeProcAddress(gl, "DOVMesaInitDLL"))("3.1", libraryCallbacks))
      DOV_fatalError("Version mis-match in MESAGL.DLL!");
  } else {
    t.entry[kResizeEntry] = reinterpret_cast<win32::FARPROC>(&NotImplementedFunc);
    // Implementations without a window position call get one emulated with ordinary GL calls, so
    // windowPos need not know which is loaded.
    t.entry[kWindowPos] = reinterpret_cast<win32::FARPROC>(&gl_WindowPos4fMESA);
  }
}

// Frees OpenGL once no rendering context is left.
void unloadIfUnused() {
  if (gls.refCount == 0) DOV_glUnloadOpenGL();
}

// The context itself, not the current-context copy: the binding's words live there.
DOVDC* owner(DOVDC* dc) { return dc == &__DOV_dc ? __DOV_dcPtr : dc; }
// The same for read-only callers: a lookup through &__DOV_dc finds what was stored under the
// context itself.
const DOVDC* owner(const DOVDC* dc) { return dc == &__DOV_dc ? __DOV_dcPtr : dc; }

// Writes a window word of a context and of its current copy alike.
template <class T>
void setWord(DOVDC* dc, T DOVDC::*word, T value) {
  DOVDC* o = owner(dc);
  o->*word = value;
  // Without this the current copy would keep the old word, and code reading __DOV_dc would see a
  // stale handle.
  if (o == __DOV_dcPtr) __DOV_dc.*word = value;
}

void destroyOffscreen(DOVDC* dc) {
  DOVDC* o = owner(dc);
  if (!o->glDC) return;
  DOVDC* off = static_cast<DOVDC*>(o->glDC);
  // Cleared before the destruction, so neither copy points at a context that is going away.
  setWord<void*>(dc, &DOVDC::glDC, nullptr);
  DOV_destroyDC(off);
}

// The Windows context OpenGL draws into: a display context's offscreen memory context (made
// once, at the display's size and format), or the context's own.
win32::HDC GetOpenGL_HDC(DOVDC* dc) {
  DOVDC* o = owner(dc);
  // Windowed and memory contexts already have a device context that OpenGL can draw into.
  if (!DOV_isDisplayDC(o)) return static_cast<win32::HDC>(DOV_getWinDC(o));
  if (!o->glDC) {
    // xRes and yRes are the highest coordinates, hence the + 1. The pixel format is passed on so
    // that both surfaces lay out their colours alike.
    DOVDC* off = DOV_createMemoryDC(o->mi.xRes + 1, o->mi.yRes + 1, o->mi.bitsPerPixel, &o->pf);
    if (!off) return nullptr;
    setWord<void*>(dc, &DOVDC::glDC, off);
  }
  return static_cast<win32::HDC>(DOV_getWinDC(static_cast<DOVDC*>(o->glDC)));
}

// Each level is scaled to the full byte and rounded: level 2 of 7 is 2 * 255 / 7 = 72.9, stored as
// 73.
constexpr uint8_t threeto8[8] = {0, 36, 73, 109, 146, 182, 219, 255};
constexpr uint8_t twoto8[4] = {0, 85, 170, 255};
constexpr uint8_t oneto8[2] = {0, 255};
// Palette slots that CreateRGBPalette overwrites: slot defaultOverride[j] takes defaultPal[j]. Its
// loop starts at 1, so element 0 is not used.
constexpr int defaultOverride[13] = {0, 3, 24, 27, 64, 67, 88, 173, 181, 236, 247, 164, 91};
constexpr palette_t defaultPal[20] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0},   {128, 128, 0, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {240, 202, 166, 0}, {240, 251, 255, 0}, {164, 160, 160, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},     {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
};

}  // namespace

void DOV_glResetState_() { resetState(); }
int DOV_glRefCount_() { return gls.refCount; }
int DOV_glLoadedType_() { return gls.hInstOpenGL ? gls.loadedType : -1; }

void DOV_glSetOpenGLType(int type) {
  // Takes effect at the next load; an implementation already loaded stays. Values outside 0 to 3
  // leave the selection as it was.
  if (type >= 0 && type <= 3) __DOV_whichOpenGL = type;
}

int DOV_glHaveHWOpenGL() {
  if (gls.hwOpenGL >= 0) return gls.hwOpenGL;
  // Recorded first, so a missing library or entry point is remembered as "no hardware" and not
  // probed again.
  gls.hwOpenGL = 0;
  win32::HMODULE gl = SafeLoadLibrary("opengl32.dll");
  if (!gl) return 0;
  auto describe = reinterpret_cast<Describe_t>(win32::GetProcAddress(gl, "wglDescribePixelFormat"));
  if (describe) {
    win32::HDC screen = win32::GetDC(nullptr);
    PIXELFORMATDESCRIPTOR pfd{};
    // The return value is the highest format index, and formats count from 1, so 0 skips the loop.
    const int n = describe(screen, 1, sizeof pfd, &pfd);
    for (int i = 1; i <= n && !gls.hwOpenGL; ++i) {
      describe(screen, i, sizeof pfd, &pfd);
      // A full driver (neither flag) or an accelerated generic one (both).
      const bool generic = pfd.dwFlags & win32::PFD_GENERIC_FORMAT;
      const bool accelerated = pfd.dwFlags & win32::PFD_GENERIC_ACCELERATED;
      if (generic == accelerated) gls.hwOpenGL = 1;
    }
    win32::ReleaseDC(nullptr, screen);
  }
  // Gives back just the reference taken here; a copy held by gls stays loaded.
  win32::FreeLibrary(gl);
  return gls.hwOpenGL;
}

int DOV_glLoadOpenGL() {
  if (!gls.hInstOpenGL) load();
  // Copied on every call, also when nothing new was loaded, so a table registered after the first
  // load is filled by the next call.
  if (gls.outside) std::memcpy(gls.outside->entry, __DOV_glFuncs.entry, sizeof __DOV_glFuncs.entry);
  // Repeated on each load call, since a system library may have changed the floating-point mask
  // meanwhile.
  maskFPExceptions();
  return 1;
}

void DOV_glUnloadOpenGL() {
  if (gls.hInstOpenGL) win32::FreeLibrary(gls.hInstOpenGL);
  if (gls.hInstGLU) win32::FreeLibrary(gls.hInstGLU);
  // DOV_glMakeCurrent and DOV_glResizeBuffers test hInstOpenGL before using the table, whose
  // entries are not cleared here.
  gls.hInstOpenGL = gls.hInstGLU = gls.hInstGDI = nullptr;
  gls.loadedType = -1;
}

void DOV_setOpenGLFuncs(DOV_glFuncs_t* funcs) {
  // The size check keeps later loads from writing past a table declared with another number of
  // entries.
  if (!funcs || funcs->size != DOV_GLFUNCS_SIZE)
    DOV_fatalError("Incorrect structure size passed to DOV_setOpenGLFunc");
  gls.outside = funcs;
}

void VisualToPF(const DOVDC* dc, const DOV_visual_t* v, PIXELFORMATDESCRIPTOR* pfd) {
  const int bits = dc->mi.bitsPerPixel == 15 ? 16 : dc->mi.bitsPerPixel;
  *pfd = PIXELFORMATDESCRIPTOR{};
  pfd->nSize = sizeof *pfd;
  pfd->nVersion = 1;
  pfd->dwFlags = win32::PFD_SUPPORT_OPENGL;
  // Colour index needs both 8 bits or fewer and a visual that does not ask for RGB; deeper
  // contexts are RGBA whatever was asked.
  pfd->iPixelType = (bits <= 8 && !v->rgb) ? win32::PFD_TYPE_COLORINDEX : win32::PFD_TYPE_RGBA;
  pfd->cColorBits = static_cast<win32::BYTE>(bits);
  // A memory context has no front buffer to swap to.
  if (v->doubleBuffer && !DOV_isMemoryDC(dc)) pfd->dwFlags |= win32::PFD_DOUBLEBUFFER;
  pfd->cAccumBits = static_cast<win32::BYTE>(v->accumBits);
  pfd->cAlphaBits = v->alpha ? 8 : 0;
  pfd->cDepthBits = static_cast<win32::BYTE>(v->depthBits);
  pfd->cStencilBits = static_cast<win32::BYTE>(v->stencilBits);
  if (bits == 8) pfd->dwFlags |= win32::PFD_NEED_PALETTE;
  // Windows renders into bitmaps with its generic implementation, so the two flags go together.
  pfd->dwFlags |= DOV_isOpenGLDC(dc) ? win32::PFD_DRAW_TO_WINDOW
                                     : win32::PFD_DRAW_TO_BITMAP | win32::PFD_GENERIC_FORMAT;
}

// Used on the format actually granted, which may have other depths than were requested.
void PFToVisual(const PIXELFORMATDESCRIPTOR* pfd, DOV_visual_t* v) {
  v->rgb = pfd->iPixelType == win32::PFD_TYPE_RGBA;
  v->alpha = pfd->cAlphaBits != 0;
  v->doubleBuffer = (pfd->dwFlags & win32::PFD_DOUBLEBUFFER) != 0;
  v->depthBits = pfd->cDepthBits;
  v->stencilBits = pfd->cStencilBits;
  v->accumBits = pfd->cAccumBits;
}

int DOV_glSetVisual(DOVDC* dc, const DOV_visual_t* visual) {
  DOV_glLoadOpenGL();
  if (gls.loadedType == 3) {
    // No context is left current while the visual changes.
    entry<MesaDC_t>(E().mesaMakeCurrent)(nullptr);
    if (!entry<int (*)(const void*)>(E().mesaSetVisual)(visual)) return 0;
    // Type 3 records the visual as requested; the path below records what the chosen format really
    // offers.
    gls.visuals[owner(dc)] = *visual;
    return 1;
  }
  win32::HDC hdc = GetOpenGL_HDC(dc);
  if (!hdc) return 0;
  PIXELFORMATDESCRIPTOR pfd;
  VisualToPF(owner(dc), visual, &pfd);
  // The descriptor was made from the display context, but drawing goes to its offscreen bitmap.
  // The window flag is therefore swapped for the bitmap one, and double buffering, which bitmaps
  // cannot have, is dropped.
  if (owner(dc)->glDC)
    pfd.dwFlags = (pfd.dwFlags & ~(win32::PFD_DRAW_TO_WINDOW | win32::PFD_DOUBLEBUFFER)) |
                  win32::PFD_DRAW_TO_BITMAP | win32::PFD_GENERIC_FORMAT;
  auto choose = entry<int (*)(win32::HDC, const PIXELFORMATDESCRIPTOR*)>(E().ChoosePixelFormat);
  int format = choose(hdc, &pfd);
  if (!format) {
    // The second attempt explicitly accepts the generic software formats.
    pfd.dwFlags |= win32::PFD_GENERIC_FORMAT;
    format = choose(hdc, &pfd);
  }
  if (!format || !entry<win32::BOOL (*)(win32::HDC, int, const PIXELFORMATDESCRIPTOR*)>(
                     E().SetPixelFormat)(hdc, format, &pfd)) {
    // Drops the offscreen context, so a later attempt starts with a fresh one that has no pixel
    // format.
    destroyOffscreen(dc);
    return 0;
  }
  PIXELFORMATDESCRIPTOR got{};
  entry<Describe_t>(E().DescribePixelFormat)(hdc, format, sizeof got, &got);
  DOV_visual_t v;
  PFToVisual(&got, &v);
  gls.visuals[owner(dc)] = v;
  // Kept because context creation describes this format for the palette and a resize sets it again
  // on the new offscreen context.
  setWord<int32_t>(dc, &DOVDC::glPixelFormat, format);
  return 1;
}

void DOV_glGetVisual(const DOVDC* dc, DOV_visual_t* visual) {
  auto it = gls.visuals.find(owner(dc));
  *visual = it == gls.visuals.end() ? DOV_visual_t{} : it->second;
}

uint8_t ComponentFromIndex(int i, int bits, int shift) {
  // Index 182 with 3 bits at shift 3: 182 >> 3 is 22, the mask 7 leaves 6, and threeto8 gives 219.
  // Widths other than 1 to 3 yield 0.
  const int v = (i >> shift) & ((1 << bits) - 1);
  switch (bits) {
    case 1: return oneto8[v];
    case 2: return twoto8[v];
    case 3: return threeto8[v];
    default: return 0;
  }
}

void CreateRGBPalette(const PIXELFORMATDESCRIPTOR* pfd, palette_t pal[256], bool fullScreen) {
  for (int i = 0; i < 256; ++i) {
    pal[i].red = ComponentFromIndex(i, pfd->cRedBits, pfd->cRedShift);
    pal[i].green = ComponentFromIndex(i, pfd->cGreenBits, pfd->cGreenShift);
    pal[i].blue = ComponentFromIndex(i, pfd->cBlueBits, pfd->cBlueShift);
    pal[i].alpha = 0;
  }
  win32::HDC screen = win32::GetDC(nullptr);
  if (fullScreen) {
    // Full screen takes over the system's static colours, so all 256 entries can follow the RGB
    // layout.
    win32::SetSystemPaletteUse(screen, win32::SYSPAL_NOSTATIC);
  } else if (win32::GetSystemPaletteUse(screen) != win32::SYSPAL_NOSTATIC) {
    // In a window the static colours stay with the system. These entries are set to such colours,
    // to be matched exactly instead of to near ones.
    for (int j = 1; j <= 12; ++j) pal[defaultOverride[j]] = defaultPal[j];
  }
  win32::ReleaseDC(nullptr, screen);
}

int DOV_glCreateContext(DOVDC* dc, int flags) {
  DOV_glLoadOpenGL();
  // With DOV_GL_KEEP_VISUAL the caller must have set a visual on this context beforehand.
  if (!(flags & DOV_GL_KEEP_VISUAL)) {
    DOV_visual_t v{};
    // RGB is the default and DOV_GL_INDEX opts out of it, which counts only at 8 bits or fewer.
    v.rgb = !(flags & DOV_GL_INDEX);
    v.alpha = (flags & DOV_GL_ALPHA) != 0;
    v.doubleBuffer = (flags & DOV_GL_DOUBLE) != 0;
    v.depthBits = (flags & DOV_GL_DEPTH) ? 16 : 0;
    v.stencilBits = (flags & DOV_GL_STENCIL) ? 8 : 0;
    v.accumBits = (flags & DOV_GL_ACCUM) ? 16 : 0;
    if (!DOV_glSetVisual(dc, &v)) {
      // Undoes the load above unless another rendering context still needs the library.
      unloadIfUnused();
      return 0;
    }
  }
  DOVDC* o = owner(dc);
  if (o->mi.bitsPerPixel == 8) {
    DOV_visual_t v;
    DOV_glGetVisual(o, &v);
    // RGB on 8 bits works only when each palette entry shows the colour that its index bits
    // encode, so the palette has to follow the pixel format's channel widths and shifts.
    if (v.rgb) {
      palette_t pal[256];
      if (gls.loadedType == 3) {
        // Type 3 has no Windows pixel format to describe, so it gets the library's halftone
        // palette.
        std::memcpy(pal, __DOV_halftonePal.data(), sizeof pal);
      } else {
        PIXELFORMATDESCRIPTOR pfd{};
        entry<Describe_t>(E().DescribePixelFormat)(GetOpenGL_HDC(dc), o->glPixelFormat, sizeof pfd,
                                                   &pfd);
        CreateRGBPalette(&pfd, pal, DOV_isDisplayDC(o));
      }
      DOV_glSetPalette(dc, pal, 256, 0);
      DOV_glRealizePalette(dc, 256, 0);
    }
  }
  if (gls.loadedType == 3) {
    if (!entry<int (*)(void*, int)>(E().mesaCreate)(o, flags & DOV_GL_DIRECT)) {
      unloadIfUnused();
      return 0;
    }
    setWord<void*>(dc, &DOVDC::hglrc, o);  // the implementation keeps its context by the DC
    ++gls.refCount;
    return 1;
  }
  win32::HDC hdc = GetOpenGL_HDC(dc);
  void* h = hdc ? entry<win32::HGLRC (*)(win32::HDC)>(E().wglCreateContext)(hdc) : nullptr;
  if (!h) {
    destroyOffscreen(dc);
    unloadIfUnused();
    return 0;
  }
  setWord<void*>(dc, &DOVDC::hglrc, h);
  // The offscreen format carries no double-buffer flag, so the display context is double-buffered
  // by the library itself.
  if (o->glDC) DOV_doubleBuffer(o);
  ++gls.refCount;
  return 1;
}

void DOV_glDeleteContext(DOVDC* dc) {
  DOVDC* o = owner(dc);
  // Only a context that holds one counts: a stray delete must not unload OpenGL under another.
  if (!o || !o->hglrc) return;
  if (gls.loadedType == 3) {
    entry<MesaDC_t>(E().mesaDestroy)(o);
  } else {
    destroyOffscreen(dc);
    // Deselected first, so the context is not current in this thread when it is deleted.
    entry<win32::BOOL (*)(win32::HDC, win32::HGLRC)>(E().wglMakeCurrent)(nullptr, nullptr);
    entry<win32::BOOL (*)(win32::HGLRC)>(E().wglDeleteContext)(o->hglrc);
  }
  setWord<void*>(dc, &DOVDC::hglrc, nullptr);
  setWord<int32_t>(dc, &DOVDC::glPixelFormat, 0);
  gls.visuals.erase(o);
  // Comes last: the calls above go through the library that this may unload.
  if (--gls.refCount == 0) DOV_glUnloadOpenGL();
}

void DOV_glMakeCurrent(DOVDC* dc) {
  if (!gls.hInstOpenGL) return;  // no implementation loaded: no context to select
  if (gls.loadedType == 3) {
    // Null is passed on to deselect, as in the other branch.
    entry<MesaDC_t>(E().mesaMakeCurrent)(dc ? owner(dc) : nullptr);
    return;
  }
  auto makeCurrent = entry<win32::BOOL (*)(win32::HDC, win32::HGLRC)>(E().wglMakeCurrent);
  if (!dc) {
    makeCurrent(nullptr, nullptr);
    return;
  }
  DOVDC* o = owner(dc);
  // Makes the library's own drawing go to the same offscreen surface as OpenGL's.
  if (o->glDC) DOV_makeCurrentDC(static_cast<DOVDC*>(o->glDC));
  makeCurrent(GetOpenGL_HDC(o), o->hglrc);
}

void DOV_glResizeBuffers(DOVDC* dc) {
  if (!gls.hInstOpenGL) return;
  DOVDC* o = owner(dc);
  // A windowed context takes its window's new client size, whichever implementation draws.
  DOV_resizeWinDC(o);
  if (gls.loadedType == 3) {
    entry<MesaDC_t>(kResizeEntry)(o);
    return;
  }
  // There is no offscreen buffer to rebuild; a windowed context is just selected again on its
  // device context.
  if (!o->glDC) {
    if (DOV_isWindowedDC(o) && o->hglrc)
      entry<win32::BOOL (*)(win32::HDC, win32::HGLRC)>(E().wglMakeCurrent)(GetOpenGL_HDC(o),
                                                                           o->hglrc);
    return;
  }
  // Noted before the destruction, which clears glDC and leaves nothing to compare with.
  const bool current = __DOV_dcPtr == o->glDC;
  destroyOffscreen(o);
  // With glDC now null, this creates an offscreen context at the present size.
  win32::HDC hdc = GetOpenGL_HDC(o);
  if (!hdc) DOV_fatalError("Out of memory re-sizing OpenGL buffers!");
  // The old format index is reused because a rendering context can be selected only on a device
  // context with the same pixel format.
  entry<win32::BOOL (*)(win32::HDC, int, const PIXELFORMATDESCRIPTOR*)>(E().SetPixelFormat)(
      hdc, o->glPixelFormat, nullptr);
  if (current) DOV_makeCurrentDC(static_cast<DOVDC*>(o->glDC));
  if (o->hglrc) entry<win32::BOOL (*)(win32::HDC, win32::HGLRC)>(E().wglMakeCurrent)(hdc, o->hglrc);
}

void DOV_glSetPalette(DOVDC* dc, const palette_t* pal, int num, int index) {
  DOVDC* o = owner(dc);
  DOV_setPalette(o, pal, num, index);
  // The offscreen bitmap needs the same colours, or its indices would mean something else when
  // copied to the display.
  if (o->glDC) DOV_setPalette(static_cast<DOVDC*>(o->glDC), pal, num, index);
}

void DOV_glRealizePalette(DOVDC* dc, int num, int waitVRT) {
  DOVDC* o = owner(dc);
  DOV_realizePalette(o, num, 0, waitVRT);
  if (o->glDC) DOV_realizePalette(static_cast<DOVDC*>(o->glDC), num, 0, waitVRT);
}

// ---------------------------------------------------------------------------------------------
// Window position.

void gl_WindowPos4fMESA(gl::GLfloat x, gl::GLfloat y, gl::GLfloat z, gl::GLfloat w) {
  const Entries& e = E();
  // The transform bit saves the matrix mode, the viewport bit both the viewport and the depth
  // range, which are all changed below.
  entry<void (*)(gl::GLbitfield)>(e.glPushAttrib)(gl::GL_TRANSFORM_BIT | gl::GL_VIEWPORT_BIT);
  entry<void (*)(gl::GLenum)>(e.glMatrixMode)(gl::GL_PROJECTION);
  entry<void (*)()>(e.glPushMatrix)();
  entry<void (*)()>(e.glLoadIdentity)();
  entry<void (*)(gl::GLenum)>(e.glMatrixMode)(gl::GL_MODELVIEW);
  entry<void (*)()>(e.glPushMatrix)();
  entry<void (*)()>(e.glLoadIdentity)();
  // Both ends equal z, so the window depth comes out as z whatever the vertex's own depth.
  entry<void (*)(gl::GLdouble, gl::GLdouble)>(e.glDepthRange)(z, z);
  // A 2 x 2 viewport around the point: the raster position lands at its fractional part.
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // With x = 10.25 and w = 1, the viewport runs from 9 to 11 around centre 10, and the vertex at
  // 0.25 lands at 10.25. The fraction stays inside the clip volume, so points off the window still
  // give a valid raster position, which plain glRasterPos would clip.
  entry<void (*)(gl::GLint, gl::GLint, gl::GLsizei, gl::GLsizei)>(e.glViewport)(ix - 1, iy - 1, 2,
                                                                                2);
  entry<void (*)(gl::GLfloat, gl::GLfloat, gl::GLfloat, gl::GLfloat)>(e.glRasterPos4f)(
      x - static_cast<gl::GLfloat>(ix), y - static_cast<gl::GLfloat>(iy), 0, w);
  // Modelview is still the current mode, so its stack is popped first, then projection's; the
  // attributes come last because they restore the caller's matrix mode.
  entry<void (*)()>(e.glPopMatrix)();
  entry<void (*)(gl::GLenum)>(e.glMatrixMode)(gl::GL_PROJECTION);
  entry<void (*)()>(e.glPopMatrix)();
  entry<void (*)()>(e.glPopAttrib)();
}

namespace {

// The two- and three-coordinate forms get z = 0 and w = 1. Every value is narrowed to float, so
// large ones round: 16777217 becomes 16777216.
void windowPos(double x, double y, double z = 0, double w = 1) {
  entry<void (*)(gl::GLfloat, gl::GLfloat, gl::GLfloat, gl::GLfloat)>(kWindowPos)(
      static_cast<gl::GLfloat>(x), static_cast<gl::GLfloat>(y), static_cast<gl::GLfloat>(z),
      static_cast<gl::GLfloat>(w));
}

}  // namespace

void glWindowPos2iMESA(gl::GLint x, gl::GLint y) { windowPos(x, y); }
void glWindowPos2sMESA(gl::GLshort x, gl::GLshort y) { windowPos(x, y); }
void glWindowPos2fMESA(gl::GLfloat x, gl::GLfloat y) { windowPos(x, y); }
void glWindowPos2dMESA(gl::GLdouble x, gl::GLdouble y) { windowPos(x, y); }
// The vector forms read as many elements as their name says, here two, and do not check for null.
void glWindowPos2ivMESA(const gl::GLint* p) { windowPos(p[0], p[1]); }
void glWindowPos2svMESA(const gl::GLshort* p) { windowPos(p[0], p[1]); }
void glWindowPos2fvMESA(const gl::GLfloat* p) { windowPos(p[0], p[1]); }
void glWindowPos2dvMESA(const gl::GLdouble* p) { windowPos(p[0], p[1]); }
void glWindowPos3iMESA(gl::GLint x, gl::GLint y, gl::GLint z) { windowPos(x, y, z); }
void glWindowPos3sMESA(gl::GLshort x, gl::GLshort y, gl::GLshort z) { windowPos(x, y, z); }
void glWindowPos3fMESA(gl::GLfloat x, gl::GLfloat y, gl::GLfloat z) { windowPos(x, y, z); }
void glWindowPos3dMESA(gl::GLdouble x, gl::GLdouble y, gl::GLdouble z) { windowPos(x, y, z); }
void glWindowPos3ivMESA(const gl::GLint* p) { windowPos(p[0], p[1], p[2]); }
void glWindowPos3svMESA(const gl::GLshort* p) { windowPos(p[0], p[1], p[2]); }
void glWindowPos3fvMESA(const gl::GLfloat* p) { windowPos(p[0], p[1], p[2]); }
void glWindowPos3dvMESA(const gl::GLdouble* p) { windowPos(p[0], p[1], p[2]); }
// The four-coordinate forms pass w on; emulated, it divides the fractional offset, so values other
// than 1 shift the point within its pixel.
void glWindowPos4iMESA(gl::GLint x, gl::GLint y, gl::GLint z, gl::GLint w) {
  windowPos(x, y, z, w);
}
void glWindowPos4sMESA(gl::GLshort x, gl::GLshort y, gl::GLshort z, gl::GLshort w) {
  windowPos(x, y, z, w);
}
void glWindowPos4fMESA(gl::GLfloat x, gl::GLfloat y, gl::GLfloat z, gl::GLfloat w) {
  windowPos(x, y, z, w);
}
void glWindowPos4dMESA(gl::GLdouble x, gl::GLdouble y, gl::GLdouble z, gl::GLdouble w) {
  windowPos(x, y, z, w);
}
void glWindowPos4ivMESA(const gl::GLint* p) { windowPos(p[0], p[1], p[2], p[3]); }
void glWindowPos4svMESA(const gl::GLshort* p) { windowPos(p[0], p[1], p[2], p[3]); }
void glWindowPos4fvMESA(const gl::GLfloat* p) { windowPos(p[0], p[1], p[2], p[3]); }
void glWindowPos4dvMESA(const gl::GLdouble* p) { windowPos(p[0], p[1], p[2], p[3]); }
