/*
 * Drives menus, dialogs and icons of the Win32 layer and checks what a program would see of them.
 * A test registers a template as a resource, creates a window or dialog that names it, and then
 * works it with a timed script or with direct calls such as ClickDlgItem. The dialog procedures
 * write what they see into the globals dlog and alog, because a modal dialog is gone by the time
 * its call returns. The fixtures register the templates, clear those globals and create the owner
 * window before each test body runs.
 */
#include <string>

#include "fixture.h"

namespace {

using namespace wintest;
namespace clk = vz::platform::clock;

// Registered in capitals while the window class below asks for "MainMenu", so the lookup has to
// ignore case. The separator has id 0 and no text; 108 starts checked and 109 greyed, which the
// state queries rely on.
void register_menu() {
  RegisterMenuResource(
      "MAINMENU",
      MenuTemplate{
          {"&File", {{"&Start Network Game ", 120}, {"E&xit", 112}}},
          {"&Options",
           {{"&SFX ON", 108, MF_CHECKED}, {"", 0, MF_SEPARATOR}, {"&CDmusic ON", 109, MF_GRAYED}}},
      });
}

TEST_F(Win32Test, AClassMenuIsLoadedAndItsItemsGreyedCheckedAndQueried) {
  register_menu();
  WNDCLASSA wc{};
  wc.lpfnWndProc = recording_proc;
  wc.lpszClassName = "WithMenu";
  wc.lpszMenuName = "MainMenu";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND h = CreateWindowEx(0, "WithMenu", "m", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300,
                          nullptr, nullptr, nullptr, nullptr);
  HMENU m = GetMenu(h);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetMenuItemCount(m), 2);
  // Positions count from 0, so item 1 of the first pop-up is "E&xit", command 112.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(m, 0), 1), 112u);
  // By command, the search goes down into the pop-ups: 108 is not on the bar itself.
  EXPECT_EQ(GetMenuState(m, 108, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_EQ(GetMenuState(m, 109, MF_BYCOMMAND), MF_GRAYED);
  // A missing item gives all bits set, since 0 is a valid state: enabled and unchecked.
  EXPECT_EQ(GetMenuState(m, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  // By position, 1 is the Options pop-up on the bar. The state of a pop-up also carries its item
  // count in the higher bits, hence the mask.
  EXPECT_EQ(GetMenuState(m, 1, MF_BYPOSITION) & MF_POPUP, MF_POPUP);

  // EnableMenuItem returns the state before the call, so the second call checks what the first one
  // set. The item ends up enabled, which the choice of 112 further down needs.
  EXPECT_EQ(EnableMenuItem(m, 112, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(m, 112, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED | MF_DISABLED);
  EXPECT_EQ(EnableMenuItem(m, 4242, MF_BYCOMMAND), static_cast<UINT>(-1));
  // This too returns the old state: checked from the template first, then unchecked, which shows
  // that the first call took effect.
  EXPECT_EQ(CheckMenuItem(m, 108, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(CheckMenuItem(m, 108, MF_BYCOMMAND | MF_UNCHECKED), MF_UNCHECKED);
  char text[64];
  // The length leaves out the terminator but counts the ampersand: "&CDmusic ON" is 11 characters.
  EXPECT_EQ(GetMenuString(m, 109, text, sizeof text, MF_BYCOMMAND), 11);
  EXPECT_STREQ(text, "&CDmusic ON");
  EXPECT_TRUE(DrawMenuBar(h));

  // The user's choice: only enabled commands reach the window, through the queue.
  pump();
  // Forget the messages of the window's creation, so that the counts below cover just the three
  // choices.
  seen().clear();
  // 109 has been greyed since the template, while 112 was enabled again above.
  EXPECT_FALSE(vz::platform::win32::ChooseMenuCommand(h, 109));
  EXPECT_TRUE(vz::platform::win32::ChooseMenuCommand(h, 112));
  ASSERT_TRUE(vz::platform::win32::load_script("0 menu 120", nullptr));
  pump();
  std::vector<WPARAM> commands;
  // The low word of wParam is the command id; the high word is a notification code.
  for (const Seen& s : seen())
    if (s.msg == WM_COMMAND) commands.push_back(LOWORD(s.w));
  // 112 was chosen directly before the script was loaded, so it comes out ahead of 120.
  EXPECT_EQ(commands, (std::vector<WPARAM>{112, 120}));
  // Three choices were tried, 109, 112 and 120, and the refused one counts too: WM_INITMENU goes
  // out before the item's state decides.
  EXPECT_EQ(count(WM_INITMENU), 3);
  // The menu goes with its window.
  DestroyWindow(h);
  EXPECT_EQ(GetMenuItemCount(m), -1);
}

// A dialog with two check boxes, a radio group, a combo box and the usual buttons.
constexpr int kCheckA = 3320, kCheckB = 3321, kRadio1 = 3101, kRadio2 = 3102, kCombo = 3304;

// WS_GROUP marks the first control of a group, so the order here matters: the radio group starts
// at "One" and ends before the combo box. OK is the default button, which is what Enter presses.
void register_dialog() {
  DialogTemplate d;
  d.title = "Test Dialog";
  d.controls = {
      {"BUTTON", "A", kCheckA, BS_AUTOCHECKBOX | WS_GROUP, {}},
      {"BUTTON", "B", kCheckB, BS_AUTOCHECKBOX, {}},
      {"BUTTON", "One", kRadio1, BS_AUTORADIOBUTTON | WS_GROUP, {}},
      {"BUTTON", "Two", kRadio2, BS_AUTORADIOBUTTON, {}},
      {"COMBOBOX", "", kCombo, CBS_DROPDOWNLIST | WS_GROUP, {}},
      {"STATIC", "name", 3223, 0, {}},
      {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, {}},
      {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON, {}},
  };
  RegisterDialogResource(10012, d);
}

// The state of the controls is copied here when OK arrives, as they can't be asked after the
// dialog is gone.
struct DialogLog {
  LPARAM init_param = 0;
  int timer_ticks = 0;
  int selchanges = 0;
  std::vector<int> clicks;
  bool checked_a = false, checked_b = false, radio2 = false;
  // Starts at -1, which is no valid index, so that a procedure that did not run is not taken for a
  // choice.
  LRESULT combo = -1;
  HWND owner_active_popup = nullptr;
  // Starts true, so the false that the modal test expects has to come from the procedure's own
  // look.
  bool owner_enabled = true;
};
DialogLog dlog;
// The dialog procedure asks about this window when box B is clicked, so it has to be set before a
// dialog opens.
HWND owner_window = nullptr;

// Returns TRUE for what it handles and FALSE to leave the rest to the dialog's default handling.
// OK ends the dialog with 1 and Cancel with -1, and those values become the result of DialogBox.
INT_PTR test_dialog_proc(HWND d, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_INITDIALOG:
      dlog.init_param = l;
      // Box A starts checked and B unchecked, so one click on A clears it while one click on B
      // sets it.
      CheckDlgButton(d, kCheckA, BST_CHECKED);
      CheckRadioButton(d, kRadio1, kRadio2, kRadio1);
      for (const char* s : {"Left Arrow", "Right Arrow", "Enter"})
        SendDlgItemMessage(d, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      // A selection made by the program sends no CBN_SELCHANGE; the modal test counts on this when
      // it expects exactly one, from the scripted pick.
      SendDlgItemMessage(d, kCombo, CB_SETCURSEL, 0, 0);
      SetTimer(d, 1, 100, nullptr);
      return TRUE;
    case WM_TIMER: ++dlog.timer_ticks; return TRUE;
    case WM_COMMAND:
      // Logged before the id is looked at, so the list holds one entry for each WM_COMMAND, in the
      // order they came.
      dlog.clicks.push_back(LOWORD(w));
      // The high word tells a new selection from a button's click, whose code is 0.
      if (HIWORD(w) == CBN_SELCHANGE) ++dlog.selchanges;
      // The click on B is the moment at which the owner is examined, while the dialog's loop is
      // running.
      if (LOWORD(w) == kCheckB) {
        dlog.owner_active_popup = GetLastActivePopup(owner_window);
        dlog.owner_enabled = IsWindowEnabled(owner_window);
      }
      if (LOWORD(w) == IDOK) {
        dlog.checked_a = IsDlgButtonChecked(d, kCheckA) == BST_CHECKED;
        dlog.checked_b = IsDlgButtonChecked(d, kCheckB) == BST_CHECKED;
        dlog.radio2 = IsDlgButtonChecked(d, kRadio2) == BST_CHECKED;
        dlog.combo = SendDlgItemMessage(d, kCombo, CB_GETCURSEL, 0, 0);
        // A modeless dialog is merely hidden by EndDialog, so without this its timer would go on
        // ticking.
        KillTimer(d, 1);
        EndDialog(d, 1);
      }
      if (LOWORD(w) == IDCANCEL) {
        KillTimer(d, 1);
        EndDialog(d, -1);
      }
      return TRUE;
    default: return FALSE;
  }
}

// The log is cleared and the owner created after the base class has set up; the pump then drains
// the creation messages, so a test starts with a quiet queue.
class Dialogs : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    register_dialog();
    dlog = DialogLog{};
    owner_window = make_window();
    pump();
  }
};

// In the script 3321 is box B, 3101 and 3102 are the radio buttons, 3304 is the combo box and 1 is
// IDOK. The radio group goes Two, One, Two, and pick 2 selects the third entry, "Enter".
TEST_F(Dialogs, AModalDialogRunsItsOwnLoopWithTimersAndScriptedClicks) {
  ASSERT_TRUE(vz::platform::win32::load_script(
      "150 click 3321; 260 click 3102; 300 pick 3304 2; 320 click 3101; 330 click 3102;"
      "450 click 1",
      nullptr));
  std::uint32_t t0 = now();
  // The 77 is handed through to WM_INITDIALOG as its lParam.
  INT_PTR r = DialogBoxParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(10012), owner_window,
                             test_dialog_proc, 77);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(dlog.init_param, 77);
  EXPECT_TRUE(dlog.checked_a);
  EXPECT_TRUE(dlog.checked_b);
  EXPECT_TRUE(dlog.radio2);
  EXPECT_EQ(dlog.combo, 2);
  EXPECT_EQ(dlog.selchanges, 1);
  EXPECT_EQ(dlog.timer_ticks, 4);  // at 100, 200, 300, 400 ms
  EXPECT_GE(now() - t0, 450u);
  // A pick from the combo box shows up as one command, just as a click does.
  EXPECT_EQ(dlog.clicks, (std::vector<int>{kCheckB, kRadio2, kCombo, kRadio1, kRadio2, IDOK}));
  // During the dialog its owner was disabled and the dialog its last active pop-up.
  EXPECT_FALSE(dlog.owner_enabled);
  EXPECT_NE(dlog.owner_active_popup, owner_window);
  EXPECT_NE(dlog.owner_active_popup, nullptr);
  // The owner has to be enabled and active again by the time the call returns.
  EXPECT_TRUE(IsWindowEnabled(owner_window));
  EXPECT_EQ(GetActiveWindow(), owner_window);
  EXPECT_FALSE(IsWindow(dlog.owner_active_popup));
}

// A dialog that opens late (a loaded machine, a slow start) still gets the clicks meant for it:
// the items after an await count from the moment its control shows. Without the await both
// clicks would have fallen on no dialog half a second before it opened.
TEST_F(Dialogs, ClicksAfterAnAwaitWaitForTheirDialogAndCountFromIt) {
  ASSERT_TRUE(
      vz::platform::win32::load_script("0 await 3321; 150 click 3321; 170 click 1", nullptr));
  // Half a second passes with no dialog open, well beyond both click times.
  clk::fake::advance(500);
  pump();
  // Still waiting, so nobody is there to cancel the dialog when it opens.
  EXPECT_FALSE(vz::platform::win32::input_exhausted());
  // Taken after the stall, so the bounds below measure the dialog's own time: the last click is
  // due 170 ms after the control shows.
  const std::uint32_t t0 = now();
  EXPECT_EQ(
      DialogBox(GetModuleHandle(nullptr), MAKEINTRESOURCE(10012), owner_window, test_dialog_proc),
      1);
  EXPECT_EQ(dlog.clicks, (std::vector<int>{kCheckB, IDOK}));
  EXPECT_TRUE(dlog.checked_b);
  EXPECT_GE(now() - t0, 170u);
  EXPECT_LT(now() - t0, 400u);
  EXPECT_TRUE(vz::platform::win32::input_exhausted());
}

// Escape or Enter that ends a dialog is the dialog's: the window behind it does not see it held
// (a game reading the keyboard would take it as a press of its own), while a key held from
// before stays held.
TEST_F(Dialogs, TheKeyThatEndsADialogIsNotSeenHeldAfterIt) {
  for (BYTE vk : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(vk);
    // The left arrow goes down and is not released by this script. A key without "down" or "up" is
    // pressed and then released 100 ms later, so the release at 150 ms is still to come when the
    // press at 50 ms ends the dialog.
    ASSERT_TRUE(
        vz::platform::win32::load_script("0 key left down; 50 key " + std::to_string(vk), nullptr));
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);  // left goes down
    DialogBox(nullptr, MAKEINTRESOURCE(10012), owner_window, test_dialog_proc);
    EXPECT_EQ(dlog.clicks.back(), vk == VK_ESCAPE ? IDCANCEL : IDOK);
    EXPECT_EQ(GetKeyState(vk) & 0x8000, 0);
    // The top bit of the result is set while the key is down.
    EXPECT_NE(GetKeyState(VK_LEFT) & 0x8000, 0);
    // This goes past the late release at 150 ms, which must not bring the key back either.
    clk::fake::advance(200);
    pump();
    EXPECT_EQ(GetKeyState(vk) & 0x8000, 0);
    // What is left of this pass's script must not run into the next one.
    vz::platform::win32::clear_input();
  }
}

// With no input to come, nobody could end the dialog, so it is cancelled for the user. Both calls
// return -1, for different reasons: the first through the procedure's Cancel, as the click log
// shows, the second because no template 4711 exists.
TEST_F(Dialogs, NobodyThereCancelsAndAMissingTemplateFails) {
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(10012), owner_window, test_dialog_proc), -1);
  EXPECT_EQ(dlog.clicks, (std::vector<int>{IDCANCEL}));
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(4711), owner_window, test_dialog_proc), -1);
  // A dialog that could not open must not leave its owner disabled.
  EXPECT_TRUE(IsWindowEnabled(owner_window));
}

// The dialog's own loop meets the quit message first. It must pass it on with its exit code, or
// the program's main loop would not learn that it should end.
TEST_F(Dialogs, TheQuitMessageEndsTheDialogAndStaysQueued) {
  PostQuitMessage(4);
  DialogBox(nullptr, MAKEINTRESOURCE(10012), owner_window, test_dialog_proc);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 4u);
}

TEST_F(Dialogs, AModelessDialogIsDrivenDirectly) {
  // CreateDialog returns at once and runs no loop, and the dialog stays hidden until ShowWindow.
  HWND d = CreateDialog(nullptr, MAKEINTRESOURCE(10012), owner_window, test_dialog_proc);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetParent(d), owner_window);
  EXPECT_FALSE(vz::platform::win32::ClickDlgItem(d, kCheckA));  // not shown yet
  ShowWindow(d, SW_SHOW);
  EXPECT_TRUE(vz::platform::win32::ClickDlgItem(d, kCheckA));
  // WM_INITDIALOG had checked A, so the click clears it.
  EXPECT_EQ(IsDlgButtonChecked(d, kCheckA), BST_UNCHECKED);
  EXPECT_TRUE(vz::platform::win32::PickComboItem(d, kCombo, 1));
  // The box holds three entries, 0 to 2, so 3 is out of range.
  EXPECT_FALSE(vz::platform::win32::PickComboItem(d, kCombo, 3));
  EXPECT_FALSE(vz::platform::win32::ClickDlgItem(d, 9999));
  char buf[32];
  // "Right Arrow" is 11 characters without its terminator.
  EXPECT_EQ(SendDlgItemMessage(d, kCombo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf)), 11);
  EXPECT_STREQ(buf, "Right Arrow");
  SetDlgItemText(d, 3223, "Gamepad");
  GetDlgItemText(d, 3223, buf, sizeof buf);
  EXPECT_STREQ(buf, "Gamepad");
  // A greyed control cannot be clicked.
  EnableWindow(GetDlgItem(d, kCheckB), FALSE);
  EXPECT_FALSE(vz::platform::win32::ClickDlgItem(d, kCheckB));
  EXPECT_EQ(IsDlgButtonChecked(d, kCheckB), BST_UNCHECKED);
  // Escape in a dialog is its Cancel.
  MSG m{GetDlgItem(d, kCombo), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessage(d, &m));
  EXPECT_EQ(dlog.clicks.back(), IDCANCEL);
  // The first message was for a control inside the dialog; this one is for the owner, so the
  // dialog must leave it to the caller.
  MSG other{owner_window, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  EXPECT_FALSE(IsDialogMessage(d, &other));
  // Cancel has merely hidden the dialog, so it still has to be destroyed.
  DestroyWindow(d);
  EXPECT_FALSE(IsWindow(GetDlgItem(d, kCheckA)));
}

// The keys reach a shown modeless dialog through any loop that dispatches them (the program's
// own does not ask the dialog first): Enter is its default button, Escape its Cancel, and the
// window behind it does not see them as its own.
TEST_F(Dialogs, EnterAndEscapeWorkAModelessDialog) {
  HWND d = CreateDialog(nullptr, MAKEINTRESOURCE(10012), owner_window, test_dialog_proc);
  ASSERT_NE(d, nullptr);
  ShowWindow(d, SW_SHOW);
  pump();
  // From here on, a WM_KEYDOWN in the record means that a key got past the dialog.
  seen().clear();
  for (BYTE vk : {VK_RETURN, VK_ESCAPE}) {
    ShowWindow(d, SW_SHOW);  // each ends (hides) the dialog
    ASSERT_TRUE(vz::platform::win32::load_script("0 key " + std::to_string(vk), nullptr));
    pump();
  }
  EXPECT_EQ(dlog.clicks, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(count(WM_KEYDOWN), 0);
  // Hidden, it takes no more keys.
  ASSERT_FALSE(IsWindowVisible(d));
  // The owner takes the focus back, so the same Escape now arrives there as an ordinary key.
  SetActiveWindow(owner_window);
  ASSERT_TRUE(vz::platform::win32::load_script("0 key " + std::to_string(VK_ESCAPE), nullptr));
  pump();
  EXPECT_EQ(dlog.clicks.size(), 2u);
  EXPECT_EQ(count(WM_KEYDOWN), 1);
  DestroyWindow(d);
}

TEST_F(Dialogs, ATemplateRegisteredTwiceIsRefusedLoudlyAndTheFirstStays) {
  // It has no controls, so finding the combo box later shows that the first template was used.
  DialogTemplate other;
  other.title = "Other";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(RegisterDialogResource(10012, other));
  EXPECT_TRUE(RegisterDialogResource("Named", other));
  EXPECT_FALSE(RegisterDialogResource("NAMED", other));  // names are one without regard to case
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("#10012 is registered twice"), std::string::npos) << err;
  EXPECT_NE(err.find("NAMED is registered twice"), std::string::npos) << err;
  HWND d = CreateDialog(nullptr, MAKEINTRESOURCE(10012), owner_window, test_dialog_proc);
  ASSERT_NE(d, nullptr);
  char title[32];
  GetWindowText(d, title, sizeof title);
  EXPECT_STREQ(title, "Test Dialog");
  EXPECT_NE(GetDlgItem(d, kCombo), nullptr);
  DestroyWindow(d);
}

TEST_F(Win32Test, AnIconIsLoadedByItsNameAndItsClassHasIt) {
  // The number of pixels has to be width times height: 2 x 1 needs these two, while the 2 x 2 icon
  // below brings one of its four.
  IconTemplate dot{2, 1, {0xFFFF0000, 0x00000000}};
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(RegisterIconResource("Dot", IconTemplate{2, 2, {0xFFFF0000}}));  // too few pixels
  // The refused icon must not have taken the name, so the same name still works here.
  EXPECT_TRUE(RegisterIconResource("Dot", dot));
  EXPECT_FALSE(RegisterIconResource("DOT", dot));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Dot has pixels that do not match its size"), std::string::npos) << err;
  EXPECT_NE(err.find("DOT is registered twice"), std::string::npos) << err;
  EXPECT_EQ(LoadIcon(nullptr, "Other"), nullptr);
  // Found in another case than it was registered in, like the other resource names.
  HICON icon = LoadIcon(nullptr, "dot");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(vz::platform::win32::headless::icon_picture(icon), nullptr);
  EXPECT_EQ(vz::platform::win32::headless::icon_picture(icon)->argb, dot.argb);
  WNDCLASSA wc{};
  wc.lpfnWndProc = recording_proc;
  wc.lpszClassName = "WithIcon";
  wc.hIcon = icon;
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND h = CreateWindowEx(0, "WithIcon", "i", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  EXPECT_EQ(GetClassLongPtr(h, GCLP_HICON), reinterpret_cast<ULONG_PTR>(icon));
  // The window class of the fixture sets no icon, so the answer is 0.
  EXPECT_EQ(GetClassLongPtr(make_window(), GCLP_HICON), 0u);
}

// A dialog with an address box and a list of places: a double click on a place, or OK, takes
// the typed address.
constexpr int kAddress = 2004, kPlaces = 2001;

// Filled by address_dialog_proc; the text stays empty if the dialog is cancelled.
struct AddressLog {
  std::vector<std::string> changes;  // the text at each EN_CHANGE
  std::string taken;
  int double_clicks = 0;
};
AddressLog alog;

// A double click and OK share one path: both keep the typed text and return the index of the
// selected place. With nothing selected that index is LB_ERR, which is -1, the same result as
// Cancel.
INT_PTR address_dialog_proc(HWND d, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) {
    // This first text is not expected among the logged changes; the tests look for typed text
    // alone.
    SetDlgItemText(d, kAddress, "127.0.0.1");
    for (const char* s : {"Lair", "Arena"})
      SendDlgItemMessage(d, kPlaces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    return TRUE;
  }
  if (m != WM_COMMAND) return FALSE;
  char text[64];
  // Read at each command, so the log has the text as it stood at that moment.
  GetDlgItemText(d, kAddress, text, sizeof text);
  if (LOWORD(w) == kAddress && HIWORD(w) == EN_CHANGE) alog.changes.push_back(text);
  if (LOWORD(w) == kPlaces && HIWORD(w) == LBN_DBLCLK) ++alog.double_clicks;
  if ((LOWORD(w) == kPlaces && HIWORD(w) == LBN_DBLCLK) || LOWORD(w) == IDOK) {
    alog.taken = text;
    EndDialog(d, SendDlgItemMessage(d, kPlaces, LB_GETCURSEL, 0, 0));
  }
  if (LOWORD(w) == IDCANCEL) EndDialog(d, -1);
  return TRUE;
}

class AddressDialog : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    DialogTemplate d;
    d.title = "Where";
    d.controls = {
        {"STATIC", "Host address:", 0, 0, {}},
        {"EDIT", "", kAddress, WS_BORDER | WS_GROUP, {}},
        {"LISTBOX", "", kPlaces, LBS_NOTIFY | WS_GROUP, {}},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, {}},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON, {}},
    };
    // The registration has to succeed for every test, so nothing may hold this number from an
    // earlier one.
    ASSERT_TRUE(RegisterDialogResource(10002, d));
    alog = AddressLog{};
    owner = make_window();
    pump();
  }
  HWND owner = nullptr;
};

TEST_F(AddressDialog, WhatIsTypedIsReadBackAndADoubleClickChooses) {
  ASSERT_TRUE(vz::platform::win32::load_script(
      "100 type 2004 10.0.0.7; 150 pick 2001 0; 200 dblclick 2001 1", nullptr));
  // The result 1 is the index of "Arena": the double click moved the selection from 0 before the
  // dialog heard of it.
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(10002), owner, address_dialog_proc), 1);
  EXPECT_EQ(alog.changes, (std::vector<std::string>{"10.0.0.7"}));
  EXPECT_EQ(alog.double_clicks, 1);
  EXPECT_EQ(alog.taken, "10.0.0.7");
}

TEST_F(AddressDialog, TypingNeedsAShownEnabledEditBox) {
  HWND d = CreateDialog(nullptr, MAKEINTRESOURCE(10002), owner, address_dialog_proc);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(vz::platform::win32::TypeDlgItemText(d, kAddress, "hidden"));
  ShowWindow(d, SW_SHOW);
  // The dialog is shown by now, but this control is a button and takes no text.
  EXPECT_FALSE(vz::platform::win32::TypeDlgItemText(d, IDOK, "a button"));
  EXPECT_TRUE(vz::platform::win32::TypeDlgItemText(d, kAddress, "host.example"));
  // The refused text must leave both the box and the list of changes as they were.
  EnableWindow(GetDlgItem(d, kAddress), FALSE);
  EXPECT_FALSE(vz::platform::win32::TypeDlgItemText(d, kAddress, "greyed"));
  char text[64];
  GetDlgItemText(d, kAddress, text, sizeof text);
  EXPECT_STREQ(text, "host.example");
  EXPECT_EQ(alog.changes, (std::vector<std::string>{"host.example"}));
  // A double click on a list without LBS_NOTIFY would only select; this one tells the dialog.
  EXPECT_TRUE(vz::platform::win32::DoubleClickListItem(d, kPlaces, 0));
  EXPECT_EQ(alog.double_clicks, 1);
  EXPECT_EQ(alog.taken, "host.example");
  EXPECT_FALSE(vz::platform::win32::DoubleClickListItem(d, kPlaces, 2));
  DestroyWindow(d);
}

}  // namespace
