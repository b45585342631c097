// The real program on SDL2 under an X server of the test's own: it starts, runs the intro and the
// game loop and closes cleanly; a fatal start-up error shows a real message box. Each test acts
// when the program shows the state it needs (a shown window, a line on standard error), never
// after a fixed wait: a loaded machine runs everything late. kLimit only ends a run that never
// gets there.
#include <dlfcn.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "process.h"

#ifdef VZ_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace {

namespace fs = std::filesystem;
using program_test::Launch;
using program_test::Outcome;

constexpr double kLimit = 300;
// A termination signal ends the program at once: well before the intro pictures (5 x 330 ticks,
// 26.4 s from when the window shows) would have let it quit, and with room for a loaded
// two-core machine.
constexpr double kAtOnce = 20;

class OnSdl2 : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef VZ_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb is not installed";
    dir = fs::temp_directory_path() /
          ("vz_sdl_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  // A copy of the generated data set (VZ_DATA) in the test's folder, for the test to spoil.
  fs::path copy_of_data() {
    const char* data = std::getenv("VZ_DATA");
    EXPECT_TRUE(data && *data);
    fs::copy(data ? data : ".", dir / "data", fs::copy_options::recursive);
    return dir / "data";
  }
  fs::path dir;
};

#ifdef VZ_HAVE_X11
// The program's windows come and go while the test looks at them: a window gone between the
// listing and a look at it is no error of the test's (Xlib's own handler would end the test).
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }
const auto kXErrorsIgnored = XSetErrorHandler(ignore_x_errors);

// A property of `w` as bytes (empty when it is not there).
std::string property(Display* d, Window w, const char* name, Atom type) {
  Atom got = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, type, &got, &format,
                         &count, &left, &data) == Success &&
      data) {
    // Xlib hands 32-bit items over as longs.
    const unsigned long size = format == 32 ? sizeof(long) : static_cast<unsigned long>(format / 8);
    out.assign(reinterpret_cast<const char*>(data), count * size);
    XFree(data);
  }
  return out;
}

// The top-level window that is a dialog titled `title`, or 0.
Window find_dialog(Display* d, const char* title) {
  const Atom dialog = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  const std::string dialog_type(reinterpret_cast<const char*>(&dialog), sizeof(Atom));
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
  unsigned n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    const std::string type = property(d, children[i], "_NET_WM_WINDOW_TYPE", XA_ATOM);
    const std::string name =
        property(d, children[i], "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
    if (type.size() >= sizeof(Atom) && type.compare(0, sizeof(Atom), dialog_type) == 0 &&
        name == title)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// Whether a window must be on the screen. The program may replace a window it has not shown
// yet (a renderer of another kind wants a window of its own kind): what the tests act on is shown.
enum class Shown { any, only };

// The first top-level window titled `title` (shown, and `width` wide when not 0), or 0.
Window find_window(Display* d, const char* title, Shown shown = Shown::any, int width = 0) {
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
  unsigned n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XWindowAttributes a{};
    if (shown == Shown::only && (!XGetWindowAttributes(d, children[i], &a) ||
                                 a.map_state != IsViewable || (width && a.width != width)))
      continue;
    if (property(d, children[i], "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False)) == title)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// Closes `w` as a window manager's close button would.
void close_window(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

// Closes the program's box titled "VZ Quenary" in a window of its own (the game window is gone
// or was never made) once `line` is on standard error and the box's window is shown; true then.
// Notes whether the system's box stood in for the program's own.
bool close_own_box(Display* d, const Outcome& o, const std::string& line, bool* system_box) {
  if (o.err.find(line) == std::string::npos) return false;
  *system_box = *system_box || find_dialog(d, "VZ Quenary") != 0;
  Window box = find_window(d, "VZ Quenary", Shown::only);
  if (!box) return false;
  close_window(d, box);
  return true;
}

// Clicks the close box of the game window until the program asks whether to quit. Closing is
// refused while the intro pictures run, and a loaded machine runs them late: another click
// comes only once the last had a few seconds to be answered, so that no second click meets
// the box.
class QuitAsker {
 public:
  // True once the program asks.
  bool asked(Display* d, const Outcome& o) {
    if (o.err.find("[message box] Confirm Exit: Are you sure you want to quit?") !=
        std::string::npos)
      return true;
    const auto now = std::chrono::steady_clock::now();
    if (clicked_ && now - last_ < std::chrono::seconds(3)) return false;
    if (Window w = find_window(d, "VZ Quenary", Shown::only)) {
      close_window(d, w);
      clicked_ = true;
      last_ = now;
    }
    return false;
  }

 private:
  bool clicked_ = false;
  std::chrono::steady_clock::time_point last_;
};

// The program, started in `dir` on the X server `x` with a silent sound device.
Launch on_display(const program_test::Xvfb& x, const fs::path& dir) {
  return Launch{{VZ_APP_PATH},
                {"DISPLAY=" + x.display(), "VZ_BACKEND=sdl2", "ASAN_OPTIONS=detect_leaks=0",
                 "SDL_AUDIODRIVER=dummy", "VZ_FRAMES"},
                dir,
                kLimit,
                nullptr};
}

// The program on `x`, with a copy of the data set that lacks a fighter's art (tavro.dat, which the
// game looks for as it starts).
Launch lacking_a_fighters_art(const program_test::Xvfb& x, const fs::path& dir,
                              const fs::path& data) {
  EXPECT_TRUE(fs::remove(data / "art" / "fighter" / "tavro" / "tavro.dat"));
  Launch r = on_display(x, dir);
  r.env.push_back("VZ_DATA=" + data.string());
  return r;
}

// Runs the program in `dir` on an X server of its own, with `env` added, and clicks its close
// box until it asks whether to quit; then `asked` is called once with the display and the
// program. A run without an X server is not started.
Outcome ask_to_quit(const fs::path& dir, std::vector<std::string> env,
                    const std::function<void(Display*, pid_t)>& asked) {
  program_test::Xvfb x;
  Display* d = x.display().empty() ? nullptr : XOpenDisplay(x.display().c_str());
  if (!d) {
    ADD_FAILURE() << "Xvfb did not start";
    return {};
  }
  env.insert(env.end(), {"DISPLAY=" + x.display(), "VZ_BACKEND=sdl2", "ASAN_OPTIONS=detect_leaks=0",
                         "SDL_AUDIODRIVER=dummy", "VZ_FRAMES"});
  Launch r{{VZ_APP_PATH}, env, dir, kLimit, nullptr};
  QuitAsker asker;
  r.watch = [&](pid_t pid, const Outcome& o) {
    if (!asker.asked(d, o)) return false;
    if (asked) asked(d, pid);
    return true;
  };
  Outcome o = program_test::run(r);
  XCloseDisplay(d);
  return o;
}
#endif

// Pads (a --pads file) of a one-player game that pauses its first fight and stays paused: Start,
// the normal game, fighter 3, the ladder; Start in the fight pauses it at game frame 1,396, and
// nothing ends the pause for 12,000 frames.
constexpr const char* kPausedFightPads =
    "VZ Quenary pads 1\nseed 1A8C2D9D E5738126\nb1Butt 0\n"
    "00000000 x300\n00000800 x10\n00000000 x60\n00000010 x10\n00000000 x170\n"
    "00004000 x40\n00000080 x4\n"
    "00000000 x130\n00000080 x2\n00000000 x250\n00000080 x20\n"
    "00000000 x400\n00000800 x10\n00000000 x12000\n";

// A termination signal sent to the program, and how long ago.
struct Signal {
  bool sent = false;
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
  void send(pid_t pid) {
    ::kill(pid, SIGTERM);
    sent = true;
    at = std::chrono::steady_clock::now();
  }
  double seconds_since() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - at).count();
  }
};

// Closed by its close box after the intro, the quit confirmed.
TEST_F(OnSdl2, StartsRunsAndClosesCleanly) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  Outcome o = ask_to_quit(dir, {"VZ_INPUT_SCRIPT=0 answer yes"}, nullptr);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.err.find("headless"), std::string::npos) << o.err;
  // The frame wait sleeps on the event queue: the test card costs a small part of a core.
  EXPECT_LT(o.cpu_s, 0.5 * o.wall_s) << "cpu " << o.cpu_s << " s over " << o.wall_s << " s";
#endif
}

// The X server going away (a session ending) ends the program with a message, instead of
// leaving it spinning on the dead connection.
TEST_F(OnSdl2, EndsWhenTheDisplayGoesAway) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  auto x = std::make_unique<program_test::Xvfb>();
  ASSERT_FALSE(x->display().empty()) << "Xvfb did not start";
  const std::string display = x->display();
  bool window_seen = false;
  Launch r{{VZ_APP_PATH},
           {"DISPLAY=" + display, "VZ_BACKEND=sdl2", "ASAN_OPTIONS=detect_leaks=0",
            "SDL_AUDIODRIVER=dummy", "VZ_FRAMES"},
           dir,
           kLimit,
           nullptr};
  r.watch = [&](pid_t, const Outcome&) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
    if (children) XFree(children);
    XCloseDisplay(d);
    if (n == 0) return false;
    window_seen = true;
    x.reset();
    return true;
  };
  Outcome o = program_test::run(r);
  ASSERT_TRUE(o.started);
  EXPECT_TRUE(window_seen);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 1) << o.err;
  EXPECT_NE(o.err.find("the connection to the display was lost"), std::string::npos) << o.err;
#endif
}

TEST_F(OnSdl2, AFatalStartUpErrorShowsAMessageBoxAndKeepsItsExitCode) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  std::ofstream(copy_of_data() / "intro" / "p", std::ios::binary | std::ios::trunc)
      << "not a picture";

  program_test::Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  bool box_seen = false;
  Launch r{{VZ_APP_PATH},
           {"DISPLAY=" + x.display(), "VZ_BACKEND=sdl2", "VZ_DATA=" + (dir / "data").string(),
            "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", "VZ_FRAMES"},
           dir,
           kLimit,
           nullptr};
  bool system_box = false;
  // The game window, shown with the intro's first pictures; the box is drawn over it, and the
  // window that shows the box is that one, not one of the box's own.
  Window game = 0, under_box = 0;
  r.watch = [&](pid_t, const Outcome& o) {
    const std::string line = "[message box] VZ Quenary: Unable to load Bitmap File";
    if (o.err.find(line) == std::string::npos) {
      game = find_window(d, "VZ Quenary", Shown::only);
      return false;
    }
    system_box = system_box || find_dialog(d, "VZ Quenary") != 0;
    under_box = find_window(d, "VZ Quenary", Shown::only);
    if (!under_box) return false;
    close_window(d, under_box);
    box_seen = true;
    return true;
  };
  Outcome o = program_test::run(r);
  XCloseDisplay(d);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_TRUE(box_seen);
  EXPECT_NE(game, 0u);
  EXPECT_EQ(under_box, game) << "the box came in a window of its own";
  EXPECT_FALSE(system_box);
  EXPECT_EQ(o.exit_code, 1) << o.err;
  EXPECT_EQ(o.out, "Unable to load Bitmap File intro\\p!\n");
#endif
}

// A fighter's art missing from the data set: when the game comes to load it, the program's own
// box says which file and which data folder, and stays until the player closes it; the program
// then ends with exit code 255.
TEST_F(OnSdl2, AMissingDataFileIsShownInABoxNamingTheDataFolderUntilClosed) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  program_test::Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  Launch r = lacking_a_fighters_art(x, dir, copy_of_data());
  const std::string box =
      "[message box] VZ Quenary: File Find Error - art\\fighter\\tavro\\tavro.dat!\n"
      "The data directory searched was \"" +
      (dir / "data").string() + "\".";
  // Closed only once it has been on the screen for a second.
  std::optional<std::chrono::steady_clock::time_point> shown;
  bool system_box = false, closed = false;
  r.watch = [&](pid_t, const Outcome& o) {
    if (o.err.find(box) == std::string::npos) return false;
    system_box = system_box || find_dialog(d, "VZ Quenary") != 0;
    Window w = find_window(d, "VZ Quenary", Shown::only);
    if (!w) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!shown) shown = now;
    if (now - *shown < std::chrono::seconds(1)) return false;
    close_window(d, w);
    closed = true;
    return true;
  };
  Outcome o = program_test::run(r);
  XCloseDisplay(d);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_NE(o.err.find(box), std::string::npos) << o.err;
  EXPECT_TRUE(closed) << "the box never stayed on the screen: " << o.err;
  EXPECT_FALSE(system_box);
  EXPECT_EQ(o.exit_code, 255) << o.err;
#endif
}

// The X server's test extension: keys pressed and released as the keyboard would, which the
// server repeats while they are held.
class FakeKeys {
 public:
  explicit FakeKeys(Display* d) : d_(d), lib_(dlopen("libXtst.so.6", RTLD_LAZY)) {
    if (lib_) fake_ = reinterpret_cast<Fake>(dlsym(lib_, "XTestFakeKeyEvent"));
  }
  ~FakeKeys() {
    if (lib_) dlclose(lib_);
  }
  bool there() const { return fake_ != nullptr; }
  void key(KeySym k, bool down) {
    fake_(d_, XKeysymToKeycode(d_, k), down ? True : False, 0);
    XFlush(d_);
  }

 private:
  using Fake = int (*)(Display*, unsigned, int, unsigned long);
  Display* d_;
  void* lib_;
  Fake fake_ = nullptr;
};

// The missing data file's box opens while the player holds Enter, which would answer it: the box
// stays while the X server repeats the key and after its release, and only a fresh press of
// Enter closes it and ends the program.
TEST_F(OnSdl2, AKeyHeldAsTheMissingDataFileBoxOpensLeavesItUntilAFreshPress) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  program_test::Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  FakeKeys keys(d);
  ASSERT_TRUE(keys.there()) << "no X test extension library";
  Launch r = lacking_a_fighters_art(x, dir, copy_of_data());
  using Clock = std::chrono::steady_clock;
  // 1 Enter held in the game window, 2 the box said, 3 Enter released, 4 pressed again.
  int step = 0;
  Clock::time_point at;
  r.watch = [&](pid_t, const Outcome& o) {
    const auto now = Clock::now();
    if (step == 0) {
      Window w = find_window(d, "VZ Quenary", Shown::only);
      if (!w) return false;
      XSetInputFocus(d, w, RevertToParent, CurrentTime);
      keys.key(XK_Return, true);
      step = 1;
    } else if (step == 1) {
      if (o.err.find("[message box] VZ Quenary: File Find Error") == std::string::npos)
        return false;
      step = 2, at = now;
    } else if (step == 2) {
      // Well past the server's repeat delay (660 ms).
      if (now - at < std::chrono::seconds(2)) return false;
      keys.key(XK_Return, false);
      step = 3, at = now;
    } else if (step == 3) {
      if (now - at < std::chrono::seconds(1)) return false;
      keys.key(XK_Return, true);
      keys.key(XK_Return, false);
      step = 4;
    }
    return false;
  };
  Outcome o = program_test::run(r);
  XCloseDisplay(d);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(step, 4) << "the program ended before the fresh press: " << o.err;
  EXPECT_EQ(o.exit_code, 255) << o.err;
#endif
}

// A lock that cannot be made (a folder or a link in its place, a folder that cannot be written)
// stops the start with the program's own box saying why, not only a line a desktop user never
// sees; closing the box ends the program with exit code 1.
TEST_F(OnSdl2, ALockThatCannotBeMadeIsShownInTheProgramsOwnBox) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  struct Case {
    const char* name;
    void (*make)(const fs::path& dir);
    const char* says;
  } cases[] = {
      {"a folder", [](const fs::path& dir) { fs::create_directory(dir / "vzquenw.lock"); },
       "Cannot make the lock vzquenw.lock: Is a directory. A folder of that name stands in its "
       "place: move or remove the folder and start the game again."},
      {"a link",
       [](const fs::path& dir) {
         std::ofstream(dir / "elsewhere") << "a user's file\n";
         fs::create_symlink(dir / "elsewhere", dir / "vzquenw.lock");
       },
       "The lock vzquenw.lock is a link; the lock must be a file of its own: remove the link and "
       "start the game again."},
      {"a folder that cannot be written",
       [](const fs::path& dir) { fs::permissions(dir, fs::perms(0555)); },
       "Cannot make the lock vzquenw.lock: Permission denied. This folder cannot be written: "
       "start the game in a folder you may write."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path at = dir / c.name;
    fs::create_directories(at);
    c.make(at);
    if (::access(at.c_str(), W_OK) == 0 && !fs::exists(at / "vzquenw.lock")) {
      fs::permissions(at, fs::perms::owner_all);
      continue;  // the superuser writes any folder
    }
    program_test::Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    Display* d = XOpenDisplay(x.display().c_str());
    ASSERT_NE(d, nullptr);
    Launch r = on_display(x, at);
    bool box_seen = false, system_box = false;
    r.watch = [&](pid_t, const Outcome& o) {
      box_seen =
          close_own_box(d, o, std::string("[message box] VZ Quenary: ") + c.says, &system_box);
      return box_seen;
    };
    Outcome o = program_test::run(r);
    XCloseDisplay(d);
    fs::permissions(at, fs::perms::owner_all);
    ASSERT_TRUE(o.started);
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_TRUE(box_seen) << o.err;
    EXPECT_FALSE(system_box);
    EXPECT_EQ(o.exit_code, 1) << o.err;
    EXPECT_NE(o.err.find(std::string("vzquenary: ") + c.says), std::string::npos) << o.err;
  }
  std::string line;
  std::ifstream target(dir / "a link" / "elsewhere");
  std::getline(target, line);
  EXPECT_EQ(line, "a user's file");
#endif
}

// A damaged settings file and a damaged streaks file are said in one box of the program's own as
// the game starts (a player started from a desktop never sees standard error), and only once;
// the game goes on once it is closed, and each file is kept aside.
TEST_F(OnSdl2, DamagedSettingsAndStreaksAreSaidOnceInTheProgramsOwnBox) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  std::ofstream(dir / "vzquenw.ini", std::ios::binary) << "not the settings\n";
  std::ofstream(dir / "vzquenw.hst", std::ios::binary) << "hello\n";
  program_test::Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  Launch r = on_display(x, dir);
  const std::string box =
      "[message box] VZ Quenary: The settings are damaged (vzquenw.ini is 17 bytes long, not "
      "the 96 bytes the game writes)";
  bool box_seen = false, system_box = false;
  QuitAsker asker;
  Signal signal;
  r.watch = [&](pid_t pid, const Outcome& o) {
    if (!box_seen) {
      box_seen = close_own_box(d, o, box, &system_box);
      return false;
    }
    if (!asker.asked(d, o)) return false;
    signal.send(pid);
    return true;
  };
  Outcome o = program_test::run(r);
  XCloseDisplay(d);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_TRUE(box_seen) << o.err;
  EXPECT_FALSE(system_box);
  EXPECT_EQ(o.exit_code, 0) << o.err;
  const std::size_t at = o.err.find(box);
  ASSERT_NE(at, std::string::npos) << o.err;
  EXPECT_EQ(o.err.find(box, at + 1), std::string::npos) << "said twice: " << o.err;
  const std::size_t ends = o.err.find("\n[", at);
  EXPECT_NE(o.err.substr(at, ends - at)
                .find("The winning streaks are damaged (vzquenw.hst is 6 "
                      "bytes, not 137): the default streaks are used, and "
                      "the damaged file is kept as vzquenw.hst.damaged."),
            std::string::npos)
      << "in the same box: " << o.err;
  EXPECT_TRUE(fs::exists(dir / "vzquenw.ini.damaged"));
  EXPECT_TRUE(fs::exists(dir / "vzquenw.hst.damaged"));
#endif
}

// A save that fails (here every name the settings' new file may take is taken) is said in the
// program's own box on the desktop, where standard error is never seen: the exit's save once
// the quit is confirmed.
TEST_F(OnSdl2, ASaveThatFailsIsSaidInTheProgramsOwnBox) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  std::ofstream(dir / "vzquenw.ini.new") << "a user's file\n";
  for (int n = 2; n <= 99; ++n)
    std::ofstream(dir / ("vzquenw.ini.new." + std::to_string(n))) << "a user's file\n";
  program_test::Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  Launch r = on_display(x, dir);
  r.env.push_back("VZ_INPUT_SCRIPT=0 answer yes");  // the quit's confirmation
  const std::string box =
      "[message box] VZ Quenary: The settings could not be saved (cannot write vzquenw.ini.new: "
      "its 99 names are all taken).";
  bool asked = false, box_seen = false, system_box = false;
  QuitAsker asker;
  r.watch = [&](pid_t, const Outcome& o) {
    if (!asked) {
      asked = asker.asked(d, o);
      return false;
    }
    return box_seen = close_own_box(d, o, box, &system_box);
  };
  Outcome o = program_test::run(r);
  XCloseDisplay(d);
  ASSERT_TRUE(o.started);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_TRUE(box_seen) << o.err;
  EXPECT_FALSE(system_box);
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_FALSE(fs::exists(dir / "vzquenw.ini"));
#endif
}

// The quit confirmation is drawn in the game window; a termination signal while it is open ends
// it at once and the program leaves cleanly. The game window has the program's icon.
TEST_F(OnSdl2, ASignalEndsAnOpenMessageBoxAndTheProgramExitsCleanly) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  bool system_box = false;
  Signal signal;
  std::string icon;  // the main window's, as the window system has it
  Outcome o = ask_to_quit(dir, {}, [&](Display* d, pid_t pid) {
    system_box = find_dialog(d, "Confirm Exit") != 0;
    icon = property(d, find_window(d, "VZ Quenary"), "_NET_WM_ICON", XA_CARDINAL);
    signal.send(pid);
  });
  const double after = signal.seconds_since();
  ASSERT_TRUE(o.started);
  ASSERT_TRUE(signal.sent) << o.err;
  EXPECT_FALSE(system_box);
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_LT(after, kAtOnce);
  // The program's icon: width and height, then 32 x 32 pixels.
  ASSERT_EQ(icon.size(), (2 + 32 * 32) * sizeof(long));
  EXPECT_EQ(reinterpret_cast<const long*>(icon.data())[0], 32);
  EXPECT_EQ(reinterpret_cast<const long*>(icon.data())[1], 32);
#endif
}

// A paused fight closed by the window's close box, the quit confirmed: the program ends by itself
// from the pause, the settings saved and the lock released. One still running kAtOnce after the
// answer is sent a termination signal, which would end it the same way: the test fails then.
TEST_F(OnSdl2, AQuitConfirmedInAPausedFightEndsTheProgram) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  std::ofstream(dir / "pads.txt") << kPausedFightPads;
  program_test::Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  Launch r = on_display(x, dir);
  r.argv = {VZ_APP_PATH, "--pads=pads.txt", "--hashes=hashes.txt"};
  r.env.push_back("VZ_INPUT_SCRIPT=0 answer yes");
  // Game frame 1,500 is 100 frames into the pause.
  constexpr std::size_t kPaused = 1500;
  bool closed = false;
  std::size_t frames_at_close = 0;
  std::optional<std::chrono::steady_clock::time_point> asked;
  Signal signal;
  r.watch = [&](pid_t pid, const Outcome& o) {
    if (!closed) {
      const std::size_t frames = program_test::lines_of(dir / "hashes.txt").size();
      Window w = find_window(d, "VZ Quenary", Shown::only);
      if (frames < kPaused || !w) return false;
      close_window(d, w);
      closed = true;
      frames_at_close = frames;
      return false;
    }
    if (!asked) {
      if (o.err.find("[message box] Confirm Exit: Are you sure you want to quit?") ==
          std::string::npos)
        return false;
      asked = std::chrono::steady_clock::now();
    }
    if (std::chrono::steady_clock::now() - *asked < std::chrono::duration<double>(kAtOnce))
      return false;
    signal.send(pid);
    return true;
  };
  Outcome o = program_test::run(r);
  XCloseDisplay(d);
  ASSERT_TRUE(o.started);
  EXPECT_TRUE(closed) << o.err;
  EXPECT_TRUE(asked.has_value()) << o.err;
  EXPECT_FALSE(signal.sent) << "still running " << kAtOnce << " s after the quit was confirmed";
  EXPECT_FALSE(o.timed_out) << o.err;
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_TRUE(fs::exists(dir / "vzquenw.ini")) << o.err;
  EXPECT_FALSE(fs::exists(dir / "vzquenw.lock"));
  // Paused from before the close to the end.
  const std::vector<std::string> hashes = program_test::lines_of(dir / "hashes.txt");
  ASSERT_GE(hashes.size(), frames_at_close);
  for (std::size_t f = kPaused; f + 1 < hashes.size(); ++f)
    ASSERT_EQ(hashes[f].substr(7), hashes[kPaused].substr(7)) << "frame " << f << " is not paused";
#endif
}

// Whatever the program is doing, a termination signal ends it at once with exit code 0, the
// settings saved and the lock released: during the intro (quitting refused), in full screen
// (closing refused), while Alt+Enter switches to full screen, and with a modal dialog open. The
// signal is sent once the program shows it is there (its window, the dialog; the switch sends
// its own, at a time the test cannot see), never after a fixed wait; a program that does not end
// is killed with its X server.
TEST_F(OnSdl2, TerminationSignalsEndItCleanlyInTheIntroFullScreenTheSwitchAndDialogs) {
#ifndef VZ_HAVE_X11
  GTEST_SKIP() << "built without the X11 headers";
#else
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    std::string script;
    const char* window;  // the title whose window shows the program ready for the signal
    int width;           // and its width (full screen: the display's)
  } cases[] = {
      {"intro", {VZ_APP_PATH}, "", "VZ Quenary", 0},
      {"full screen",
       {VZ_APP_PATH},
       "300 key menu down; 350 key return; 400 key menu up",
       "VZ Quenary",
       1024},
      // The signal comes with the key that switches: the mode set takes the quit message it
      // causes while it empties the queue.
      {"the switch",
       {VZ_APP_PATH},
       "300 key menu down; 350 key return; 350 terminate; 400 key menu up",
       nullptr,
       0},
      {"dialog", {VZ_APP_PATH, "/voptions"}, "", "Windows Video Options", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "vzquenw.ini");
    program_test::Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    Display* d = XOpenDisplay(x.display().c_str());
    ASSERT_NE(d, nullptr);
    Launch r{c.argv,
             {"DISPLAY=" + x.display(), "VZ_BACKEND=sdl2", "VZ_INPUT_SCRIPT=" + c.script,
              "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", "VZ_FRAMES"},
             dir,
             kLimit,
             nullptr};
    Signal signal;
    if (c.window)
      r.watch = [&](pid_t pid, const Outcome&) {
        if (!find_window(d, c.window, Shown::only, c.width)) return false;
        signal.send(pid);
        return true;
      };
    Outcome o = program_test::run(r);
    const double after = signal.seconds_since();
    XCloseDisplay(d);
    ASSERT_TRUE(o.started);
    EXPECT_TRUE(signal.sent || !c.window) << o.err;
    EXPECT_FALSE(o.timed_out) << o.err;
    EXPECT_EQ(o.exit_code, 0) << o.err;
    if (signal.sent) {
      EXPECT_LT(after, kAtOnce);
    }
    EXPECT_TRUE(fs::exists(dir / "vzquenw.ini")) << o.err;
    EXPECT_FALSE(fs::exists(dir / "vzquenw.lock"));
  }
#endif
}

// The X server a test starts leaves no socket behind when it ends: asked to end, it removes its
// own; killed at once (one that does not end when asked), its socket is removed for it.
TEST_F(OnSdl2, ItsXServerLeavesNoSocketBehind) {
  for (const double grace_s : {10.0, 0.0}) {
    SCOPED_TRACE(grace_s);
    std::vector<std::pair<fs::path, ino_t>> sockets;
    {
      program_test::Xvfb x(30, grace_s);
      ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
      sockets = x.sockets();
      ASSERT_FALSE(sockets.empty());
      for (const auto& [socket, inode] : sockets)
        EXPECT_EQ(socket.filename(), "X" + x.display().substr(1));
    }
    // Another server may have taken the number since: a socket of its own is a new file.
    for (const auto& [socket, inode] : sockets) {
      struct stat st {};
      EXPECT_FALSE(::lstat(socket.c_str(), &st) == 0 && st.st_ino == inode)
          << socket << " is left behind";
    }
  }
}

// The sockets a process listens on are found however many sockets other programs make and close
// meanwhile (a loaded machine, other X servers and their clients): the system's table of local
// sockets, read while it changes, can miss a line.
TEST(ListeningSockets, AreFoundWhileOtherProgramsMakeAndCloseSockets) {
  const fs::path path =
      fs::temp_directory_path() / ("vz_listening_" + std::to_string(::getpid()));
  fs::remove(path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::strncpy(at.sun_path, path.c_str(), sizeof at.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  // Another program keeps a few thousand sockets and makes and closes hundreds more, on and on.
  const pid_t test = ::getpid();
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != test) ::_exit(0);
    // As many descriptors as it may have, with room for the bursts.
    constexpr int kBurst = 200;
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    const int kept = static_cast<int>(
        std::min<rlim_t>(1500, files.rlim_cur > 4 * kBurst ? (files.rlim_cur - 4 * kBurst) / 2 : 0));
    int pair[2];
    for (int i = 0; i < kept; ++i)
      if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) break;
    int burst[2 * kBurst];
    for (;;) {
      int n = 0;
      for (int i = 0; i < kBurst && ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0; ++i)
        burst[n++] = pair[0], burst[n++] = pair[1];
      while (n) ::close(burst[--n]);
    }
  }
  int missed = 0;
  for (int i = 0; i < 1000; ++i) {
    bool found = false;
    for (const auto& [socket, inode] : program_test::listening_socket_files(test))
      found = found || socket == path;
    missed += !found;
  }
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  ::close(fd);
  fs::remove(path);
  EXPECT_EQ(missed, 0) << "of 1000 looks";
}

}  // namespace
