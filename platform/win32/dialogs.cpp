// Dialogs and their controls as a model: templates, modal and modeless dialogs with their own
// message loop, buttons, check boxes, radio groups, combo boxes and texts.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/win32/internal.h"

namespace vz::platform::win32::detail {
namespace {

// Messages for a dialog window arrive here and go straight to DefDlgProc, which offers them to the
// dialog's own procedure first.
LRESULT dialog_class_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefDlgProc(h, m, w, l); }

void notify(Window* ctl, WORD code) {
  // The message is sent, not posted, so the dialog's handler runs before this returns and may end
  // the dialog or destroy the control. The callers therefore touch nothing of the control after
  // notifying.
  SendMessage(ctl->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ctl->id), code),
              reinterpret_cast<LPARAM>(ctl));
}

// The radio buttons of `ctl`'s group: from the nearest control at or before it that starts a
// group (WS_GROUP) up to the next group start.
void uncheck_group(Window* ctl) {
  Window* p = live(ctl->parent);
  if (!p) return;
  auto& kids = p->children;
  auto at = std::find(kids.begin(), kids.end(), ctl);
  if (at == kids.end()) return;
  // Walks back to the group's start, or to the first child when none has WS_GROUP. With children A
  // (WS_GROUP), B, C and D (WS_GROUP), a click on C gives A as the start; A and B are cleared and
  // the scan stops at D.
  auto first = at;
  while (first != kids.begin() && !(live(*first)->style & WS_GROUP)) --first;
  for (auto it = first; it != kids.end(); ++it) {
    Window* k = live(*it);
    // The start of the group carries WS_GROUP itself, so only a later one ends the scan.
    if (it != first && (k->style & WS_GROUP)) break;
    // Check boxes, push buttons and labels that sit among the radio buttons keep their state.
    // `ctl` is skipped too: its check is set by the caller.
    if (k != ctl && k->control == ControlKind::button &&
        (k->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
      k->checked = false;
  }
}

LRESULT button_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Window* b = live(h);
  if (!b) return 0;
  switch (m) {
    // The kind recorded here is what uncheck_group, IsDialogMessage and ClickDlgItem later test,
    // so it is set at creation.
    case WM_CREATE: b->control = ControlKind::button; return 0;
    case BM_GETCHECK: return b->checked ? BST_CHECKED : BST_UNCHECKED;
    // Only BST_CHECKED checks the button; any other value clears it. Neighbours in a radio group
    // are left alone and no WM_COMMAND is sent, unlike BM_CLICK.
    case BM_SETCHECK: b->checked = w == BST_CHECKED; return 0;
    case BM_CLICK: {
      Window* p = live(b->parent);
      // A click counts only when the button is enabled and visible and its parent is enabled, so a
      // dialog disabled by a modal one on top of it does not react.
      if (!b->enabled || !IsWindowVisible(h) || (p && !p->enabled)) return 0;
      DWORD kind = b->style & BS_TYPEMASK;
      if (kind == BS_GROUPBOX) return 0;
      if (kind == BS_AUTOCHECKBOX) b->checked = !b->checked;
      if (kind == BS_AUTORADIOBUTTON) {
        uncheck_group(b);
        b->checked = true;
      }
      // The check state is changed before the notification, so a handler that asks
      // IsDlgButtonChecked sees the new state.
      notify(b, BN_CLICKED);
      return 0;
    }
    default: return DefWindowProc(h, m, w, l);
  }
}

LRESULT label_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) {
    if (Window* s = live(h)) s->control = ControlKind::label;
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

LRESULT edit_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Window* e = live(h);
  if (!e) return 0;
  switch (m) {
    case WM_CREATE: e->control = ControlKind::edit; return 0;
    // The one place that raises EN_CHANGE; TypeDlgItemText sends this message after it has
    // replaced the text.
    case kEditedMessage: notify(e, EN_CHANGE); return 1;
    default: return DefWindowProc(h, m, w, l);
  }
}

LRESULT combo_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Window* c = live(h);
  if (!c) return 0;
  auto count = static_cast<LRESULT>(c->items.size());
  // The comparison is signed, so an index of -1 passed as a WPARAM is refused along with those
  // past the end.
  auto valid = [&](WPARAM i) {
    return static_cast<LRESULT>(i) >= 0 && static_cast<LRESULT>(i) < count;
  };
  switch (m) {
    case WM_CREATE: c->control = ControlKind::combo; return 0;
    case CB_ADDSTRING:
      // `items` and `item_data` grow and shrink together, so one index serves both. `count` was
      // taken before the addition, so it is the new entry's index: with three entries already
      // there, the fourth returns 3.
      c->items.emplace_back(l ? reinterpret_cast<const char*>(l) : "");
      c->item_data.push_back(0);
      return count;
    case CB_RESETCONTENT:
      c->items.clear();
      c->item_data.clear();
      c->cursel = -1;
      return 0;
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return c->cursel;
    case CB_SETCURSEL:
      // An index out of range, such as -1, is also the way to clear the selection: the result is
      // CB_ERR, but the change has been made.
      if (!valid(w)) {
        c->cursel = -1;
        return CB_ERR;
      }
      c->cursel = static_cast<int>(w);
      return c->cursel;
    case CB_GETLBTEXTLEN: return valid(w) ? static_cast<LRESULT>(c->items[w].size()) : CB_ERR;
    case CB_GETLBTEXT: {
      if (!valid(w)) return CB_ERR;
      // Copies the terminating zero as well, so the caller's buffer needs one character more than
      // CB_GETLBTEXTLEN reports. With a null buffer only the length is returned.
      if (l) std::memcpy(reinterpret_cast<char*>(l), c->items[w].c_str(), c->items[w].size() + 1);
      return static_cast<LRESULT>(c->items[w].size());
    }
    case CB_SETITEMDATA:
      if (!valid(w)) return CB_ERR;
      c->item_data[w] = l;
      return 0;
    case CB_GETITEMDATA: return valid(w) ? c->item_data[w] : CB_ERR;
    // A pick by the user: unlike CB_SETCURSEL it is refused for a disabled box or parent, and it
    // notifies the parent, even when the same entry is picked again. The result, 1 or 0, is what
    // PickComboItem reports.
    case kPickMessage: {
      Window* p = live(c->parent);
      if (!c->enabled || !valid(w) || (p && !p->enabled)) return 0;
      c->cursel = static_cast<int>(w);
      notify(c, CBN_SELCHANGE);
      return 1;
    }
    default: return DefWindowProc(h, m, w, l);
  }
}

// A list box keeps the combo box's list; a double click also sends LBN_DBLCLK.
LRESULT listbox_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Window* c = live(h);
  if (!c) return 0;
  switch (m) {
    // Creation is not passed on to combo_proc, which would record the wrong kind; the list
    // messages below can be, since both controls use the same fields.
    case WM_CREATE: c->control = ControlKind::list; return 0;
    case LB_ADDSTRING: return combo_proc(h, CB_ADDSTRING, w, l);
    case LB_RESETCONTENT: return combo_proc(h, CB_RESETCONTENT, w, l);
    case LB_GETCOUNT: return combo_proc(h, CB_GETCOUNT, w, l);
    case LB_GETCURSEL: return combo_proc(h, CB_GETCURSEL, w, l);
    case LB_SETCURSEL: return combo_proc(h, CB_SETCURSEL, w, l);
    case LB_GETTEXT: return combo_proc(h, CB_GETLBTEXT, w, l);
    case LB_GETTEXTLEN: return combo_proc(h, CB_GETLBTEXTLEN, w, l);
    case LB_GETITEMDATA: return combo_proc(h, CB_GETITEMDATA, w, l);
    case LB_SETITEMDATA: return combo_proc(h, CB_SETITEMDATA, w, l);
    case kPickMessage: {
      Window* p = live(c->parent);
      if (!c->enabled || static_cast<std::size_t>(w) >= c->items.size() || (p && !p->enabled))
        return 0;
      c->cursel = static_cast<int>(w);
      // Each pick sends at most one notification, chosen by `l`: LBN_DBLCLK when it is nonzero,
      // LBN_SELCHANGE otherwise. A list without LBS_NOTIFY still takes the selection, silently.
      if (c->style & LBS_NOTIFY) notify(c, l ? LBN_DBLCLK : LBN_SELCHANGE);
      return 1;
    }
    default: return DefWindowProc(h, m, w, l);
  }
}

HWND create_dialog(HINSTANCE inst, const ResourceId& name, HWND parent, DLGPROC proc, LPARAM param,
                   bool modal) {
  auto& res = state().dialog_resources;
  // The lookup key is built exactly as in RegisterDialogResource; the two must stay alike or
  // templates are not found.
  auto it = res.find(lower(name.key()));
  if (it == res.end()) return nullptr;
  const DialogTemplate tmpl = it->second;  // the procedure may register templates
  HWND owner = top_level(parent);
  RECT area;
  if (Window* o = live(owner))
    area = client_rect_in_screen(*o);
  else
    GetWindowRect(GetDesktopWindow(), &area);
  int w = tmpl.rect.right - tmpl.rect.left;
  int h = tmpl.rect.bottom - tmpl.rect.top;
  // Centred over the owner, or the desktop without one. A 200 wide dialog over an area from 0 to
  // 640 starts at 220; one wider than its area could start left of the screen, so the result is
  // held at 0.
  int x = std::max<int>(0, area.left + (area.right - area.left - w) / 2);
  int y = std::max<int>(0, area.top + (area.bottom - area.top - h) / 2);
  // Created hidden, so that it appears only after WM_INITDIALOG has filled it in, and as a
  // top-level window whatever the template says.
  DWORD style = tmpl.style & ~(WS_VISIBLE | WS_CHILD);
  HWND d = CreateWindowEx(0, "#32770", tmpl.title.c_str(), style, x, y, w, h, owner, nullptr, inst,
                          nullptr);
  Window* dw = live(d);
  if (!dw) return nullptr;
  dw->is_dialog = true;
  dw->dlg_modal = modal;
  HWND first = nullptr;
  for (const DialogControlTemplate& c : tmpl.controls) {
    HWND ctl = CreateWindowEx(
        0, c.cls.c_str(), c.text.c_str(), WS_CHILD | WS_VISIBLE | c.style, c.rect.left, c.rect.top,
        c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, d,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(c.id)), inst, nullptr);
    if (!first) first = ctl;
  }
  // Attached only once the controls exist: the procedure's first message is then WM_INITDIALOG,
  // and it can reach the controls from there.
  dw->dlg_proc = proc;
  SendMessage(d, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The procedure may have destroyed the dialog during WM_INITDIALOG; the caller then gets null,
  // as when creation fails.
  if (!live(d)) return nullptr;
  // Modal dialogs are shown by DialogBoxParam instead, whether or not the template has WS_VISIBLE.
  if (!modal && (tmpl.style & WS_VISIBLE)) ShowWindow(d, SW_SHOW);
  return d;
}

}  // namespace

// Has to run before the first dialog is created, since create_dialog makes its window from
// "#32770" and its controls from the class names in their templates.
void register_builtin_classes() {
  struct Builtin {
    const char* name;
    WNDPROC proc;
  };
  const Builtin classes[] = {{"#32770", dialog_class_proc}, {"BUTTON", button_proc},
                             {"STATIC", label_proc},        {"EDIT", edit_proc},
                             {"COMBOBOX", combo_proc},      {"LISTBOX", listbox_proc}};
  for (const Builtin& b : classes) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = b.proc;
    wc.lpszClassName = b.name;
    RegisterClass(&wc);
  }
}

}  // namespace vz::platform::win32::detail

namespace win32 {

using namespace vz::platform::win32::detail;

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* d = live(dlg);
  if (!d) return 0;
  if (d->dlg_proc) {
    // Cleared for each message, so a procedure that handles one without setting a result returns 0
    // and not the result of an earlier message.
    d->msg_result = 0;
    INT_PTR handled = d->dlg_proc(dlg, msg, wParam, lParam);
    // WM_INITDIALOG returns the procedure's own value; other handled messages return `msg_result`.
    // The window is looked up again because the procedure may have destroyed it.
    if (handled) return (msg == WM_INITDIALOG || !live(dlg)) ? handled : live(dlg)->msg_result;
  }
  switch (msg) {
    case WM_CLOSE:
      // The close box of a dialog is its Cancel.
      PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case WM_INITDIALOG:
    case WM_COMMAND: return 0;
    default: return DefWindowProc(dlg, msg, wParam, lParam);
  }
}

HWND CreateDialogParam(HINSTANCE inst, ResourceId name, HWND parent, DLGPROC proc, LPARAM param) {
  return create_dialog(inst, name, parent, proc, param, false);
}

INT_PTR DialogBoxParam(HINSTANCE inst, ResourceId name, HWND parent, DLGPROC proc, LPARAM param) {
  HWND owner = top_level(parent);
  // An owner that was already disabled, for instance by an outer modal dialog, is left disabled
  // when this one closes.
  bool owner_was_enabled = owner && IsWindowEnabled(owner);
  if (owner_was_enabled) EnableWindow(owner, FALSE);
  // Taken before the dialog can receive input. Afterwards a key that was up here loses its down
  // bit 0x80 but keeps the others: 0x81 becomes 0x01.
  const std::array<BYTE, 256> keys_before = state().keys;
  HWND d = create_dialog(inst, name, parent, proc, param, true);
  Window* dw = d;  // stays allocated after it is destroyed
  if (d) {
    // The procedure may call EndDialog while handling WM_INITDIALOG; the dialog is then never
    // shown and the loop is not entered.
    if (!dw->dlg_ended) ShowWindow(d, SW_SHOW);
    while (live(d) && !dw->dlg_ended) {
      vz::platform::win32::ModalIdle();
      MSG m;
      // Messages of all the thread's windows are taken, so those behind the dialog go on being
      // served while it is open.
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
          // The quit message ends the dialog and goes on to the outer loop.
          PostQuitMessage(static_cast<int>(m.wParam));
          break;
        }
        if (!IsDialogMessage(d, &m)) {
          TranslateMessage(&m);
          DispatchMessage(&m);
        }
        // The queue is emptied before the code below waits or cancels the dialog.
        continue;
      }
      if (backend().unattended()) {
        // Nobody is there to answer: the dialog is cancelled.
        SendMessage(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // A procedure that ignores the Cancel command would otherwise keep an unattended run in
        // this loop forever.
        if (live(d) && !dw->dlg_ended) EndDialog(d, IDCANCEL);
      } else {
        // Until a message comes, or the idle work's next turn (it answers a network peer).
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      }
    }
  }
  // A key that went down in the dialog (Enter or Escape that ended it) was the dialog's: the
  // windows behind it see it up, not as a press of their own.
  for (std::size_t vk = 0; vk < keys_before.size(); ++vk)
    if (!(keys_before[vk] & 0x80)) state().keys[vk] &= 0x7F;
  if (owner_was_enabled && live(owner)) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  if (!d) return -1;
  // A dialog that was destroyed directly or left because of WM_QUIT has no result of its own and
  // gives 0; -1 above means it could not be created.
  INT_PTR result = dw->dlg_ended ? dw->dlg_result : 0;
  if (live(d)) DestroyWindow(d);
  return result;
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
  Window* d = live(dlg);
  if (!d || !d->is_dialog) return FALSE;
  // Only marks the dialog as ended. For a modal one the loop in DialogBoxParam sees the flag once
  // the current message is done, and destroys the window there; a modeless one is hidden but stays
  // alive.
  d->dlg_ended = true;
  d->dlg_result = result;
  if (!d->dlg_modal) ShowWindow(dlg, SW_HIDE);
  return TRUE;
}

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
  Window* d = live(dlg);
  // FALSE leaves the message to the caller. TRUE means it was consumed or already dispatched here,
  // so the caller must not dispatch it again.
  if (!d || !msg || !is_descendant(msg->hwnd, dlg)) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
      if (msg->wParam == VK_ESCAPE) {
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      } else if (msg->wParam == VK_RETURN) {
        // Enter presses the default push button; if several have that style the last child wins,
        // and without one the command is IDOK.
        int id = IDOK;
        for (HWND c : d->children)
          if (live(c)->control == ControlKind::button &&
              (live(c)->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            id = live(c)->id;
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
      }
      return TRUE;
    case WM_KEYUP:
    case WM_CHAR: return TRUE;
    default: DispatchMessage(msg); return TRUE;
  }
}

HWND GetDlgItem(HWND dlg, int id) {
  Window* d = live(dlg);
  if (!d) return nullptr;
  // Searches direct children in order, so of two controls with the same id the first is found.
  for (HWND c : d->children)
    if (live(c) && live(c)->id == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = live(hwnd);
  return (w && w->is_child()) ? w->id : 0;
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR text) {
  return SetWindowText(GetDlgItem(dlg, id), text);
}

UINT GetDlgItemText(HWND dlg, int id, LPSTR buf, int size) {
  return static_cast<UINT>(GetWindowText(GetDlgItem(dlg, id), buf, size));
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
  std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(dlg, id, s.c_str());
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  return static_cast<UINT>(SendMessage(GetDlgItem(dlg, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  if (!live(dlg)) return FALSE;
  // Goes by the id range and ignores WS_GROUP; ids without a control are skipped. With 100 to 102
  // and `check` 101, only 101 ends up checked; a `check` outside the range clears them all.
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(dlg, id))
      SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(dlg, id), msg, wParam, lParam);
}

bool RegisterDialogResource(ResourceId name, DialogTemplate dialog) {
  // Two templates under one name would leave it to the order of start-up which one is shown.
  if (!state().dialog_resources.emplace(lower(name.key()), std::move(dialog)).second) {
    std::fprintf(stderr, "platform: the dialog resource %s is registered twice\n",
                 name.key().c_str());
    return false;
  }
  return true;
}

}  // namespace win32

namespace vz::platform::win32 {

bool ClickDlgItem(HWND dlg, int id) {
  HWND c = ::win32::GetDlgItem(dlg, id);
  detail::Window* w = detail::live(c);
  // BM_CLICK returns 0 whether or not it acted, so the conditions are tested here first to be able
  // to report a refused click.
  if (!w || w->control != ::win32::ControlKind::button || !w->enabled ||
      !::win32::IsWindowVisible(c) || !::win32::IsWindowEnabled(dlg))
    return false;
  ::win32::SendMessage(c, ::win32::BM_CLICK, 0, 0);
  return true;
}

bool PickComboItem(HWND dlg, int id, int index) {
  HWND c = ::win32::GetDlgItem(dlg, id);
  detail::Window* w = detail::live(c);
  if (!w ||
      (w->control != ::win32::ControlKind::combo && w->control != ::win32::ControlKind::list) ||
      !::win32::IsWindowVisible(c))
    return false;
  // The enabled state and the index are checked by the control's procedure, which answers 0 when
  // it refuses the pick.
  return ::win32::SendMessage(c, detail::kPickMessage, static_cast<::win32::WPARAM>(index), 0) != 0;
}

bool TypeDlgItemText(HWND dlg, int id, const char* text) {
  HWND c = ::win32::GetDlgItem(dlg, id);
  detail::Window* w = detail::live(c);
  if (!w || w->control != ::win32::ControlKind::edit || !w->enabled ||
      !::win32::IsWindowVisible(c) || !::win32::IsWindowEnabled(dlg))
    return false;
  ::win32::SetWindowText(c, text);
  ::win32::SendMessage(c, detail::kEditedMessage, 0, 0);
  return true;
}

bool DoubleClickListItem(HWND dlg, int id, int index) {
  HWND c = ::win32::GetDlgItem(dlg, id);
  detail::Window* w = detail::live(c);
  if (!w || w->control != ::win32::ControlKind::list || !::win32::IsWindowVisible(c)) return false;
  return ::win32::SendMessage(c, detail::kPickMessage, static_cast<::win32::WPARAM>(index), 1) != 0;
}

}  // namespace vz::platform::win32

namespace vz::platform::win32 {
namespace {
void (*modal_idle)() = nullptr;
bool in_modal_idle = false;
}  // namespace

void SetModalIdle(void (*idle)()) { modal_idle = idle; }

void ModalIdle() {
  if (!modal_idle || in_modal_idle) return;  // a box the idle work opens does not run it again
  // Idle work may open a dialog whose own loop calls ModalIdle again; the flag stays set until the
  // outer call returns, so that inner loop only handles messages.
  in_modal_idle = true;
  modal_idle();
  in_modal_idle = false;
}

}  // namespace vz::platform::win32
