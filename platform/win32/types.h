// Basic types, handles and constants of our Win32-style layer. The names and values are those
// the host and the graphics library are written against; the declarations are our own, and
// only what those callers use is here.
#pragma once

#include <cstdint>
#include <string>

namespace win32 {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using BOOL = int;
using ATOM = WORD;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCSTR = const char*;
using LPSTR = char*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles are pointers to objects the layer owns; a destroyed object stays allocated and marked
// dead, so a stale handle is recognised instead of reaching freed memory.
struct Window;
struct Menu;
struct Instance;
struct DeviceContext;
// Brushes, icons and cursors share this one type, so HBRUSH, HICON and HCURSOR are the same type
// to the compiler and passing one for another raises no error.
struct GdiObject;
using HWND = Window*;
using HMENU = Menu*;
using HINSTANCE = Instance*;
using HMODULE = Instance*;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HBRUSH = GdiObject*;
using HICON = GdiObject*;
using HCURSOR = GdiObject*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
  LONG x, y;
};
// By the Win32 convention right and bottom lie just outside the area, so the width is right - left
// with no 1 added.
struct RECT {
  LONG left, top, right, bottom;
};
// Compares edges, not areas: {0,0,0,0} and {5,5,5,5} are both empty but not equal.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// LOWORD and HIWORD see only the low 32 bits: 0x00020001 gives 1 and 2, and whatever a 64-bit
// value holds above them is dropped.
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
// `hi` is widened before the shift; as a WORD it would be promoted to int, and 0x8000 << 16 would
// reach the sign bit. MAKEWPARAM(5, 1) is 0x00010005.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
  return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16);
}
// The halves are joined as an unsigned DWORD, so with 64-bit pointers a high word of 0xFFFF gives
// a positive LPARAM. Take the halves out again with the word macros rather than by the sign of the
// whole.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
// The cast through SHORT restores the sign, as a point left of the client area has a negative x: a
// low word of 0xFFFB is -5, where LOWORD alone would give 65531.
constexpr LONG GET_X_LPARAM(LPARAM l) {
  return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l)));
}
constexpr LONG GET_Y_LPARAM(LPARAM l) {
  return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l)));
}

// A resource named by number or by text ("MAINMENU", MAKEINTRESOURCE(10012)).
class ResourceId {
 public:
  // `id` must not be negative, since the sign is what tells numbers from names. A literal 0 picks
  // this overload; nullptr picks the one below.
  ResourceId(int id) : number_(id) {}  // NOLINT: numbers convert like MAKEINTRESOURCE
  // The -1 marks the resource as named. The text is copied, so the caller's buffer need not
  // outlive this object, and null becomes an empty name because std::string must not be built from
  // a null pointer.
  ResourceId(const char* name) : number_(-1), name_(name ? name : "") {}  // NOLINT
  bool is_number() const { return number_ >= 0; }
  // Gives -1 for a named resource, so ask is_number() first.
  int number() const { return number_; }
  // Empty for a numbered resource. The reference is to the member and must not be kept longer than
  // this object.
  const std::string& name() const { return name_; }
  // One string for both forms, fit for a lookup by text: 10012 gives "#10012" and "MAINMENU" gives
  // itself, with its case kept. The name "#10012" gives the same key as the number, which agrees
  // with how Win32 reads such names.
  std::string key() const {
    if (!is_number()) return name_;
    std::string k = "#";
    return k.append(std::to_string(number_));
  }

 private:
  int number_;
  std::string name_;
};
// Returns an object where Win32 disguises the number as a string pointer, so is_number() need not
// inspect a pointer's value.
inline ResourceId MAKEINTRESOURCE(int id) { return ResourceId(id); }

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
// The low word of wParam is the menu or control id and the high word the notification code; lParam
// is the control's handle, or 0 from a menu.
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_DEVICECHANGE = 0x0219;
// Not a message but a wParam value of WM_DEVICECHANGE.
constexpr WPARAM DBT_DEVNODES_CHANGED = 0x0007;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
// A program's own messages start here. The system and control messages in this header, the BM_,
// CB_ and LB_ ones included, share one number space and all lie below it.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Key-state bits of mouse messages (wParam).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// WM_ACTIVATE, WM_SIZE, WM_SYSCOMMAND parameters.
constexpr WORD WA_INACTIVE = 0;
// Compare these with LOWORD(wParam): in Win32 the high word of WM_ACTIVATE's wParam says
// separately whether the window is minimized.
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
// Win32 uses the low four bits of WM_SYSCOMMAND's wParam itself, so mask before comparing: 0xF012
// & 0xFFF0 is 0xF010, SC_MOVE.
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// Key data bits of keyboard messages (lParam).
constexpr LPARAM KF_EXTENDED_BIT = 1L << 24;
constexpr LPARAM KF_ALTDOWN_BIT = 1L << 29;
// Set on a key-down message when the key was already down, which tells an automatic repeat from a
// first press.
constexpr LPARAM KF_REPEAT_BIT = 1L << 30;
constexpr LPARAM KF_UP_BIT = 1L << 31;
// The same bit as KF_ALTDOWN_BIT after HIWORD has shifted it by 16: bit 29 becomes bit 13, 0x2000.
constexpr WORD KF_ALTDOWN = 0x2000;  // in HIWORD(lParam)

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0 and cannot be tested with &; a window is overlapped when neither WS_POPUP nor
// WS_CHILD is set.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
// Equals WS_BORDER | WS_DLGFRAME, so a title bar is present only if (style & WS_CAPTION) ==
// WS_CAPTION; a nonzero result alone may mean just a border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// These two reuse the bits of WS_GROUP and WS_TABSTOP: they mean boxes in the title bar on a
// top-level window, and grouping and tab order on a control.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Extended styles are a separate word with its own bits: WS_EX_APPWINDOW has the value of
// WS_THICKFRAME, so the two words must not be mixed.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD DS_MODALFRAME = 0x80;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

// The smallest int, -2147483648. Check for it before doing arithmetic on a position or size, as
// subtracting from it overflows.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
// Markers for SetWindowPos, not windows, so they must not be dereferenced. They are inline const
// because a reinterpret_cast is not allowed in a constexpr initializer.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Get/SetWindowLong indexes.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
// Holds a pointer-sized value. Store pointers with SetWindowLongPtr, since SetWindowLong and
// GetWindowLong pass through a 32-bit LONG.
constexpr int GWLP_USERDATA = -21;
// A dialog procedure's return value says whether it handled the message; the message's own result
// goes here.
constexpr int DWLP_MSGRESULT = 0;
// GetClassLongPtr indexes.
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Message boxes.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// The type is made of fields, not single flags. For 0x134 the masks give 0x4 (Yes and No), 0x30
// (warning icon) and 0x100 (second button, No, is the default).
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
// Mask and compare for equality: MB_ICONEXCLAMATION, 0x30, contains the bits of both MB_ICONHAND
// and MB_ICONQUESTION.
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// Dialog and message-box results, command ids.
constexpr int IDOK = 1;
// No result is 0, which leaves 0 free to mean that nothing was answered yet.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Menus.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
// Rule out the -1 for a missing item before testing this bit: as a UINT, -1 has all bits set and
// would look checked.
constexpr UINT MF_CHECKED = 0x0008;
// With this flag AppendMenu's `idOrPopup` is the submenu's handle instead of a command id.
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

// Buttons, combo boxes and statics as dialog controls.
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
// In Win32 the AUTO kinds change their own check mark when clicked; the plain ones leave that to
// the dialog.
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
// Button kinds are numbers, not flags: BS_AUTORADIOBUTTON, 0x9, contains the bit of
// BS_DEFPUSHBUTTON, so mask and compare for equality.
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
// The length leaves out the terminating null. CB_GETLBTEXT takes no buffer size, so allocate this
// length plus 1 first.
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
// Item 0 is valid, so failure or no selection is -1; keep the result in a signed type.
constexpr LRESULT CB_ERR = -1;
// LBN_SELCHANGE is also 1, so a notification code means something only together with the control
// it came from.
constexpr WORD CBN_SELCHANGE = 1;
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr LRESULT LB_ERR = -1;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD EN_CHANGE = 0x0300;

using COLORREF = DWORD;  // 0x00BBGGRR
// Red is the lowest byte, the reverse of the usual RRGGBB notation: RGB(1, 2, 3) is 0x00030201.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}

// Virtual keys.
constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
// The Alt key.
constexpr BYTE VK_MENU = 0x12;
constexpr BYTE VK_PAUSE = 0x13;
constexpr BYTE VK_CAPITAL = 0x14;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21;
constexpr BYTE VK_NEXT = 0x22;
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_SNAPSHOT = 0x2C;
constexpr BYTE VK_INSERT = 0x2D;
constexpr BYTE VK_DELETE = 0x2E;
constexpr BYTE VK_NUMPAD0 = 0x60;
constexpr BYTE VK_NUMPAD1 = 0x61;
constexpr BYTE VK_NUMPAD2 = 0x62;
constexpr BYTE VK_NUMPAD3 = 0x63;
constexpr BYTE VK_NUMPAD4 = 0x64;
constexpr BYTE VK_NUMPAD5 = 0x65;
constexpr BYTE VK_NUMPAD6 = 0x66;
constexpr BYTE VK_NUMPAD7 = 0x67;
constexpr BYTE VK_NUMPAD8 = 0x68;
constexpr BYTE VK_NUMPAD9 = 0x69;
constexpr BYTE VK_MULTIPLY = 0x6A;
constexpr BYTE VK_ADD = 0x6B;
// 0x6C is skipped between VK_ADD and this, so the operator keys are not one unbroken run.
constexpr BYTE VK_SUBTRACT = 0x6D;
constexpr BYTE VK_DECIMAL = 0x6E;
constexpr BYTE VK_DIVIDE = 0x6F;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F2 = 0x71;
constexpr BYTE VK_F3 = 0x72;
constexpr BYTE VK_F4 = 0x73;
// Function keys are consecutive, so key n is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79.
constexpr BYTE VK_F10 = 0x79;
constexpr BYTE VK_F12 = 0x7B;
constexpr BYTE VK_NUMLOCK = 0x90;
constexpr BYTE VK_SCROLL = 0x91;
constexpr BYTE VK_LSHIFT = 0xA0;
constexpr BYTE VK_RSHIFT = 0xA1;
constexpr BYTE VK_LCONTROL = 0xA2;
constexpr BYTE VK_RCONTROL = 0xA3;
constexpr BYTE VK_LMENU = 0xA4;
constexpr BYTE VK_RMENU = 0xA5;
constexpr BYTE VK_OEM_1 = 0xBA;       // ;
// Named for the plus sign, but it is the key itself, with or without Shift.
constexpr BYTE VK_OEM_PLUS = 0xBB;    // =
constexpr BYTE VK_OEM_COMMA = 0xBC;   // ,
constexpr BYTE VK_OEM_MINUS = 0xBD;   // -
constexpr BYTE VK_OEM_PERIOD = 0xBE;  // .
constexpr BYTE VK_OEM_2 = 0xBF;       // /
constexpr BYTE VK_OEM_3 = 0xC0;       // `
constexpr BYTE VK_OEM_4 = 0xDB;       // [
constexpr BYTE VK_OEM_5 = 0xDC;       // backslash
constexpr BYTE VK_OEM_6 = 0xDD;       // ]
constexpr BYTE VK_OEM_7 = 0xDE;       // '

// Device capabilities.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
// A bit to test in the RASTERCAPS value, not an index; SIZEPALETTE is meaningful only when it is
// set.
constexpr int RC_PALETTE = 0x0100;

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYMENU = 15;

// Stock objects, cursors, icons.
constexpr int BLACK_BRUSH = 4;
constexpr int IDC_ARROW = 32512;
// The same number as IDC_ARROW without conflict, since LoadCursor and LoadIcon look up different
// kinds of resource.
constexpr int IDI_APPLICATION = 32512;

}  // namespace win32
