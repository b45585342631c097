// The OpenGL binding on the OpenGL stand-in: the implementation chosen by system family and
// hardware, the function table, loading failures, the hardware test, visuals and pixel formats,
// the 8-bit RGB palette, window positions, a display context drawing through its offscreen
// context, the count of live contexts, and DirectDraw with OpenGL.
#include <fenv.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dov/dovwin/opengl.h"
#include "dov/drivers/win/ddraw.h"
#include "platform/opengl/control.h"
#include "tests/dov/fullscreen_fixture.h"

namespace {

using namespace fstest;
namespace ogl = vz::platform::opengl;
namespace w32 = vz::platform::win32;

enum Family { k31, k95, kNT };

// 95 and NT both report version 4.0, so the last argument alone tells them apart.
void family(Family f) {
  if (f == k31) w32::set_system_version(3, 10, false);
  if (f == k95) w32::set_system_version(4, 0, false);
  if (f == kNT) w32::set_system_version(4, 0, true);
}

// A format of a full driver (neither generic flag): hardware.
PIXELFORMATDESCRIPTOR driverFormat() {
  PIXELFORMATDESCRIPTOR p = ogl::generic_formats()[2];
  p.dwFlags &= ~PFD_GENERIC_FORMAT;
  return p;
}

// Starts each test with the binding's state reset and a default configuration to edit. Nothing is
// installed here: a test sets the system family, changes its configuration and calls ogl::install
// itself before the binding loads anything.
class OpenGL : public FullScreen {
 protected:
  void SetUp() override {
    FullScreen::SetUp();
    DOV_glResetState_();
    config = ogl::default_config();
  }
  void TearDown() override {
    DOV_glResetState_();
    ogl::uninstall();
    FullScreen::TearDown();
  }

  // The text of the fatal box `f` ends with, or "" when it returns.
  template <class F>
  static std::string fatalOf(F f) {
    // A fatal error arrives here as an exception, so nothing after it in `f` runs. "?" marks a
    // fatal error that showed no box, which keeps it apart from the empty text of a normal return.
    try {
      f();
    } catch (const dovtest::FatalError&) {
      const auto& boxes = vz::platform::win32::headless::message_boxes();
      return boxes.empty() ? "?" : boxes.back().text;
    }
    return "";
  }

  ogl::Config config;
};

TEST_F(OpenGL, TheImplementationFollowsTheSystemAndItsHardware) {
  struct Case {
    const char* what;
    Family fam;
    int type;
    bool hardware;
    bool vendor;  // the second vendor's pair installed
    // Also the index into `libraries` below: 2 means that cosmogl.dll is the one loaded.
    int loaded;   // -1: "Unable to load OpenGL!"
  } cases[] = {
      {"automatic on 95 without hardware", k95, 0, false, true, 2},
      {"automatic on 95 without hardware, vendor missing", k95, 0, false, false, -1},
      {"automatic on 95 with hardware", k95, 0, true, true, 1},
      {"automatic on NT", kNT, 0, false, true, 1},
      {"automatic on 3.1", k31, 0, false, true, 3},
      {"system on 3.1", k31, 1, false, true, 3},
      {"system on 95", k95, 1, false, true, 1},
      {"vendor on NT", kNT, 2, false, true, 1},
      {"vendor on 95 with hardware", k95, 2, true, true, 1},
      {"vendor on 95 without hardware", k95, 2, false, true, 2},
      {"software on NT", kNT, 3, false, true, 3},
  };
  const char* const libraries[4] = {"", "opengl32.dll", "cosmogl.dll", "mesagl.dll"};
  for (const Case& c : cases) {
    // The result of the hardware test is remembered, so without this reset the first case would
    // decide for all the others.
    DOV_glResetState_();
    family(c.fam);
    ogl::Config cfg = config;
    cfg.vendor = c.vendor;
    if (c.hardware) cfg.formats.push_back(driverFormat());
    ogl::install(cfg);
    DOV_glSetOpenGLType(c.type);
    const std::string fatal = fatalOf([] { DOV_glLoadOpenGL(); });
    if (c.loaded < 0) {
      EXPECT_EQ(fatal, "Unable to load OpenGL!") << c.what;
      // A failed load must leave nothing behind, neither the library that was wanted nor the one
      // opened to test for hardware.
      for (const char* lib : libraries)
        if (*lib) {
          EXPECT_EQ(w32::module_loads(lib), 0) << c.what << " " << lib;
        }
      continue;
    }
    EXPECT_EQ(fatal, "") << c.what;
    EXPECT_EQ(DOV_glLoadedType_(), c.loaded) << c.what;
    // Exactly one load: the hardware test may open the system library too, and has to give that
    // reference back before the real load.
    EXPECT_EQ(w32::module_loads(libraries[c.loaded]), 1) << c.what;
    DOV_glUnloadOpenGL();
    EXPECT_EQ(w32::module_loads(libraries[c.loaded]), 0) << c.what;
  }
}

TEST_F(OpenGL, TypesOutsideTheFourChangeNothing) {
  // Starts from a type other than automatic, so that a bad value falling back to 0 would be
  // noticed as well as one being stored.
  DOV_glSetOpenGLType(2);
  for (int bad : {-1, 4, 100}) {
    DOV_glSetOpenGLType(bad);
    EXPECT_EQ(__DOV_whichOpenGL, 2) << bad;
  }
}

TEST_F(OpenGL, HardwareIsAFormatWhoseTwoGenericFlagsAgree) {
  struct Case {
    const char* what;
    // Both flags clear means a full driver, both set an accelerated generic one; either flag alone
    // does not count as hardware.
    std::vector<DWORD> flags;  // extra formats' flags
    int hw;
  } cases[] = {
      {"generic only", {PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT}, 0},
      {"accelerated flag alone", {PFD_SUPPORT_OPENGL | PFD_GENERIC_ACCELERATED}, 0},
      {"full driver", {PFD_SUPPORT_OPENGL}, 1},
      {"accelerated generic",
       {PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED},
       1},
      {"no formats", {}, 0},
  };
  for (const Case& c : cases) {
    DOV_glResetState_();
    ogl::Config cfg = config;
    cfg.formats.clear();
    for (DWORD f : c.flags) {
      // Apart from the flags the descriptor is all zero, so the answer can only depend on them.
      PIXELFORMATDESCRIPTOR p{};
      p.dwFlags = f;
      cfg.formats.push_back(p);
    }
    ogl::install(cfg);
    EXPECT_EQ(DOV_glHaveHWOpenGL(), c.hw) << c.what;
    // Asking must not leave the library loaded, whatever the answer was.
    EXPECT_EQ(w32::module_loads("opengl32.dll"), 0) << c.what;
  }
  // Tested once: a changed system is not seen again.
  ogl::Config cfg = config;
  // The last case had no formats and its answer of 0 is remembered, so the driver format added
  // here stays unseen.
  cfg.formats.push_back(driverFormat());
  ogl::install(cfg);
  EXPECT_EQ(DOV_glHaveHWOpenGL(), 0);
  DOV_glResetState_();
  ogl::uninstall();
  // After the reset the question is really asked again; with no system library to open, the answer
  // is 0 and not a fatal error.
  EXPECT_EQ(DOV_glHaveHWOpenGL(), 0) << "no system OpenGL";
}

TEST_F(OpenGL, TheTableHoldsEveryEntryInItsGroupOrder) {
  EXPECT_EQ(ogl::kNumEntries, 439);
  // 4 bytes for the size field and 4 for each entry give 4 + 4 * 439 = 1760, whatever the size of
  // a native pointer.
  EXPECT_EQ(DOV_GLFUNCS_SIZE, 4u + 4u * ogl::kNumEntries)
      << "the identity value counts 4-byte entries";
  EXPECT_STREQ(ogl::kEntryNames[0], "glAccum");
  EXPECT_STREQ(ogl::kEntryNames[1], "glAlphaFunc");
  EXPECT_STREQ(ogl::kEntryNames[2], "glAreTexturesResident");
  for (int i = 0; i < ogl::kNumEntries; ++i) {
    const std::string n = ogl::kEntryNames[i];
    // The expected prefix follows from the index alone, so an entry that slipped into a
    // neighbouring group is caught. The GDI names share no prefix; the empty string accepts them.
    const char* group = i < ogl::kFirstGLU    ? "gl"
                        : i < ogl::kFirstWgl  ? "glu"
                        : i < ogl::kFirstGdi  ? "wgl"
                        : i < ogl::kFirstMesa ? ""
                        : i < ogl::kWindowPos ? "DOVMesa"
                                              : "glWindowPos4fMESA";
    EXPECT_EQ(n.rfind(group, 0), 0u) << i << " " << n;
    // Names of the GLU group also begin with "gl", so the first group needs this second check to
    // keep them out.
    if (i < ogl::kFirstGLU) {
      EXPECT_NE(n.rfind("glu", 0), 0u) << n;
    }
    for (int j = 0; j < i; ++j) EXPECT_NE(n, ogl::kEntryNames[j]) << "twice";
  }
  EXPECT_STREQ(ogl::kEntryNames[ogl::kFirstWgl], "wglCreateContext");
  EXPECT_STREQ(ogl::kEntryNames[ogl::kFirstGdi], "SwapBuffers");
  EXPECT_STREQ(ogl::kEntryNames[ogl::kFirstGdi + 4], "SetPixelFormat");

  family(kNT);
  ogl::install(config);
  DOV_glFuncs_t copy{};
  // The size has to be set before the call, as a wrong one is fatal. The copy is handed over
  // before loading and must be filled by the load.
  copy.size = DOV_GLFUNCS_SIZE;
  DOV_setOpenGLFuncs(&copy);
#if defined(__GLIBC__)
  // Unmasks one exception so that the check after the load has something to detect. The call is a
  // glibc extension, hence the condition.
  feenableexcept(FE_DIVBYZERO);
#endif
  DOV_glLoadOpenGL();
#if defined(__GLIBC__)
  EXPECT_EQ(fegetexcept(), 0) << "every floating-point exception masked";
#endif
  for (int i = 0; i < ogl::kNumEntries; ++i) {
    // Leaves out the private entries except the last one before the window position, which is
    // checked for null here and called further down.
    if (i >= ogl::kFirstMesa && i < ogl::kWindowPos - 1)
      continue;  // the private interface: type 3 only
    EXPECT_NE(__DOV_glFuncs.entry[i], nullptr) << ogl::kEntryNames[i];
    EXPECT_EQ(copy.entry[i], __DOV_glFuncs.entry[i]) << ogl::kEntryNames[i];
  }
  // The system's library has no such function, so the slot holds the library's own emulation.
  EXPECT_EQ(copy.entry[ogl::kWindowPos], reinterpret_cast<win32::FARPROC>(&gl_WindowPos4fMESA));
  // The slot just before the window position belongs to the private interface. With the system's
  // implementation it holds a stub that ends with this message, so a stray call does not jump
  // through a null pointer.
  EXPECT_EQ(fatalOf([] {
              reinterpret_cast<void (*)(void*)>(__DOV_glFuncs.entry[ogl::kWindowPos - 1])(nullptr);
            }),
            "Unimplemented function called!\nThe OpenGL implementation you selected does not "
            "implement this function.");
}

TEST_F(OpenGL, LoadingFailuresStopWithTheirMessages) {
  struct Case {
    const char* what;
    int type;
    std::vector<std::string> missing;
    std::string mesaVersion;
    std::string message;
  } cases[] = {
      {"a missing OpenGL name", 1, {"glClear"}, "3.1", "GetProcAddress(\"glClear\") failed!"},
      {"a missing GLU name",
       1,
       {"gluPerspective"},
       "3.1",
       "GetProcAddress(\"gluPerspective\") failed!"},
      {"a missing private entry",
       3,
       {"DOVMesaSwapBuffers"},
       "3.1",
       "GetProcAddress(\"DOVMesaSwapBuffers\") failed!"},
      {"another software version", 3, {}, "3.0", "Version mis-match in MESAGL.DLL!"},
  };
  family(kNT);
  for (const Case& c : cases) {
    // The case before ended in the middle of a load, so the state is reset before the next
    // configuration is installed.
    DOV_glResetState_();
    ogl::Config cfg = config;
    cfg.missing = c.missing;
    cfg.mesaVersion = c.mesaVersion;
    ogl::install(cfg);
    DOV_glSetOpenGLType(c.type);
    EXPECT_EQ(fatalOf([] { DOV_glLoadOpenGL(); }), c.message) << c.what;
  }
  DOV_glFuncs_t other{};
  // With 8-byte pointers counted the size is 4 + 8 * 439 = 3516 and not the 1760 the library asks
  // for, so it is refused.
  other.size = 4 + 8 * ogl::kNumEntries;  // native pointers counted
  EXPECT_EQ(fatalOf([&] { DOV_setOpenGLFuncs(&other); }),
            "Incorrect structure size passed to DOV_setOpenGLFunc");
}

TEST_F(OpenGL, TheSoftwareImplementationGetsTheLibrarysCallbacks) {
  family(kNT);
  ogl::install(config);
  DOV_glSetOpenGLType(3);
  DOV_glLoadOpenGL();
  // The callbacks are known by position, so their order matters as much as their number. The
  // first, the tenth and the last are checked.
  ASSERT_EQ(ogl::mesa_callbacks().size(), 14u);
  EXPECT_EQ(ogl::mesa_callbacks()[0], reinterpret_cast<void*>(&DOV_makeCurrentDC));
  EXPECT_EQ(ogl::mesa_callbacks()[9], reinterpret_cast<void*>(&DOV_bitBltCoord));
  EXPECT_EQ(ogl::mesa_callbacks()[13], reinterpret_cast<void*>(&DOV_realizePalette));
  EXPECT_EQ(ogl::calls_of("DOVMesaInitDLL"), 1);
  // Types 1 and 3 differ here: the software implementation brings its own window position
  // function, and the emulation must not replace it.
  EXPECT_NE(__DOV_glFuncs.entry[ogl::kWindowPos],
            reinterpret_cast<win32::FARPROC>(&gl_WindowPos4fMESA))
      << "the implementation's own window position";
}

TEST_F(OpenGL, VisualsGoToPixelFormatsAndBack) {
  struct Case {
    const char* what;
    // In the order of the initialisers: rgb, alpha, double buffer, then the bits of depth, stencil
    // and accumulation.
    DOV_visual_t v;
  } cases[] = {
      {"plain rgb", {1, 0, 0, 0, 0, 0}},     {"alpha", {1, 1, 0, 0, 0, 0}},
      {"double buffer", {1, 0, 1, 0, 0, 0}}, {"depth", {1, 0, 0, 16, 0, 0}},
      {"stencil", {1, 0, 0, 0, 8, 0}},       {"accumulation", {1, 0, 0, 0, 0, 16}},
      {"colour index", {0, 0, 0, 0, 0, 0}},
  };
  for (int bits : {8, 15, 32}) {
    for (const Case& c : cases) {
      // The conversion needs no live context: device type and depth are enough, and everything
      // else stays zero.
      DOVDC dc{};
      dc.deviceType = DOV_WINDOWED_DC;
      dc.mi.bitsPerPixel = bits;
      PIXELFORMATDESCRIPTOR pfd;
      VisualToPF(&dc, &c.v, &pfd);
      EXPECT_EQ(pfd.nSize, 40);
      EXPECT_EQ(pfd.nVersion, 1);
      // 15-bit modes are asked for as 16 colour bits; the other depths go through unchanged.
      EXPECT_EQ(pfd.cColorBits, bits == 15 ? 16 : bits) << c.what;
      EXPECT_EQ(pfd.dwFlags & (PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW),
                PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW);
      EXPECT_EQ((pfd.dwFlags & PFD_NEED_PALETTE) != 0, bits == 8) << c.what;
      DOV_visual_t back;
      PFToVisual(&pfd, &back);
      // The way back gives the same visual except for colour index above 8 bits: {0, 0, 0, 0, 0,
      // 0} at 15 bits returns with rgb set to 1.
      DOV_visual_t want = c.v;
      if (bits > 8) want.rgb = 1;  // colour index only at 8 bits
      EXPECT_EQ(std::memcmp(&back, &want, sizeof want), 0) << c.what << " at " << bits;
    }
  }
  DOVDC mem{};
  mem.deviceType = DOV_MEMORY_DC;
  mem.mi.bitsPerPixel = 16;
  const DOV_visual_t dbl{1, 0, 1, 0, 0, 0};
  PIXELFORMATDESCRIPTOR pfd;
  // Double buffering is asked for and must be dropped. The format has to draw to a bitmap through
  // the generic implementation and not to a window.
  VisualToPF(&mem, &dbl, &pfd);
  EXPECT_EQ(pfd.dwFlags & PFD_DOUBLEBUFFER, 0u) << "a memory context is never double buffered";
  EXPECT_EQ(pfd.dwFlags & (PFD_DRAW_TO_BITMAP | PFD_GENERIC_FORMAT | PFD_DRAW_TO_WINDOW),
            PFD_DRAW_TO_BITMAP | PFD_GENERIC_FORMAT);
}

TEST_F(OpenGL, TheRgbPaletteOfAThreeThreeTwoFormat) {
  PIXELFORMATDESCRIPTOR pfd =
      ogl::generic_formats()[0];  // 8 bits: red 3 at 0, green 3 at 3, blue 2 at 6
  ASSERT_EQ(pfd.cColorBits, 8);
  palette_t full[256], window[256];
  // `true` gives the plain 3-3-2 palette; `false` gives the one for a window, where twelve entries
  // carry static system colours instead.
  CreateRGBPalette(&pfd, full, true);
  CreateRGBPalette(&pfd, window, false);
  // Pairs up with staticRGB by position: entry 3 becomes 128,0,0, entry 24 becomes 0,128,0, and so
  // on to entry 91.
  const int overrides[12] = {3, 24, 27, 64, 67, 88, 173, 181, 236, 247, 164, 91};
  const uint8_t staticRGB[12][3] = {{128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},
                                    {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
                                    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}};
  auto rgb = [](const palette_t& p) { return std::vector<int>{p.red, p.green, p.blue}; };
  EXPECT_EQ(rgb(full[0]), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(full[255]), (std::vector<int>{255, 255, 255}));
  // Index 5 has red 5 of 7: 5 * 255 / 7 = 182.1, so 182. Green 2 of 7 is 72.9 and comes out as 73,
  // which shows rounding and not cutting off; blue 1 of 3 is 85.
  EXPECT_EQ(rgb(full[5]), (std::vector<int>{182, 0, 0}));
  EXPECT_EQ(rgb(full[2 << 3]), (std::vector<int>{0, 73, 0}));
  EXPECT_EQ(rgb(full[1 << 6]), (std::vector<int>{0, 0, 85}));
  int same = 0;
  for (int i = 0; i < 256; ++i) same += rgb(full[i]) == rgb(window[i]);
  // Exactly 244 entries agree. Together with the loop below, where each of the twelve has to
  // differ, this pins down which entries change.
  EXPECT_EQ(same, 256 - 12);
  for (int j = 0; j < 12; ++j) {
    EXPECT_EQ(rgb(window[overrides[j]]),
              (std::vector<int>{staticRGB[j][0], staticRGB[j][1], staticRGB[j][2]}))
        << j;
    EXPECT_NE(rgb(full[overrides[j]]), rgb(window[overrides[j]])) << j;
  }
}

struct Pos {
  float x, y, z, w;
};
// Holds the recorded calls outside the test, because recordPos goes into the function table as a
// plain function pointer and can carry no state of its own.
std::vector<Pos>& positions() {
  static std::vector<Pos> p;
  return p;
}
void recordPos(float x, float y, float z, float w) { positions().push_back({x, y, z, w}); }

TEST_F(OpenGL, EveryWindowPositionFormReachesTheFourFloatEntry) {
  positions().clear();
  // Takes over the one slot that all the forms are expected to end in; no OpenGL library has to be
  // loaded for this.
  __DOV_glFuncs.entry[ogl::kWindowPos] = reinterpret_cast<win32::FARPROC>(&recordPos);
  const gl::GLint i4[4] = {1, 2, 3, 4};
  const gl::GLshort s4[4] = {1, 2, 3, 4};
  const gl::GLfloat f4[4] = {1, 2, 3, 4};
  const gl::GLdouble d4[4] = {1, 2, 3, 4};
  // The order of the calls matters to the loop below: eight forms with two coordinates, then eight
  // with three, then eight with four, each group with four scalar and four vector forms.
  glWindowPos2iMESA(1, 2), glWindowPos2sMESA(1, 2), glWindowPos2fMESA(1, 2),
      glWindowPos2dMESA(1, 2);
  glWindowPos2ivMESA(i4), glWindowPos2svMESA(s4), glWindowPos2fvMESA(f4), glWindowPos2dvMESA(d4);
  glWindowPos3iMESA(1, 2, 3), glWindowPos3sMESA(1, 2, 3), glWindowPos3fMESA(1, 2, 3),
      glWindowPos3dMESA(1, 2, 3);
  glWindowPos3ivMESA(i4), glWindowPos3svMESA(s4), glWindowPos3fvMESA(f4), glWindowPos3dvMESA(d4);
  glWindowPos4iMESA(1, 2, 3, 4), glWindowPos4sMESA(1, 2, 3, 4), glWindowPos4fMESA(1, 2, 3, 4),
      glWindowPos4dMESA(1, 2, 3, 4);
  glWindowPos4ivMESA(i4), glWindowPos4svMESA(s4), glWindowPos4fvMESA(f4), glWindowPos4dvMESA(d4);
  ASSERT_EQ(positions().size(), 24u);
  for (size_t k = 0; k < 24; ++k) {
    const Pos& p = positions()[k];
    // k / 8 gives the group: calls 0 to 7 have two coordinates, 8 to 15 three, 16 to 23 four.
    // Coordinates left out must arrive as z = 0 and w = 1.
    const int coords = 2 + static_cast<int>(k / 8);
    EXPECT_EQ(p.x, 1.0f) << k;
    EXPECT_EQ(p.y, 2.0f) << k;
    EXPECT_EQ(p.z, coords >= 3 ? 3.0f : 0.0f) << k;
    EXPECT_EQ(p.w, coords == 4 ? 4.0f : 1.0f) << k;
  }
}

TEST_F(OpenGL, TheWindowPositionEmulationPlacesTheRasterPosition) {
  family(kNT);
  ogl::install(config);
  DOV_glLoadOpenGL();
  // Loading makes calls of its own; they are dropped so that the list holds the emulation alone.
  ogl::clear_calls();
  glWindowPos3fMESA(5.25f, 7.5f, 0.5f);
  // The whole part goes into a 2x2 viewport around 5,7, so its corner is 4,6, and the fraction
  // into the raster position: 4 + (0.25 + 1) = 5.25 and 6 + (0.5 + 1) = 7.5. The depth range of
  // 0.5 to 0.5 fixes the depth. Matrices, matrix mode and viewport are saved and put back, so only
  // the raster position changes.
  const std::vector<std::string> want = {"glPushAttrib(0x1800)", "glMatrixMode(0x1701)",
                                         "glPushMatrix",         "glLoadIdentity",
                                         "glMatrixMode(0x1700)", "glPushMatrix",
                                         "glLoadIdentity",       "glDepthRange(0.5,0.5)",
                                         "glViewport(4,6,2,2)",  "glRasterPos4f(0.25,0.5,0,1)",
                                         "glPopMatrix",          "glMatrixMode(0x1701)",
                                         "glPopMatrix",          "glPopAttrib"};
  EXPECT_EQ(ogl::calls(), want);
}

TEST_F(OpenGL, ADisplayContextDrawsThroughItsOffscreenContext) {
  family(kNT);
  ogl::install(config);
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(DOV_glCreateContext(dc, DOV_GL_DEPTH), 1);
  ASSERT_NE(dc->glDC, nullptr);
  // Rendering goes to a memory context with the size and depth of the mode, owned by the display
  // context and kept in its glDC field.
  DOVDC* off = static_cast<DOVDC*>(dc->glDC);
  EXPECT_TRUE(DOV_isMemoryDC(off));
  EXPECT_EQ(off->mi.xRes, 319);
  EXPECT_EQ(off->mi.bitsPerPixel, 16);
  DOV_visual_t v;
  DOV_glGetVisual(dc, &v);
  EXPECT_EQ(v.depthBits, 16);
  DOV_glMakeCurrent(dc);
  // Making the OpenGL context current also makes the offscreen context the library's current one,
  // so ordinary drawing calls go to the same picture.
  EXPECT_TRUE(DOV_isCurrentDC(off));
  using Color_t = void (*)(gl::GLfloat, gl::GLfloat, gl::GLfloat, gl::GLfloat);
  // The clear colour is set through the library's own export and the clear is made through the
  // table below, so a red pixel shows that both reach the same implementation.
  reinterpret_cast<Color_t>(
      win32::GetProcAddress(win32::LoadLibrary("opengl32.dll"), "glClearColor"))(1, 0, 0, 1);
  win32::FreeLibrary(win32::LoadLibrary("opengl32.dll"));
  // The slot is looked up by name, so the test does not depend on where glClear stands in the
  // table.
  int idx = -1;
  for (int i = 0; i < ogl::kNumEntries; ++i)
    if (std::string(ogl::kEntryNames[i]) == "glClear") idx = i;
  reinterpret_cast<void (*)(gl::GLbitfield)>(__DOV_glFuncs.entry[idx])(gl::GL_COLOR_BUFFER_BIT);
  uint16_t px;
  // The pixel at 20,10: ten lines down and twenty pixels of 2 bytes across. Red at full strength
  // is 0xF800 in 5-6-5.
  std::memcpy(&px, static_cast<uint8_t*>(off->surface) + 10 * off->mi.bytesPerLine + 2 * 20, 2);
  EXPECT_EQ(px, 0xF800);
  // pixel() reads through the current context, so the display has to be made current again before
  // its page can be checked.
  DOV_makeCurrentDC(dc);
  EXPECT_EQ(pixel(20, 10), 0u) << "the display's own page is untouched";
  DOV_glDeleteContext(dc);
  EXPECT_EQ(dc->glDC, nullptr);
  EXPECT_EQ(ogl::live_contexts(), 0);
}

TEST_F(OpenGL, AnEightBitDisplayGetsTheRgbPaletteOnBothContexts) {
  family(kNT);
  ogl::install(config);
  DOVDC* dc = display(12, 1);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(DOV_glCreateContext(dc, 0), 1);
  DOVDC* off = static_cast<DOVDC*>(dc->glDC);
  ASSERT_NE(off, nullptr);
  // Both contexts need the same palette, since the indices rendered offscreen are meant to be
  // shown on the display.
  for (DOVDC* c : {dc, off}) {
    uint8_t r, g, b;
    DOV_getPaletteEntry(c, 5, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({182, 0, 0}));
    // Entry 3 is one of the twelve that a window gives up to static colours. In full screen it
    // keeps its 3-3-2 value: 3 * 255 / 7 = 109.3, so 109 and not 128.
    DOV_getPaletteEntry(c, 3, &r, &g, &b);  // full screen: no static colours put back
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({109, 0, 0}));
  }
  DOV_glDeleteContext(dc);
}

TEST_F(OpenGL, ResizingMakesANewOffscreenContextThatStaysCurrent) {
  family(kNT);
  ogl::install(config);
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  ASSERT_EQ(DOV_glCreateContext(dc, 0), 1);
  DOV_glMakeCurrent(dc);
  DOVDC* before = static_cast<DOVDC*>(dc->glDC);
  ASSERT_TRUE(DOV_isCurrentDC(before));
  // Counting the format calls shows that a new context was made; comparing pointers would not,
  // because the new one may get the old address.
  const int setBefore = ogl::calls_of("SetPixelFormat");
  DOV_glResizeBuffers(dc);
  ASSERT_NE(dc->glDC, nullptr);
  EXPECT_TRUE(DOV_isCurrentDC(static_cast<DOVDC*>(dc->glDC)));
  EXPECT_EQ(ogl::calls_of("SetPixelFormat"), setBefore + 1) << "the format set on the new context";
  DOV_glDeleteContext(dc);
  // With no context left the implementation is unloaded, which is what lets the next line choose
  // another type.
  EXPECT_EQ(DOV_glRefCount_(), 0);

  DOV_glSetOpenGLType(3);
  ASSERT_EQ(DOV_glCreateContext(dc, 0), 1);
  DOV_glResizeBuffers(dc);
  // The software implementation resizes its own buffers, so one call to it is expected in place of
  // a new pixel format.
  EXPECT_EQ(ogl::calls_of("DOVMesaResizeBuffers"), 1);
  DOV_glDeleteContext(dc);
  EXPECT_EQ(ogl::calls_of("DOVMesaDestroyContext"), 1);
  // -1 means that no implementation is loaded.
  EXPECT_EQ(DOV_glLoadedType_(), -1);
}

// A windowed context draws through its window: resizing takes the window's new client size,
// with the system's implementation (which selects the context again) and the software one.
TEST_F(OpenGL, ResizingAWindowedContextTakesTheWindowsNewSize) {
  family(kNT);
  ogl::install(config);
  ASSERT_TRUE(DOV_initWindowed("."));
  const struct {
    int type;
    const char* call;
  } cases[] = {{1, "wglMakeCurrent"}, {3, "DOVMesaResizeBuffers"}};
  // The window's frame takes 6 pixels across and 25 down: 406 by 325 leaves a client area of 400
  // by 300, so the last coordinates are 399 and 299.
  int width = 406;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    DOV_glSetOpenGLType(c.type);
    // Puts the window back to a 320x240 client area, because the round before left it larger.
    ASSERT_TRUE(SetWindowPos(main, nullptr, 0, 0, 326, 265, SWP_NOMOVE | SWP_NOZORDER));
    DOVDC* dc = DOV_createWindowedDC(main);
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(dc->mi.xRes, 319);
    ASSERT_EQ(DOV_glCreateContext(dc, 0), 1);
    DOV_glMakeCurrent(dc);
    ASSERT_TRUE(SetWindowPos(main, nullptr, 0, 0, width, 325, SWP_NOMOVE | SWP_NOZORDER));
    const int calls = ogl::calls_of(c.call);
    DOV_glResizeBuffers(dc);
    EXPECT_EQ(dc->mi.xRes, width - 7);
    EXPECT_EQ(dc->mi.yRes, 299);
    rect_t view;
    DOV_getViewportDC(dc, &view);
    // The right and bottom edges of the viewport lie one past the last pixel, hence width - 6 here
    // against width - 7 for xRes.
    EXPECT_EQ(std::vector<int>({view.left, view.top, view.right, view.bottom}),
              std::vector<int>({0, 0, width - 6, 300}));
    EXPECT_EQ(ogl::calls_of(c.call), calls + 1);
    EXPECT_EQ(dc->glDC, nullptr) << "no offscreen context for a window";
    DOV_glDeleteContext(dc);
    DOV_destroyDC(dc);
    // Another width for the second round, so a size remembered from the first would not pass.
    width += 100;
  }
}

TEST_F(OpenGL, TheCountFollowsContextsAndADeleteWithoutOneChangesNothing) {
  family(kNT);
  ogl::install(config);
  DOVDC* dc = display(42, 1);
  ASSERT_NE(dc, nullptr);
  struct Step {
    const char* what;
    bool create;
    // The count must stop at 0: a delete without a context that took it to -1 would make the next
    // create go wrong, which the last step checks.
    int count;
    int loads;  // of opengl32.dll
  } steps[] = {
      {"delete, never had one", false, 0, 0}, {"create", true, 1, 1},       {"delete", false, 0, 0},
      {"delete again", false, 0, 0},          {"create again", true, 1, 1},
  };
  for (const Step& s : steps) {
    if (s.create)
      EXPECT_EQ(DOV_glCreateContext(dc, 0), 1) << s.what;
    else
      DOV_glDeleteContext(dc);
    EXPECT_EQ(DOV_glRefCount_(), s.count) << s.what;
    EXPECT_EQ(w32::module_loads("opengl32.dll"), s.loads) << s.what;
  }
  // A failed visual leaves nothing loaded.
  DOV_glDeleteContext(dc);
  // With no formats to choose from the create fails after the library was opened; it has to undo
  // the load and leave no offscreen context behind.
  ogl::Config none = config;
  none.formats.clear();
  ogl::install(none);
  EXPECT_EQ(DOV_glCreateContext(dc, 0), 0);
  EXPECT_EQ(DOV_glRefCount_(), 0);
  EXPECT_EQ(w32::module_loads("opengl32.dll"), 0);
  EXPECT_EQ(dc->glDC, nullptr);
}

// The 95 family's full-screen support library, as far as start-up needs it: every call succeeds
// (the entries start-up calls typed as it calls them; the others are never called).
int supportCall() { return 1; }
void supportSuspendCallback(int (*)(int)) {}
unsigned supportBiosSelector() { return 1; }
// Reports success and leaves the four results unwritten, so a caller sees whatever it had put
// there.
int supportAllocRealSeg(unsigned, unsigned*, unsigned*, unsigned*, unsigned*) { return 1; }
void supportSaveDS() {}
// The exports follow the order of DOV_fsDirectNames, so the DOV_fs_ constants can index them.
// Entries that start-up calls with another signature get a stub of the right type in place of the
// common one.
void installSupportLibrary() {
  std::vector<w32::ModuleExport> exports;
  for (const char* name : DOV_fsDirectNames)
    exports.push_back({name, reinterpret_cast<win32::FARPROC>(&supportCall)});
  exports[DOV_fs_FD_setSuspendAppCallback].proc =
      reinterpret_cast<win32::FARPROC>(&supportSuspendCallback);
  exports[DOV_fs_PM_getBIOSSelector].proc = reinterpret_cast<win32::FARPROC>(&supportBiosSelector);
  exports[DOV_fs_PM_allocRealSeg].proc = reinterpret_cast<win32::FARPROC>(&supportAllocRealSeg);
  exports[DOV_fs_PM_saveDS].proc = reinterpret_cast<win32::FARPROC>(&supportSaveDS);
  w32::register_module("FSDIR32.DLL", exports);
}

TEST_F(OpenGL, DirectDrawWithOpenGLNeedsTheSystemsImplementation) {
  installSupportLibrary();
  struct Case {
    const char* what;
    Family fam;
    int type;
    bool hardware;
    bool directDraw;
    // True only when DirectDraw is there and the choice comes out as the system's implementation.
    // Automatic on 95 without hardware would pick the vendor's, so it fails; an explicit vendor
    // type on NT fails too, although loading it there gives the system's library.
    bool detected;
  } cases[] = {
      {"95 with hardware", k95, 0, true, true, true},
      {"95 without hardware", k95, 0, false, true, false},
      {"NT without hardware", kNT, 0, false, true, true},
      {"system type on NT", kNT, 1, false, true, true},
      {"vendor type", kNT, 2, true, true, false},
      {"software type", kNT, 3, true, true, false},
      {"no DirectDraw", kNT, 0, true, false, false},
  };
  for (const Case& c : cases) {
    // A fresh library, so that DirectDraw is looked for again.
    try {
      // Shutting down may end in a fatal error in this half-built state; it is swallowed, and the
      // resets below clear what remains.
      DOV_exit();
    } catch (const dovtest::FatalError&) {}
    DOV_resetState();
    DOVWIN_resetState();
    freshLibrary();
    DOV_glResetState_();
    // The family, DirectDraw and OpenGL settings come after freshLibrary() and the resets, and
    // before detection, which reads all of them.
    family(c.fam);
    vz::platform::ddraw::Config d = vz::platform::ddraw::default_config();
    d.available = c.directDraw;
    vz::platform::ddraw::configure(d);
    ogl::Config cfg = config;
    if (c.hardware) cfg.formats.push_back(driverFormat());
    ogl::install(cfg);
    DOV_glSetOpenGLType(c.type);
    EXPECT_EQ(DDOPENGL_detect(), c.detected) << c.what;
  }
  // The DirectDraw settings and the registered module are not part of this fixture's state, so the
  // test takes them back itself.
  vz::platform::ddraw::reset();
  w32::unregister_module("FSDIR32.DLL");
}

}  // namespace
