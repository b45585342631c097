// Windows, the message queue, menus, dialogs, message boxes and the keyboard: the user side of
// our Win32-style layer, with the semantics the host and the graphics library rely on. One
// thread; window procedures run inside SendMessage, DispatchMessage and the modal loops.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/types.h"

namespace win32 {

// --- Window classes and windows -------------------------------------------------------------

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy, cx, y, x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

HINSTANCE GetModuleHandle(LPCSTR name);

ATOM RegisterClass(const WNDCLASSA* wc);
BOOL UnregisterClass(LPCSTR name, HINSTANCE inst);
BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, WNDCLASSA* out);

// For a top-level window x, y, width, height give the window rectangle (frame included); for a
// child they are relative to the parent's client area. `menu` is the menu of a top-level window
// or the control id of a child. The class's menu name is loaded when `menu` is null.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE inst, void* param);
inline HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int w, int h,
                         HWND parent, HMENU menu, HINSTANCE inst, void* param) {
  return CreateWindowEx(0, className, title, style, x, y, w, h, parent, menu, inst, param);
}
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
HWND FindWindow(LPCSTR className, LPCSTR title);
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT cmd);  // GW_OWNER only
constexpr UINT GW_OWNER = 4;

BOOL ShowWindow(HWND hwnd, int cmd);
BOOL UpdateWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL GetWindowRect(HWND hwnd, RECT* r);
BOOL AdjustWindowRect(RECT* r, DWORD style, BOOL menu);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);

BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buf, int size);

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// The icon or cursor of a window's class (GCLP_HICON, GCLP_HCURSOR); 0 for other indexes.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

// Activation and focus. One application: the active window is the foreground window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hwnd);
HWND GetLastActivePopup(HWND hwnd);

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int GetSystemMetrics(int index);

// --- Messages -------------------------------------------------------------------------------

// Takes the next message without waiting: posted messages in order, then the quit message,
// then paint, then timers. `filterMin`/`filterMax` 0, 0 take every message.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
// Waits for the next message; FALSE for the quit message.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL WaitMessage();
// Waits until a message is there or `ms` milliseconds have passed, whichever comes first; window
// system input that arrives meanwhile ends the wait at once. No handles here (`count` 0):
// WAIT_OBJECT_0 + count when a message is there, else WAIT_TIMEOUT.
DWORD MsgWaitForMultipleObjects(DWORD count, const void* const* handles, BOOL waitAll, DWORD ms,
                                DWORD wakeMask);
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD QS_ALLINPUT = 0x04FF;
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int code);
DWORD GetMessageTime();

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- Keyboard, cursor -----------------------------------------------------------------------

// 256 bytes, one per virtual key: 0x80 down, 0x01 toggled; reflects the key messages taken
// from the queue so far.
BOOL GetKeyboardState(BYTE* state);
// Replaces the state GetKeyboardState and GetKeyState report, until the next key message is taken.
BOOL SetKeyboardState(const BYTE* state);
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);

HCURSOR LoadCursor(HINSTANCE inst, int id);
HICON LoadIcon(HINSTANCE inst, ResourceId id);
HCURSOR SetCursor(HCURSOR cursor);
int ShowCursor(BOOL show);
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* p);

BOOL MessageBeep(UINT type);

// --- Message boxes --------------------------------------------------------------------------

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// --- Menus ----------------------------------------------------------------------------------

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
HMENU LoadMenu(HINSTANCE inst, ResourceId name);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int pos);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int pos);
// Previous state (MF_GRAYED/MF_DISABLED bits), or -1 when the item does not exist.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Previous check state (MF_CHECKED or MF_UNCHECKED), or -1.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's flags, or -1 when it does not exist.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buf, int size, UINT flags);
BOOL DrawMenuBar(HWND hwnd);

// --- Dialogs --------------------------------------------------------------------------------

// Runs a modal dialog from a registered template; returns the EndDialog result, or -1 when the
// template does not exist.
INT_PTR DialogBoxParam(HINSTANCE inst, ResourceId name, HWND parent, DLGPROC proc, LPARAM param);
inline INT_PTR DialogBox(HINSTANCE inst, ResourceId name, HWND parent, DLGPROC proc) {
  return DialogBoxParam(inst, name, parent, proc, 0);
}
HWND CreateDialogParam(HINSTANCE inst, ResourceId name, HWND parent, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE inst, ResourceId name, HWND parent, DLGPROC proc) {
  return CreateDialogParam(inst, name, parent, proc, 0);
}
BOOL EndDialog(HWND dlg, INT_PTR result);
BOOL IsDialogMessage(HWND dlg, MSG* msg);
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

HWND GetDlgItem(HWND dlg, int id);
int GetDlgCtrlID(HWND hwnd);
BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text);
UINT GetDlgItemText(HWND dlg, int id, LPSTR buf, int size);
BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win32
