// The OpenGL stand-in: three implementation pairs registered as run-time libraries, every entry
// of the binding's table exported as a recorder of its call, and typed bodies for what the
// binding itself calls: pixel formats, rendering contexts, the calls of the window-position
// emulation, the clear of a context's drawing surface, and the software implementation's
// private interface.
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "platform/opengl/control.h"
#include "platform/opengl/names.h"

// The library's device context, which its callbacks take; never looked into here.
struct DOVDC;

namespace vz::platform::opengl {

namespace {

using namespace ::win32;
using namespace ::gl;
using vz::platform::win32::module_export;
using vz::platform::win32::ModuleExport;

// The address of this record is the HGLRC handed to the caller. Its hdc is the surface glClear
// fills, and wglMakeCurrent can replace it.
struct Context {
  HDC hdc;
};

struct State {
  Config config;
  std::vector<std::string> calls;
  std::map<HDC, int> formats;  // pixel format set on each context
  // Held by pointer so that handles keep their addresses when the vector grows or another context
  // is erased.
  std::vector<std::unique_ptr<Context>> contexts;
  // Not owned: null or an element of contexts. wglDeleteContext clears it before freeing the
  // context it points to.
  Context* current = nullptr;
  GLfloat clear[4] = {0, 0, 0, 0};
  std::vector<void*> callbacks;
};

State& st() {
  static State s;
  return s;
}

void record(std::string call) { st().calls.push_back(std::move(call)); }

// Formats into a fixed buffer, so a call text of 160 characters or more is cut short in the log.
// The arguments must match the format as for printf.
template <class... A>
void recordf(const char* format, A... args) {
  char line[160];
  std::snprintf(line, sizeof line, format, args...);
  record(line);
}

// Instantiated once per table index, which is how a function without parameters knows the name to
// log.
template <std::size_t I>
void untyped() {
  record(kEntryNames[I]);
}

// Expands the index sequence so that element i of the result records kEntryNames[i]; library()
// depends on that match.
template <std::size_t... I>
std::vector<FARPROC> untypedEntries(std::index_sequence<I...>) {
  return {reinterpret_cast<FARPROC>(&untyped<I>)...};
}

// Compares addresses without following h, so a deleted or foreign handle yields null instead of
// being read.
Context* live(HGLRC h) {
  for (auto& c : st().contexts)
    if (c.get() == h) return c.get();
  return nullptr;
}

// --- Pixel formats --------------------------------------------------------------------------

int DescribePixelFormat(HDC, int index, UINT size, PIXELFORMATDESCRIPTOR* pfd) {
  const auto& f = st().config.formats;
  recordf("DescribePixelFormat(%d)", index);
  // Formats count from 1. The descriptor is written for a valid index and a large enough buffer;
  // otherwise it stays untouched.
  if (index >= 1 && index <= static_cast<int>(f.size()) && pfd && size >= sizeof *pfd)
    *pfd = f[static_cast<std::size_t>(index - 1)];
  // The format count comes back even when nothing was written, so a caller can ask for it with a
  // null descriptor.
  return static_cast<int>(f.size());
}

// Returns the first format with the same pixel type, the same colour depth and at least the needed
// flags, or 0; it does not look for a near match. With the generic formats, an RGBA request for 24
// bits and a window finds index 4 and returns 5.
int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR* want) {
  if (!want) return 0;
  recordf("ChoosePixelFormat(0x%x,%d,%d)", static_cast<unsigned>(want->dwFlags), want->iPixelType,
          want->cColorBits);
  // Other flags in the request are ignored, so PFD_NEED_PALETTE neither helps nor prevents a
  // match.
  const DWORD needed = want->dwFlags & (PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP |
                                        PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT);
  const auto& f = st().config.formats;
  for (std::size_t i = 0; i < f.size(); ++i)
    if ((f[i].dwFlags & needed) == needed && f[i].iPixelType == want->iPixelType &&
        f[i].cColorBits == want->cColorBits)
      return static_cast<int>(i + 1);
  return 0;
}

// The index is checked before it is stored, so formats holds valid numbers. A later call for the
// same device context replaces the earlier one.
BOOL SetPixelFormat(HDC hdc, int index, const PIXELFORMATDESCRIPTOR*) {
  recordf("SetPixelFormat(%d)", index);
  if (!hdc || index < 1 || index > static_cast<int>(st().config.formats.size())) return FALSE;
  st().formats[hdc] = index;
  return TRUE;
}

int GetPixelFormat(HDC hdc) {
  record("GetPixelFormat");
  auto it = st().formats.find(hdc);
  // Zero means that no format has been set, as real format numbers start at 1.
  return it == st().formats.end() ? 0 : it->second;
}

BOOL SwapBuffers(HDC) {
  record("SwapBuffers");
  return TRUE;
}

// --- Rendering contexts ---------------------------------------------------------------------

HGLRC wglCreateContext(HDC hdc) {
  record("wglCreateContext");
  // SetPixelFormat must have succeeded on this device context first, or no context is made.
  if (!st().formats.count(hdc)) return nullptr;
  st().contexts.push_back(std::make_unique<Context>(Context{hdc}));
  return st().contexts.back().get();
}

BOOL wglDeleteContext(HGLRC h) {
  record("wglDeleteContext");
  auto& all = st().contexts;
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->get() == h) {
      // Done before the erase, as glClear would otherwise follow a pointer to freed memory.
      if (st().current == h) st().current = nullptr;
      all.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// A null handle releases the current context and succeeds. A handle that is not alive fails and
// leaves the current context as it was.
BOOL wglMakeCurrent(HDC hdc, HGLRC h) {
  record(h ? "wglMakeCurrent(context)" : "wglMakeCurrent(none)");
  if (!h) {
    st().current = nullptr;
    return TRUE;
  }
  Context* c = live(h);
  if (!c) return FALSE;
  // Rebinds the context, so glClear draws into the device context given last, not the one it was
  // created with.
  c->hdc = hdc;
  st().current = c;
  return TRUE;
}

// --- Drawing state --------------------------------------------------------------------------

void glPushAttrib(GLbitfield mask) { recordf("glPushAttrib(0x%x)", mask); }
// Like its neighbours up to glRasterPos4f, this changes no state: the log entry is its whole
// effect.
void glPopAttrib() { record("glPopAttrib"); }
void glMatrixMode(GLenum mode) { recordf("glMatrixMode(0x%x)", mode); }
void glPushMatrix() { record("glPushMatrix"); }
void glPopMatrix() { record("glPopMatrix"); }
void glLoadIdentity() { record("glLoadIdentity"); }
void glDepthRange(GLdouble n, GLdouble f) { recordf("glDepthRange(%g,%g)", n, f); }
void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  recordf("glViewport(%d,%d,%d,%d)", x, y, w, h);
}
void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  recordf("glRasterPos4f(%g,%g,%g,%g)", static_cast<double>(x), static_cast<double>(y),
          static_cast<double>(z), static_cast<double>(w));
}

// Values are kept as given, and glClear limits them to 0..1. The log has the name without the
// colour.
void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
  record("glClearColor");
  st().clear[0] = r, st().clear[1] = g, st().clear[2] = b, st().clear[3] = a;
}

// Fills the current context's drawing surface with the clear colour, so a test sees which
// surface a context draws into.
void glClear(GLbitfield mask) {
  recordf("glClear(0x%x)", mask);
  Context* c = st().current;
  // Without a current context, or for a clear of other buffers alone, the call is logged and
  // nothing is drawn.
  if (!c || !(mask & GL_COLOR_BUFFER_BIT)) return;
  auto level = [](GLfloat v) {
    // Clamps, then rounds to the nearest level: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<std::uint32_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5f);
  };
  const std::uint32_t xrgb =
      level(st().clear[0]) << 16 | level(st().clear[1]) << 8 | level(st().clear[2]);
  BITMAPINFO bi{};
  // A bitmap of one 32-bit pixel; the negative height makes it top-down.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC src = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateDIBSection(src, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bm) {
    *static_cast<std::uint32_t*>(bits) = xrgb;
    SelectObject(src, bm);
    // Stretches that one pixel over 2048 by 2048 from the surface's origin, whatever viewport was
    // set.
    StretchBlt(c->hdc, 0, 0, 2048, 2048, src, 0, 0, 1, 1, SRCCOPY);
  }
  // The device context goes first, because GDI does not delete a bitmap that is still selected
  // into one.
  DeleteDC(src);
  if (bm) DeleteObject(bm);
}

// --- The software implementation's private interface ----------------------------------------

int DOVMesaInitDLL(const char* version, void* const* callbacks) {
  recordf("DOVMesaInitDLL(%s)", version ? version : "");
  // The version must equal the configured string exactly; a mismatch returns 0 and leaves the
  // stored callbacks alone.
  if (!version || st().config.mesaVersion != version || !callbacks) return 0;
  // The caller's table must have at least 14 entries. They are copied, so the table itself need
  // not stay alive.
  st().callbacks.assign(callbacks, callbacks + 14);
  return 1;
}

// The visual is the library's record, opaque here.
int DOVMesaSetVisual(const void* visual) {
  record("DOVMesaSetVisual");
  return visual != nullptr;
}

// Keeps no record of the context, so live_contexts() does not count those made here.
int DOVMesaCreateContext(void* dc, int) {
  record("DOVMesaCreateContext");
  return dc != nullptr;
}

void DOVMesaDestroyContext(void*) { record("DOVMesaDestroyContext"); }

void DOVMesaResizeBuffers(void*) { record("DOVMesaResizeBuffers"); }

// Make-current and swap call back into the library: its DOV_makeCurrentDC and
// DOV_setVisualPage, called through their own types (the context stays opaque here).
void DOVMesaMakeCurrent(void* dc) {
  record("DOVMesaMakeCurrent");
  // Fourteen entries are present once DOVMesaInitDLL has succeeded; before that, or with a null
  // dc, the call is just logged.
  if (st().callbacks.size() == 14 && dc)
    reinterpret_cast<::DOVDC* (*)(::DOVDC*)>(st().callbacks[0])(static_cast<::DOVDC*>(dc));
}

void DOVMesaSwapBuffers(void* dc) {
  record("DOVMesaSwapBuffers");
  if (st().callbacks.size() == 14 && dc)
    reinterpret_cast<void (*)(::DOVDC*, int, int)>(st().callbacks[2])(static_cast<::DOVDC*>(dc), 0,
                                                                      0);
}

// The wgl pixel-format names share their bodies with the GDI ones, so a call through
// wglSetPixelFormat appears in the log as SetPixelFormat.
std::vector<ModuleExport> typedEntries() {
  return {
      module_export("glPushAttrib", &glPushAttrib),
      module_export("glPopAttrib", &glPopAttrib),
      module_export("glMatrixMode", &glMatrixMode),
      module_export("glPushMatrix", &glPushMatrix),
      module_export("glPopMatrix", &glPopMatrix),
      module_export("glLoadIdentity", &glLoadIdentity),
      module_export("glDepthRange", &glDepthRange),
      module_export("glViewport", &glViewport),
      module_export("glRasterPos4f", &glRasterPos4f),
      module_export("glClearColor", &glClearColor),
      module_export("glClear", &glClear),
      module_export("wglCreateContext", &wglCreateContext),
      module_export("wglDeleteContext", &wglDeleteContext),
      module_export("wglMakeCurrent", &wglMakeCurrent),
      module_export("wglDescribePixelFormat", &DescribePixelFormat),
      module_export("wglChoosePixelFormat", &ChoosePixelFormat),
      module_export("wglGetPixelFormat", &GetPixelFormat),
      module_export("wglSetPixelFormat", &SetPixelFormat),
      module_export("wglSwapBuffers", &SwapBuffers),
      module_export("DescribePixelFormat", &DescribePixelFormat),
      module_export("ChoosePixelFormat", &ChoosePixelFormat),
      module_export("GetPixelFormat", &GetPixelFormat),
      module_export("SetPixelFormat", &SetPixelFormat),
      module_export("SwapBuffers", &SwapBuffers),
  };
}

bool missing(const std::string& name) {
  for (const std::string& m : st().config.missing)
    if (m == name) return true;
  return false;
}

// The exports of one library: the entries of [first, last) of the table, typed where a body
// exists, less the names configured missing.
std::vector<ModuleExport> library(int first, int last,
                                  const std::vector<ModuleExport>& extra = {}) {
  // Built once, since the recorders' addresses never change; the typed list below is made anew on
  // each call.
  static const std::vector<FARPROC> recorders =
      untypedEntries(std::make_index_sequence<kNumEntries>());
  std::vector<ModuleExport> out;
  const std::vector<ModuleExport> typed = typedEntries();
  for (int i = first; i < last; ++i) {
    ModuleExport e{kEntryNames[i], recorders[static_cast<std::size_t>(i)]};
    // A typed body replaces the recorder of the same name, so position in the typed list does not
    // matter.
    for (const ModuleExport& t : typed)
      if (t.name == e.name) e.proc = t.proc;
    if (!missing(e.name)) out.push_back(e);
  }
  for (const ModuleExport& e : extra)
    if (!missing(e.name)) out.push_back(e);
  return out;
}

std::vector<ModuleExport> operator+(std::vector<ModuleExport> a,
                                    const std::vector<ModuleExport>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The names uninstall takes away, whichever pairs were configured. A library added to install must
// be added here too, or it would stay registered.
constexpr const char* kLibraries[] = {"opengl32.dll", "glu32.dll",  "cosmogl.dll",
                                      "cosmoglu.dll", "mesagl.dll", "mesaglu.dll"};

}  // namespace

// Four depths with two targets give eight formats. Their order fixes the numbers callers see: 16
// bits for a window is 3, 16 bits for a bitmap is 4.
std::vector<PIXELFORMATDESCRIPTOR> generic_formats() {
  std::vector<PIXELFORMATDESCRIPTOR> out;
  for (BYTE bits : {8, 16, 24, 32}) {
    for (DWORD target : {PFD_DRAW_TO_WINDOW, PFD_DRAW_TO_BITMAP}) {
      PIXELFORMATDESCRIPTOR p{};
      p.nSize = sizeof p;
      p.nVersion = 1;
      p.dwFlags = PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | target |
                  (target == PFD_DRAW_TO_WINDOW ? PFD_DOUBLEBUFFER : 0) |
                  (bits == 8 ? PFD_NEED_PALETTE : 0);
      p.iPixelType = PFD_TYPE_RGBA;
      p.cColorBits = bits;
      if (bits == 8) {
        // Three bits of red lowest, then three of green and two of blue, filling the byte: 3 + 3 +
        // 2 = 8.
        p.cRedBits = 3, p.cRedShift = 0, p.cGreenBits = 3, p.cGreenShift = 3, p.cBlueBits = 2,
        p.cBlueShift = 6;
      } else {
        // At 16 bits the layout is 5-5-5 with shifts 10, 5 and 0; at 24 and 32 bits it is 8-8-8
        // with shifts 16, 8 and 0.
        const BYTE c = bits == 16 ? 5 : 8;
        p.cRedBits = c, p.cGreenBits = c, p.cBlueBits = c;
        p.cRedShift = static_cast<BYTE>(2 * c), p.cGreenShift = c, p.cBlueShift = 0;
      }
      p.cAccumBits = 16;
      p.cDepthBits = 16;
      p.cStencilBits = 8;
      out.push_back(p);
    }
  }
  return out;
}

Config default_config() {
  Config c;
  c.formats = generic_formats();
  return c;
}

// Starts from an empty state, so installing twice leaves nothing of the first configuration's
// contexts or log.
void install(const Config& config) {
  uninstall();
  // Must come before the libraries are built: library() reads the missing names from this stored
  // copy.
  st().config = config;
  namespace w = vz::platform::win32;
  const std::vector<ModuleExport> mesaExtra = {
      module_export("DOVMesaInitDLL", &DOVMesaInitDLL),
      module_export("DOVMesaSetVisual", &DOVMesaSetVisual),
      module_export("DOVMesaCreateContext", &DOVMesaCreateContext),
      module_export("DOVMesaDestroyContext", &DOVMesaDestroyContext),
      module_export("DOVMesaMakeCurrent", &DOVMesaMakeCurrent),
      module_export("DOVMesaSwapBuffers", &DOVMesaSwapBuffers),
      module_export("DOVMesaResizeBuffers", &DOVMesaResizeBuffers)};
  if (config.system) {
    w::register_module("opengl32.dll",
                       library(kFirstGL, kFirstGLU) + library(kFirstWgl, kFirstGdi));
    w::register_module("glu32.dll", library(kFirstGLU, kFirstWgl));
  }
  if (config.vendor) {
    w::register_module("cosmogl.dll", library(kFirstGL, kFirstGLU) + library(kFirstWgl, kFirstGdi));
    w::register_module("cosmoglu.dll", library(kFirstGLU, kFirstWgl));
  }
  if (config.mesa) {
    std::vector<ModuleExport> mesa = library(kFirstGL, kFirstGLU) + library(kFirstWgl, kFirstGdi) +
                                     library(kFirstMesa, kNumEntries);
    // Swaps recorders for the typed bodies by name. A name dropped as missing finds no match here
    // and stays absent.
    for (const ModuleExport& e : mesaExtra)
      for (ModuleExport& m : mesa)
        if (m.name == e.name) m.proc = e.proc;
    // Added after the filtering in library(), so listing this name as missing does not remove it.
    mesa.push_back(mesaExtra[0]);
    w::register_module("mesagl.dll", mesa);
    w::register_module("mesaglu.dll", library(kFirstGLU, kFirstWgl));
  }
  // Happens whichever pairs are configured, as these calls belong to GDI and not to an
  // implementation.
  w::add_module_exports("gdi32.dll", library(kFirstGdi, kFirstMesa));
}

void uninstall() {
  for (const char* name : kLibraries) vz::platform::win32::unregister_module(name);
  State& s = st();
  // Frees the contexts and empties the log and callbacks; handles given out earlier are no longer
  // alive.
  s = State{};
  // The pixel-format calls stay in "gdi32.dll" and find no formats.
}

// A reference to the live log: later calls show up in it, and clear_calls or uninstall empties it.
const std::vector<std::string>& calls() { return st().calls; }
void clear_calls() { st().calls.clear(); }

// Matches the bare name or the name followed by a parenthesis, so "glClear" counts
// "glClear(0x4000)" but not "glClearColor".
int calls_of(const std::string& name) {
  int n = 0;
  for (const std::string& c : st().calls) n += c == name || c.rfind(name + "(", 0) == 0;
  return n;
}

int live_contexts() { return static_cast<int>(st().contexts.size()); }
const std::vector<void*>& mesa_callbacks() { return st().callbacks; }

}  // namespace vz::platform::opengl
