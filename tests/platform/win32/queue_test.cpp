/*
 * Checks the message queue and what feeds it: posted messages, timers, scripted keys and commands,
 * termination signals and message boxes. Time is a fake clock that moves when a test advances it,
 * when a wait passes or when a look finds the queue empty, so the tests can name exact
 * milliseconds. Input is scheduled for a time, turns into messages once due, and pump() hands
 * these to the window procedure, which records them in seen(). Tests clear that record, or pump
 * the creation messages away, before the part they measure.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixture.h"
#include "platform/fs/write.h"
#include "platform/win32/internal.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace wintest;
namespace clk = vz::platform::clock;

// The timer is due and the window invalid before anything is posted, yet both come last: the order
// follows the kind of message, not the time it arose. The quit message waits for the posted ones,
// even though it was requested first.
TEST_F(Win32Test, PostedMessagesComeInOrderThenQuitThenPaintThenTimers) {
  HWND h = make_window();
  pump();
  SetTimer(h, 9, 10, nullptr);
  clk::fake::advance(10);
  InvalidateRect(h, nullptr, FALSE);
  PostQuitMessage(3);
  PostMessage(h, WM_USER + 1, 0, 0);
  PostMessage(nullptr, WM_USER + 2, 0, 0);  // a thread message
  PostMessage(h, WM_USER + 3, 0, 0);

  std::vector<UINT> order;
  MSG m;
  // Looking does not take.
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
  // The limit of six ends the loop after the messages expected, whatever else the queue could
  // still produce.
  for (int i = 0; i < 6 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i)
    order.push_back(m.message);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_QUIT, WM_PAINT,
                                      WM_TIMER}));
  // A filter takes the matching message out of turn.
  PostMessage(h, WM_USER + 1, 0, 0);
  PostMessage(h, WM_USER + 7, 0, 0);
  // Both ends of the range are the same, so just that one message fits. The earlier one stays in
  // the queue and comes next.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 7);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1);
}

TEST_F(Win32Test, AnEmptyQueueLetsTheClockRun) {
  MSG m;
  std::uint32_t t0 = now();
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  // A look that finds nothing moves the clock one idle step. Without it a program that polls in a
  // loop would stand still in time and its timers would not come due.
  EXPECT_EQ(now(), t0 + clk::fake::kDefaultIdleStep);
  PostQuitMessage(7);
  // GetMessage returns 0 for WM_QUIT but still fills in the message, with the exit code in wParam.
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

// One timed wait on the queue: it ends at once for a message that is there, when scheduled
// input or a timer comes due, and otherwise when its time is up, never later.
TEST_F(Win32Test, ATimedWaitOnTheQueueEndsForTheFirstInputOrItsTime) {
  struct Case {
    const char* name;
    std::uint32_t wait;
    bool posted;   // a message is waiting already
    int scripted;  // ms until a scripted key, -1: none
    int timer;     // timer interval, -1: none
    DWORD result;
    // Fake milliseconds that the wait may use. For a key after 5 ms in a wait of 16 it is 5; for
    // one after 40 ms it is the full 16.
    std::uint32_t took;
  };
  const Case cases[] = {
      {"nothing comes", 16, false, -1, -1, WAIT_TIMEOUT, 16},
      {"a long wait", 4800, false, -1, -1, WAIT_TIMEOUT, 4800},
      {"no time at all", 0, false, -1, -1, WAIT_TIMEOUT, 0},
      {"a message is there", 16, true, -1, -1, WAIT_OBJECT_0, 0},
      {"a key comes after 5 ms", 16, false, 5, -1, WAIT_OBJECT_0, 5},
      {"a key comes too late", 16, false, 40, -1, WAIT_TIMEOUT, 16},
      {"a timer fires after 10 ms", 16, false, -1, 10, WAIT_OBJECT_0, 10},
  };
  for (const Case& c : cases) {
    vz::platform::win32::headless::reset();
    vz::platform::win32::headless::set_echo(false);
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "Recorder";
    // make_window() needs this class, so it is registered again after the reset.
    RegisterClass(&wc);
    HWND h = make_window();
    // Creation messages left in the queue would end the wait at once.
    pump();
    if (c.posted) PostMessage(h, WM_USER, 0, 0);
    // Input is scheduled for an absolute time, so the offset of the case is added to the present
    // one.
    if (c.scripted >= 0)
      vz::platform::win32::schedule_input(
          now() + std::uint32_t(c.scripted),
          {vz::platform::win32::InputEvent::Kind::key_down, VK_SPACE});
    if (c.timer >= 0) SetTimer(h, 1, UINT(c.timer), nullptr);
    const std::uint32_t t0 = now();
    // The waits must move the clock without using the idle step, so this count has to stay the
    // same.
    const std::uint64_t idles = clk::fake::idle_count();
    // No handles are passed, so WAIT_OBJECT_0, the index after the last handle, stands for the
    // queue itself.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, c.wait, QS_ALLINPUT), c.result)
        << c.name;
    EXPECT_EQ(now() - t0, c.took) << c.name;
    // The clock moved in a few large steps, not in a poll per millisecond.
    EXPECT_EQ(clk::fake::idle_count(), idles) << c.name;
  }
}

TEST_F(Win32Test, TimersFireAtTheirIntervalWithoutCatchingUp) {
  HWND h = make_window();
  pump();
  std::uint32_t t0 = now();
  SetTimer(h, 1, 100, nullptr);
  std::vector<std::uint32_t> fired;
  // Nothing advances the clock here but the looks at an empty queue. The loop stops at 350 ms,
  // before a fourth message at 400 could come.
  while (now() - t0 < 350) {
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_TIMER)
      fired.push_back(now() - t0);
  }
  EXPECT_EQ(fired, (std::vector<std::uint32_t>{100, 200, 300}));
  clk::fake::advance(1000);  // a long stall gives one timer message, not ten
  // pump() returns the number of messages it handled, here the one timer message that stands for
  // the whole stall.
  EXPECT_EQ(pump(), 1);
  EXPECT_TRUE(KillTimer(h, 1));
  // The timer is already gone, and a second kill says so.
  EXPECT_FALSE(KillTimer(h, 1));
  clk::fake::advance(1000);
  EXPECT_EQ(pump(), 0);
  // A timer procedure is called by DispatchMessage.
  static int proc_calls = 0;
  SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++proc_calls; });
  clk::fake::advance(10);
  pump();
  EXPECT_EQ(proc_calls, 1);
}

TEST_F(Win32Test, ScriptedKeysArriveAsKeyMessagesAndKeyboardState) {
  HWND h = make_window();
  pump();
  std::uint32_t t0 = now();
  // The times leave a gap on both sides of each check: at 25 ms both keys are down, at 35 ms the
  // first is up again.
  vz::platform::win32::schedule_input(
      t0 + 10, {vz::platform::win32::InputEvent::Kind::key_down, VK_NUMPAD4});
  vz::platform::win32::schedule_input(t0 + 20,
                                      {vz::platform::win32::InputEvent::Kind::key_down, 'A'});
  vz::platform::win32::schedule_input(t0 + 30,
                                      {vz::platform::win32::InputEvent::Kind::key_up, VK_NUMPAD4});
  seen().clear();
  BYTE keys[256];
  while (now() - t0 < 25) pump();
  GetKeyboardState(keys);
  // The array is indexed by virtual key code, and the high bit of an entry means that the key is
  // down.
  EXPECT_EQ(keys[VK_NUMPAD4] & 0x80, 0x80);
  EXPECT_EQ(keys[0x41] & 0x80, 0x80);
  // The down bit is the sign bit of the 16-bit result, so a held key reads as negative.
  EXPECT_LT(GetKeyState(VK_NUMPAD4), 0);
  while (now() - t0 < 35) pump();
  GetKeyboardState(keys);
  EXPECT_EQ(keys[VK_NUMPAD4] & 0x80, 0);
  EXPECT_TRUE(vz::platform::win32::input_exhausted());
  std::vector<UINT> keymsgs;
  std::string chars;
  for (const Seen& s : seen()) {
    // This range takes in the key messages and the characters made from them, both plain and
    // system ones.
    if (s.hwnd == h && s.msg >= WM_KEYDOWN && s.msg <= WM_SYSCHAR) keymsgs.push_back(s.msg);
    if (s.msg == WM_CHAR) chars += static_cast<char>(s.w);
    if (s.msg == WM_KEYUP) {
      EXPECT_EQ(s.w, VK_NUMPAD4);
      // A release carries two marks: the key is going up, and it was down before.
      EXPECT_TRUE(s.l & KF_UP_BIT);
      EXPECT_TRUE(s.l & KF_REPEAT_BIT);
    }
  }
  EXPECT_EQ(keymsgs, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  // The number pad's 4 gives the digit, and A without Shift gives a small letter.
  EXPECT_EQ(chars, "4a");
}

TEST_F(Win32Test, AltEnterIsASystemKeyWithTheAltBit) {
  HWND h = make_window();
  pump();
  std::uint32_t t = now();
  using K = vz::platform::win32::InputEvent::Kind;
  // All five share one time, so they must come out in the order they were scheduled.
  vz::platform::win32::schedule_input(t, {K::key_down, VK_LMENU});
  vz::platform::win32::schedule_input(t, {K::key_down, VK_RETURN});
  vz::platform::win32::schedule_input(t, {K::key_up, VK_RETURN});
  vz::platform::win32::schedule_input(t, {K::key_up, VK_LMENU});
  vz::platform::win32::schedule_input(t, {K::key_down, VK_ESCAPE});
  seen().clear();
  pump();
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const Seen& s : seen())
    if (s.hwnd == h && (s.msg == WM_KEYDOWN || s.msg == WM_KEYUP || s.msg == WM_SYSKEYDOWN ||
                        s.msg == WM_SYSKEYUP))
      got.push_back({s.msg, s.w});
  // The left Alt key is reported as plain VK_MENU. Keys pressed while it is held are system keys,
  // and so is its own release; Escape comes after that and is an ordinary key again.
  std::vector<std::pair<UINT, WPARAM>> want{{WM_SYSKEYDOWN, VK_MENU},
                                            {WM_SYSKEYDOWN, VK_RETURN},
                                            {WM_SYSKEYUP, VK_RETURN},
                                            {WM_SYSKEYUP, VK_MENU},
                                            {WM_KEYDOWN, VK_ESCAPE}};
  EXPECT_EQ(got, want);
  // A character follows its key at once, ahead of the input queued after it.
  std::vector<UINT> all;
  for (const Seen& s : seen())
    if (s.hwnd == h && s.msg >= WM_KEYDOWN && s.msg <= WM_SYSCHAR) all.push_back(s.msg);
  // The WM_SYSCHAR of Enter stands between its press and its release, although the release was due
  // at the same time.
  EXPECT_EQ(all, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP,
                                    WM_SYSKEYUP, WM_KEYDOWN, WM_CHAR}));
  for (const Seen& s : seen()) {
    // The Alt mark is in the high word of lParam, and programs use it to recognise Alt+Enter.
    if (s.msg == WM_SYSKEYDOWN && s.w == VK_RETURN) {
      EXPECT_TRUE(HIWORD(s.l) & KF_ALTDOWN);
    }
  }
  BYTE keys[256];
  GetKeyboardState(keys);
  // The general key and the left one are separate entries, and the release has to clear both.
  EXPECT_EQ(keys[VK_MENU] & 0x80, 0);
  EXPECT_EQ(keys[VK_LMENU] & 0x80, 0);
}

TEST_F(Win32Test, TheCloseBoxClosesThroughTheSystemCommand) {
  HWND h = make_window();
  pump();
  seen().clear();
  ASSERT_TRUE(vz::platform::win32::load_script("0 close", nullptr));
  pump();
  // The close box sends SC_CLOSE first. The default handling turns that into WM_CLOSE, and the
  // default for WM_CLOSE destroys the window, so a program can step in at either stage.
  EXPECT_EQ(messages_of(h).front(), WM_SYSCOMMAND);
  EXPECT_EQ(seen().front().w, SC_CLOSE);
  EXPECT_EQ(count(WM_CLOSE), 1);
  EXPECT_FALSE(IsWindow(h));  // the default handling destroyed it
}

TEST_F(Win32Test, ATerminationSignalBecomesTheQuitMessageOncePerSignal) {
  HWND h = make_window();
  pump();
  // Not ignored, whatever the test was started with: an ignored one is left so.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
  vz::platform::win32::InstallTerminationRequests();
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    vz::platform::win32::detail::reset_termination();  // a third request in a row leaves at once
    // raise() returns after the handler has run, so the request is in place before the next look
    // at the queue.
    std::raise(sig);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // served
    // Taking the quit message does not clear the request; a program can still ask about it later.
    EXPECT_TRUE(vz::platform::win32::TerminationRequested());
    EXPECT_TRUE(IsWindow(h));  // nobody was asked to close
  }
  // With the default actions back, a Ctrl+C during a later test ends the program as usual.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

// A third request ends the process at once, but never in the middle of a file's save: the new
// file takes the old one's place first, and no "<file>.new" is left behind. Each case runs in a
// process of its own, which the requests end.
TEST_F(Win32Test, AThirdTerminationRequestWaitsForASaveToTakeItsPlace) {
  const vz::test::TempFolder folder("vz_save_signal-");
  const std::string file = (folder.path() / "vzquenw.ini").string();
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    // The temporary stream closes at the end of the statement, so "old" is on disk before the
    // fork.
    std::ofstream(file, std::ios::trunc) << "old";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child either ends inside the save or leaves by _exit, so it does not run on into the
    // parent's checks or the rest of the tests.
    if (child == 0) {
      // An ignored signal would be left ignored by the installation, so the default is set first.
      std::signal(sig, SIG_DFL);
      vz::platform::win32::InstallTerminationRequests();
      // Static, so that the lambda can read it without a capture.
      static int raised;
      raised = sig;
      // Three requests land while the new bytes are on disk and the rename is still to come.
      auto three = [] {
        for (int i = 0; i < 3; ++i) std::raise(raised);
      };
      const std::uint8_t bytes[] = {'n', 'e', 'w'};
      std::string error;
      // With three requests pending this call is not expected to return: the process ends within
      // it, once the rename is done.
      vz::fs::replace_file(file, bytes, sizeof bytes, error, three);
      ::_exit(0);  // the requests were lost
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have exited by itself; a death by the signal would fail here.
    ASSERT_TRUE(WIFEXITED(status));
    // The status is 128 plus the signal number, for example 130 for SIGINT, which is 2. A 0 would
    // mean that the requests were lost.
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));
  }
}

// Without a scripted answer a box returns its default button: the first one, or the one
// MB_DEFBUTTON names. A scripted answer counts if the box has that button.
TEST_F(Win32Test, MessageBoxesAreRecordedAndAnswered) {
  struct Case {
    UINT type;
    int scripted;  // 0: none
    int answer;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, 0, IDOK},
      {MB_YESNO | MB_ICONQUESTION, 0, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, 0, IDNO},
      {MB_YESNO, IDNO, IDNO},
      {MB_YESNO, IDCANCEL, IDYES},  // not offered: the default
      {MB_YESNOCANCEL | MB_DEFBUTTON3, 0, IDCANCEL},
      {MB_RETRYCANCEL, IDCANCEL, IDCANCEL},
  };
  HWND h = make_window();
  for (const Case& c : cases) {
    // The answer is set just before the box it is meant for.
    if (c.scripted) vz::platform::win32::headless::answer_next(c.scripted);
    EXPECT_EQ(MessageBox(h, "Are you sure?", "Confirm Exit", c.type), c.answer) << c.type;
  }
  const auto& boxes = vz::platform::win32::headless::message_boxes();
  // Every call in the loop left one record, in the order of the cases.
  ASSERT_EQ(boxes.size(), std::size(cases));
  EXPECT_EQ(boxes[0].text, "Are you sure?");
  EXPECT_EQ(boxes[0].caption, "Confirm Exit");
  EXPECT_EQ(boxes[0].owner, h);
  // The type also holds the buttons and the default, so just the icon bits are compared.
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(MessageBox(nullptr, "x", nullptr, MB_OK), IDOK);
  // A null caption is recorded as "Error".
  EXPECT_EQ(vz::platform::win32::headless::message_boxes().back().caption, "Error");
}

// Escape gives the last button in each row, which is Cancel where the box has one. A default that
// names a missing button falls back to the first, as in the Yes/No row with MB_DEFBUTTON3.
TEST_F(Win32Test, AMessageBoxOffersTheButtonsOfItsTypeAndAnswersKeys) {
  namespace pw = vz::platform::win32;
  struct Case {
    UINT type;
    const char* buttons;  // the labels' first letters
    int enter;            // nothing moved: the default
    int escape;
    BYTE letter;
    // 0 means that the letter answers nothing.
    int by_letter;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONHAND, "O", IDOK, IDOK, 'O', IDOK},
      {MB_OKCANCEL, "OC", IDOK, IDCANCEL, 'C', IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, "ARI", IDRETRY, IDIGNORE, 'A', IDABORT},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, "YNC", IDCANCEL, IDCANCEL, 'N', IDNO},
      {MB_YESNO | MB_ICONQUESTION, "YN", IDYES, IDNO, 'Y', IDYES},
      {MB_YESNO | MB_DEFBUTTON3, "YN", IDYES, IDNO, 'C', 0},  // no third button, no Cancel
      {MB_RETRYCANCEL | MB_DEFBUTTON2, "RC", IDCANCEL, IDCANCEL, 'R', IDRETRY},
      {0xE, "O", IDOK, IDOK, 'X', 0},  // an unknown type is MB_OK
  };
  for (const Case& c : cases) {
    std::string letters;
    for (const pw::MessageBoxButton& b : pw::MessageBoxButtons(c.type)) letters += b.label[0];
    EXPECT_EQ(letters, c.buttons) << c.type;
    // This is the position of a button, not its id; the check with the last button below passes a
    // position in the same place.
    const int def = pw::MessageBoxDefault(c.type);
    EXPECT_EQ(pw::MessageBoxKeyAnswer(c.type, VK_RETURN, def), c.enter) << c.type;
    EXPECT_EQ(pw::MessageBoxKeyAnswer(c.type, VK_SPACE, def), c.enter) << c.type;
    EXPECT_EQ(pw::MessageBoxKeyAnswer(c.type, VK_ESCAPE, def), c.escape) << c.type;
    EXPECT_EQ(pw::MessageBoxKeyAnswer(c.type, c.letter, def), c.by_letter) << c.type;
    // A key with no meaning here gives 0, which is no button's id.
    EXPECT_EQ(pw::MessageBoxKeyAnswer(c.type, VK_F1, def), 0) << c.type;
    // Enter takes the button the focus was moved to.
    const int last = static_cast<int>(letters.size()) - 1;
    EXPECT_EQ(pw::MessageBoxKeyAnswer(c.type, VK_RETURN, last),
              pw::MessageBoxButtons(c.type).back().id)
        << c.type;
  }
}

TEST_F(Win32Test, ADisplayChangeReachesEveryTopLevelWindow) {
  HWND a = make_window();
  HWND b = make_window();
  pump();
  seen().clear();
  // The numbers are colour depth, width and height. The depth arrives in wParam, the size in the
  // two halves of lParam.
  ASSERT_TRUE(vz::platform::win32::load_script("0 display 16 640 480", nullptr));
  pump();
  int n = 0;
  for (const Seen& s : seen()) {
    if (s.msg != WM_DISPLAYCHANGE) continue;
    ++n;
    EXPECT_TRUE(s.hwnd == a || s.hwnd == b);
    EXPECT_EQ(s.w, 16u);
    EXPECT_EQ(LOWORD(s.l), 640);
    EXPECT_EQ(HIWORD(s.l), 480);
  }
  // Two windows exist, and each must hear of the change once.
  EXPECT_EQ(n, 2);
  HDC dc = GetDC(nullptr);
  // The screen itself must report the new depth as well, not just the message.
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
  ReleaseDC(nullptr, dc);
}

TEST_F(Win32Test, ActivationFromOutside) {
  HWND h = make_window();
  pump();
  ASSERT_TRUE(vz::platform::win32::load_script("0 deactivate; 5 activate", nullptr));
  // Just the first item is due now; the activation waits for 5 ms.
  pump();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  clk::fake::advance(5);
  pump();
  // Activation comes back to the window that had it before.
  EXPECT_EQ(GetActiveWindow(), h);
}

}  // namespace
