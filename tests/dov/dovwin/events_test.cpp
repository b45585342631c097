// The event queue: pumped keys with their characters, repeats and releases, collapsed mouse
// moves, masks, halting, posting, a full queue, the timer tick.
#include <gtest/gtest.h>

#include <vector>

#include "dov/dovwin/events.h"
#include "tests/dov/fullscreen_fixture.h"

namespace {

using namespace fstest;

// The helpers only post window messages, so nothing reaches the event queue until a test calls an
// EVT function that pumps them. Keep that in mind when moving a read or a check between two posts.
class Events : public FullScreen {
 protected:
  void SetUp() override {
    FullScreen::SetUp();
    EVT_init_(main);
  }
  // A key message as the keyboard sends it: scan code, repeat count, previous-state bit.
  void key(UINT msg, WPARAM vk, int scan, bool wasDown = false, int repeat = 1) {
    // The low word holds the repeat count and the scan code starts at bit 16: scan 0x1E with
    // repeat 3 gives 0x1E0003, plus the previous-state bit when the key was already down.
    LPARAM l = repeat | (static_cast<LPARAM>(scan) << 16) | (wasDown ? KF_REPEAT_BIT : 0);
    // Windows sets both the previous-state and the transition bit on a release, so callers need
    // not pass wasDown for one.
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP) l |= KF_REPEAT_BIT | KF_UP_BIT;
    PostMessage(main, msg, vk, l);
  }
  void mouse(UINT msg, int x, int y, WPARAM keys = 0) {
    PostMessage(main, msg, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
  // Reads until no queued event matches the mask; events of other kinds stay queued for a later
  // call.
  static std::vector<event_t> takeAll(uint32_t mask = EVT_EVERYEVT) {
    std::vector<event_t> out;
    event_t e;
    while (EVT_getNext(&e, mask)) out.push_back(e);
    return out;
  }
};

TEST_F(Events, AHeldKeyGivesADownThenRepeatsThenAnUpCarryingTheDown) {
  key(WM_KEYDOWN, 'A', 0x1E);
  key(WM_KEYDOWN, 'A', 0x1E, true, 3);
  key(WM_KEYDOWN, 'A', 0x1E, true, 1);
  // Asking for releases only pumps the three key messages but leaves their events queued, so the
  // key already counts as down before any of them is read.
  EXPECT_TRUE(takeAll(EVT_KEYUP).empty());
  EXPECT_TRUE(EVT_isKeyDown(0x1E));
  key(WM_KEYUP, 'A', 0x1E);
  auto e = takeAll();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].what, EVT_KEYDOWN);
  // The scan code sits above the character: 0x1E << 8 is 0x1E00, plus 0x61.
  EXPECT_EQ(e[0].message, 0x1E61u);  // 'a', scan 0x1E
  EXPECT_EQ(e[0].which, 0u);
  EXPECT_EQ(e[1].what, EVT_KEYREPEAT);
  // The repeat count goes in from bit 16: 3 << 16 is 0x30000, plus 0x1E61. The release below
  // carries no count.
  EXPECT_EQ(e[1].message, 0x31E61u);  // repeat count 3
  EXPECT_EQ(e[2].message, 0x11E61u);
  EXPECT_EQ(e[3].what, EVT_KEYUP);
  EXPECT_EQ(e[3].message, 0x1E61u);
  EXPECT_FALSE(EVT_isKeyDown(0x1E));
  // The characters were taken with their keys: nothing is left for the window.
  EXPECT_EQ(seenCount(WM_CHAR), 0);
  EXPECT_EQ(seenCount(WM_KEYDOWN), 3);
}

TEST_F(Events, KeysCarryTheirModifiers) {
  PostMessage(main, WM_KEYDOWN, VK_SHIFT, static_cast<LPARAM>(0x2A) << 16 | 1);
  key(WM_KEYDOWN, 'B', 0x30);
  PostMessage(main, WM_SYSKEYDOWN, 'C', (static_cast<LPARAM>(0x2E) << 16) | KF_ALTDOWN_BIT | 1);
  // Shift itself is a key and gives the first of the three events, so 'B' and 'C' are found at 1
  // and 2.
  auto e = takeAll(EVT_KEYDOWN);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].message, 0x3042u);  // 'B' with shift
  EXPECT_EQ(e[1].modifiers, static_cast<uint32_t>(EVT_SHIFTKEY));
  // Shift was never released, so only the Alt bit is compared here.
  EXPECT_EQ(e[2].modifiers & EVT_ALTKEY, static_cast<uint32_t>(EVT_ALTKEY));
}

TEST_F(Events, MouseMovesBetweenTwoReadsBecomeOneMoveAtTheLatestPlace) {
  mouse(WM_MOUSEMOVE, 10, 10);
  mouse(WM_MOUSEMOVE, 20, 15);
  mouse(WM_MOUSEMOVE, 30, 25, MK_LBUTTON);
  auto e = takeAll();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].what, EVT_MOUSEMOVE);
  EXPECT_EQ(e[0].where_x, 30);
  EXPECT_EQ(e[0].where_y, 25);
  // After the read a new move is queued again; a click in between keeps moves apart.
  mouse(WM_MOUSEMOVE, 1, 2);
  mouse(WM_LBUTTONDOWN, 1, 2, MK_LBUTTON);
  mouse(WM_MOUSEMOVE, 3, 4, MK_LBUTTON);
  mouse(WM_RBUTTONUP, 3, 4);
  e = takeAll();
  // Move, press, move, release: the move to (3, 4) may not overwrite the one to (1, 2), because
  // the press lies between them and the order would be lost.
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].what, EVT_MOUSEDOWN);
  // The message names the button that changed, while the modifiers tell what is held.
  EXPECT_EQ(e[1].message, EVT_LEFTBMASK);
  EXPECT_EQ(e[1].modifiers, static_cast<uint32_t>(EVT_LEFTBUT));
  EXPECT_EQ(e[2].where_x, 3);
  EXPECT_EQ(e[3].what, EVT_MOUSEUP);
  EXPECT_EQ(e[3].message, EVT_RIGHTBMASK);
}

TEST_F(Events, MousePositionsAreInModePixels) {
  DOV_state.deskX = 640;
  DOV_state.deskY = 480;
  DOV_state.xRes = 320;
  DOV_state.yRes = 240;
  mouse(WM_LBUTTONDBLCLK, 101, 51);
  auto e = takeAll();
  ASSERT_EQ(e.size(), 1u);
  // The mode is half the desktop each way and fractions are cut: 101 * 320 / 640 gives 50, and 51
  // * 240 / 480 gives 25.
  EXPECT_EQ(e[0].where_x, 50);
  EXPECT_EQ(e[0].where_y, 25);
  EXPECT_EQ(e[0].modifiers, static_cast<uint32_t>(EVT_DBLCLICK));
}

TEST_F(Events, AMaskTakesTheOldestMatchingEventAndLeavesTheRest) {
  key(WM_KEYDOWN, 'A', 0x1E);
  mouse(WM_LBUTTONDOWN, 5, 5);
  key(WM_KEYUP, 'A', 0x1E);
  event_t e;
  ASSERT_TRUE(EVT_getNext(&e, EVT_MOUSEDOWN));
  EXPECT_EQ(e.where_x, 5);
  EXPECT_FALSE(EVT_getNext(&e, EVT_TIMERTICK));
  // A read that finds no match clears the kind in the caller's event and leaves the two key events
  // queued.
  EXPECT_EQ(e.what, 0u);
  EXPECT_EQ(EVT_count_(), 2);
  auto rest = takeAll();
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].what, EVT_KEYDOWN);
  EXPECT_EQ(rest[1].what, EVT_KEYUP);
}

TEST_F(Events, HaltingForAKeyDiscardsWhatComesFirst) {
  mouse(WM_MOUSEMOVE, 4, 4);
  EVT_post(7, EVT_TIMERTICK, 0, 0);
  mouse(WM_LBUTTONDOWN, 4, 4);
  // The key comes 500 ms later on the platform clock, so the halt has to go on waiting after it
  // has thrown away the move, the tick and the click.
  vz::platform::win32::schedule_input(vz::platform::clock::now_ms() + 500,
                                      {vz::platform::win32::InputEvent::Kind::key_down, 'Q'});
  event_t e;
  EVT_halt(&e, EVT_KEYDOWN);
  EXPECT_EQ(e.what, EVT_KEYDOWN);
  EXPECT_EQ(e.message & 0xFF, static_cast<uint32_t>('q'));
  EXPECT_EQ(EVT_count_(), 0);
}

TEST_F(Events, PostedEventsCarryTheCallersTagAndTime) {
  ASSERT_EQ(EVT_post(0x1234, EVT_KEYDOWN, 0x1E61, EVT_SHIFTKEY), 1);
  const uint32_t now = DOV_getTicks();
  event_t e;
  ASSERT_TRUE(EVT_getNext(&e, EVT_EVERYEVT));
  EXPECT_EQ(e.which, 0x1234u);
  EXPECT_EQ(e.message, 0x1E61u);
  EXPECT_EQ(e.modifiers, static_cast<uint32_t>(EVT_SHIFTKEY));
  // The subtraction is unsigned, so a time stamp later than now would wrap to a huge number and
  // fail as well.
  EXPECT_LE(now - e.when, 1000u);
}

TEST_F(Events, AFullQueueDropsNewEventsButStillDispatchesTheMessages) {
  for (int i = 0; i < EVT_QUEUE_SIZE; ++i)
    ASSERT_EQ(EVT_post(static_cast<uint32_t>(i), EVT_TIMERTICK, 0, 0), 1);
  EXPECT_EQ(EVT_post(100, EVT_TIMERTICK, 0, 0), 0);
  key(WM_KEYDOWN, 'A', 0x1E);
  mouse(WM_MOUSEMOVE, 1, 1);
  mouse(WM_MOUSEMOVE, 2, 2);
  event_t e;
  // Messages are pumped before the matching event is removed, so the slot this read frees comes
  // too late for the key and the moves.
  ASSERT_TRUE(EVT_getNext(&e, EVT_TIMERTICK));
  EXPECT_EQ(e.which, 0u);
  EXPECT_EQ(seenCount(WM_KEYDOWN), 1);
  EXPECT_EQ(seenCount(WM_MOUSEMOVE), 2);
  auto rest = takeAll();
  // The queue holds 100 events and one was just taken.
  EXPECT_EQ(rest.size(), 99u);
  for (const event_t& r : rest) EXPECT_EQ(r.what, EVT_TIMERTICK);
  // Room again: a new move is queued.
  mouse(WM_MOUSEMOVE, 3, 3);
  EXPECT_EQ(takeAll().size(), 1u);
}

TEST_F(Events, TheTimerTicksAtTheRequestedRate) {
  // The rate counts 18.2 Hz timer ticks: 10 / 18.2 s is about 549 ms. The call returns the
  // previous setting, 0 here and 10 below.
  EXPECT_EQ(EVT_setTimerTick(10), 0);  // 549 ms
  const uint32_t t0 = vz::platform::clock::now_ms();
  event_t e;
  EVT_halt(&e, EVT_TIMERTICK);
  const uint32_t first = vz::platform::clock::now_ms() - t0;
  EXPECT_GE(first, 549u);
  EXPECT_LT(first, 700u);
  EXPECT_EQ(EVT_setTimerTick(0), 10);
  // With the rate at 0 even a long wait brings no tick.
  vz::platform::clock::fake::advance(2000);
  EXPECT_FALSE(EVT_getNext(&e, EVT_TIMERTICK));
}

TEST_F(Events, FlushEmptiesOnlyTheMaskedKinds) {
  key(WM_KEYDOWN, 'A', 0x1E);
  mouse(WM_LBUTTONDOWN, 1, 1);
  // The messages are still unpumped here, so the flush must pump before it discards; otherwise the
  // key would turn up in the read below.
  EVT_flush(EVT_KEYDOWN | EVT_KEYUP);
  auto rest = takeAll();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].what, EVT_MOUSEDOWN);
}

TEST_F(Events, StartingFullScreenEmptiesTheQueue) {
  EVT_post(1, EVT_KEYDOWN, 0, 0);
  ASSERT_NE(display(42, 1), nullptr);
  EXPECT_EQ(EVT_count_(), 0);
}

// A quit asked for while the queue is pumped (a termination signal during a mode switch, whose
// flush pumps here) stays for the loop that ends the program; what came before it is taken.
TEST_F(Events, TheQuitMessageIsLeftForTheProgramsLoop) {
  key(WM_KEYDOWN, 'A', 0x1E);
  PostQuitMessage(3);
  EVT_flush(EVT_EVERYEVT);
  ASSERT_NE(display(42, 1), nullptr);  // flushes again
  EXPECT_EQ(EVT_count_(), 0);
  // The key posted ahead of the quit was still dispatched to the window.
  EXPECT_EQ(seenCount(WM_KEYDOWN), 1);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
