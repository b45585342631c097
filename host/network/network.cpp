#include "host/network/network.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "content/streak_content.h"
#include "host/input/input.h"
#include "host/input/network_pads.h"
#include "host/machine/hash.h"
#include "host/machine/image.h"
#include "host/machine/memory.h"
#include "host/menus/menus.h"
#include "host/settings/streak_check.h"
#include "host/startup/app_name.h"
#include "host/startup/pacing.h"
#include "platform/backend/backend.h"
#include "platform/backend/clock.h"
#include "platform/win32/extras.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/winmm/mmsystem.h"

namespace vz::network {

using namespace win32;
using input::CurrentPacketNumber;
using input::IsHost;
using input::MsgIndex;
using input::RemotePadData;
using input::UpdateMsgBuff;

extern const u64 kSourceDigest;  // written by build_identity.cmake

const GUID kApplicationId = {{0x3B, 0x9F, 0x51, 0x0D, 0x7A, 0x2C, 0x4E, 0x61, 0xB4, 0x05, 0x9D,
                              0xE2, 0x6A, 0x11, 0xC8, 0x47}};

IDirectPlay* lpIDC;
DPID dcoID;
u32 CancelWaitConnect;
HWND hWndWaitDialog;
char CompName[64];
u32 NumSessionsFound;
u8 CommBuff[kCommBuffSize];
DPID MsgSender;
DPID RemotePlayer;

// A session's own state beside the named state (kept per machine by the two-machine tests, so
// not file-local).
struct Held {
  u32 frame = 0;
  u32 pad = 0;
  bool full = false;
};

// What a session in progress keeps besides the named state.
struct Progress {
  Held held[kHeldFrames] = {};
  bool started = false;       // set-up is over: frames are exchanged
  bool heard_remote = false;  // the joiner has had a message from the host
  u32 last_progress = 0;      // clock of the last frame taken or request sent
  u32 answered_frame = 0;
  u32 answered_at = 0;
  bool answered_any = false;
  // The joiner's random state as its first start message carried it: a start message sent
  // again carries the same, whatever the game has drawn since.
  bool seed_sent = false;
  u32 seed[2] = {0, 0};
  // Silence is counted from the later of these: a pad frame of the remote player's (any, also
  // one re-sent while its user has a dialog open) and the last pass of a dialog open here.
  u32 heard_at = 0;
  u32 served_at = 0;
  u32 resent_at = 0;     // the frame word was last re-sent while a dialog was open
  bool holding = false;  // a dialog is open: frames are kept, none is taken
  bool refused = false;  // a joiner of another build was refused (said once a wait)
  // This machine's state hash of the last frames (slot frame % kNotedFrames), and the last frame
  // compared with the remote machine's.
  static constexpr u32 kNotedFrames = 2 * kCheckedFrames;
  u32 noted_frame[kNotedFrames] = {};
  u32 noted_hash[kNotedFrames] = {};
  u32 checked_to = 0;
  // The session's streak table and options: the host's own as it first answered, or the ones
  // the host's answer brought the joiner.
  bool has_streaks = false;
  u8 streaks[kStreakTableSize] = {};
  SessionOptions options;
  bool awaiting = false;  // the joiner waits for that answer: the host's frames are kept
};

namespace {

// The provider identifiers behind the entries of the provider list.
std::vector<GUID> ProviderIds;
std::string HostAddress = kDefaultHostAddress;
int dphEvent;  // given to player creation; nothing waits on it here
Progress progress;
u32 timeout_override;   // set_timeout_ms; 0: the environment's or the default
u64 identity_override;  // set_build_identity
u64 (*state_hash)() = game_memory_hash;
u32 parted_at;
void (*streaks_source)(u8* table);
SessionOptions (*options_source)();

void put32(u8* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

// The state at the start of the frame pass whose pad frame goes out now: the game has run every
// frame before it.
void note_state(u32 frame) {
  const u64 h = state_hash();
  progress.noted_frame[frame % Progress::kNotedFrames] = frame;
  progress.noted_hash[frame % Progress::kNotedFrames] = static_cast<u32>(h ^ (h >> 32));
}

void send_state_check(u32 last) {
  u8 buf[kStateCheckSize];
  buf[0] = kStateCheck;
  put32(buf + 1, last);
  for (u32 i = 0; i < kCheckedFrames; ++i) {
    const u32 frame = last + i + 1 - kCheckedFrames;  // before frame 1 the slots say 0
    const u32 slot = frame % Progress::kNotedFrames;
    const bool known = last + i + 1 > kCheckedFrames && progress.noted_frame[slot] == frame;
    put32(buf + 5 + 4 * i, known ? progress.noted_hash[slot] : 0);
  }
  if (lpIDC && dcoID) lpIDC->Send(dcoID, DPID_ALLPLAYERS, 0, buf, kStateCheckSize);
}

class Sender : public input::NetworkTransport {
 public:
  void SendGameMessage(u8 type, u32 arg) override {
    const u32 frame = UpdateMsgBuff[arg % input::kResendSlots].frame;
    // The check goes first: the remote machine reads it before the frame it waits for.
    if (type == kPadFrame) note_state(frame);
    if (type == kPadFrame && frame % kCheckEvery == 0) send_state_check(frame);
    network::SendGameMessage(type, arg);
  }
};
Sender sender;

u32 now() { return timeGetTime(); }

// The game's random state, found by name so that the host does not depend on the game.
u32 fetch_rand(int word) {
  const GameSym& s = image_require("rand");
  return s.size() == 8 ? rd32(s.addr() + 4 * word) : 0;
}
void set_rand(int word, u32 value) {
  const GameSym& s = image_require("rand");
  if (s.size() == 8) wr32(s.addr() + 4 * word, value);
}

void send(const u8* bytes, u32 size) {
  if (lpIDC && dcoID) lpIDC->Send(dcoID, DPID_ALLPLAYERS, 0, bytes, size);
}

void clear_session() {
  progress = Progress{};
  for (input::PadMessage& m : UpdateMsgBuff) m = input::PadMessage{};
  MsgIndex = 0;
  RemotePadData = 0;
  CurrentPacketNumber = 0;
  RemotePlayer = 0;
  MsgSender = 0;
}

// The last line said, and how often it came again since: a flood of the same event is said
// once, with its count when another line comes or every kRepeatSaidMs.
struct Said {
  std::string line;
  u32 again = 0;
  u32 at = 0;
};
Said said;
constexpr u32 kRepeatSaidMs = 10000;

void say_repeats() {
  if (said.again == 0) return;
  std::fprintf(stderr, "(the line above came %u more times)\n", said.again);
  said.again = 0;
}

void debug_out(const std::string& text) {
  const u32 at = timeGetTime();
  if (text == said.line) {
    ++said.again;
    if (platform::clock::diff(at, said.at) < static_cast<i32>(kRepeatSaidMs)) return;
    said.at = at;
    return say_repeats();
  }
  say_repeats();
  std::fputs(text.c_str(), stderr);
  said = Said{text, 0, at};
}

// --- the dialogs ---

bool has_hidden_word(const char* description) {
  for (const char* word : {"Serial", "Modem", "TCP"})
    if (std::strstr(description, word)) return true;
  return false;
}

// An entry of a dialog's list that keeps `data`.
void add_item(HWND dlg, int list, const char* text, LPARAM data) {
  LRESULT at = SendDlgItemMessage(dlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessage(dlg, list, LB_SETITEMDATA, static_cast<WPARAM>(at), data);
}

// What the selected entry keeps; false when nothing is selected.
bool selected_item(HWND dlg, int list, LRESULT* data) {
  LRESULT sel = SendDlgItemMessage(dlg, list, LB_GETCURSEL, 0, 0);
  if (sel < 0) return false;
  *data = SendDlgItemMessage(dlg, list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
  return true;
}

// The command of a dialog with a list: a double click on an entry chooses it as OK does.
WORD list_command(WPARAM w, int list) {
  return LOWORD(w) == list && HIWORD(w) == LBN_DBLCLK ? static_cast<WORD>(IDOK) : LOWORD(w);
}

bool add_provider(const GUID& id, const char* description, void* context) {
  if (has_hidden_word(description)) return true;
  add_item(static_cast<HWND>(context), menus::kIdcProviders, description,
           static_cast<LPARAM>(ProviderIds.size()));
  ProviderIds.push_back(id);
  return true;
}

INT_PTR DlgProcProvider(HWND dlg, UINT msg, WPARAM w, LPARAM) {
  if (msg == WM_INITDIALOG) {
    ProviderIds.clear();
    DirectPlayEnumerate(add_provider, dlg);
    SendDlgItemMessage(dlg, menus::kIdcProviders, LB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (list_command(w, menus::kIdcProviders)) {
    case IDOK: {
      LRESULT index = -1;
      if (!selected_item(dlg, menus::kIdcProviders, &index)) return TRUE;
      if (index >= 0 && static_cast<std::size_t>(index) < ProviderIds.size())
        DirectPlayCreate(ProviderIds[static_cast<std::size_t>(index)], &lpIDC, nullptr);
      EndDialog(dlg, 1);
      return TRUE;
    }
    case IDCANCEL: EndDialog(dlg, 0); return TRUE;
    default: return FALSE;
  }
}

INT_PTR DlgProcCreateOrConnect(HWND dlg, UINT msg, WPARAM w, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemText(dlg, menus::kIdcAddress, HostAddress.c_str());
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(w)) {
    case menus::kIdcCreate: EndDialog(dlg, 1); return TRUE;
    case menus::kIdcConnect: {
      char typed[256] = {};
      GetDlgItemText(dlg, menus::kIdcAddress, typed, sizeof typed);
      if (!lpIDC || lpIDC->SetHostAddress(typed) != DP_OK) {
        MessageBox(dlg, "Unknown Host Address!", shell::kAppName, MB_ICONEXCLAMATION);
        return TRUE;
      }
      HostAddress = typed;
      EndDialog(dlg, 2);
      return TRUE;
    }
    case IDCANCEL: EndDialog(dlg, -1); return TRUE;
    default: return FALSE;
  }
}

bool add_session(const DPSESSIONDESC& s, void* context) {
  add_item(static_cast<HWND>(context), menus::kIdcSessions, s.sessionName.c_str(),
           static_cast<LPARAM>(s.dwSession));
  ++NumSessionsFound;
  return true;
}

void release_object() {
  if (!lpIDC) return;
  lpIDC->Close();
  lpIDC->Release();
  lpIDC = nullptr;
}

// The session dialog's answer when no host was found: the player was told so, and that one box
// is the failure's only one.
constexpr INT_PTR kNoHostFound = 2;

INT_PTR DlgProcSession(HWND dlg, UINT msg, WPARAM w, LPARAM) {
  if (msg == WM_INITDIALOG) {
    NumSessionsFound = 0;
    DPSESSIONDESC desc;
    desc.dwSize = kSessionDescSize;
    desc.guidApplication = kApplicationId;
    if (lpIDC) lpIDC->EnumSessions(desc, 1000, add_session, dlg, DPENUMSESSIONS_AVAILABLE);
    if (NumSessionsFound == 0) {
      MessageBox(dlg, "No Host Player Found!", shell::kAppName, MB_ICONEXCLAMATION);
      DestroyGame();
      EndDialog(dlg, kNoHostFound);
      return TRUE;
    }
    SendDlgItemMessage(dlg, menus::kIdcSessions, LB_SETCURSEL, 0, 0);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (list_command(w, menus::kIdcSessions)) {
    case IDOK: {
      LRESULT number = 0;
      if (!selected_item(dlg, menus::kIdcSessions, &number) || !lpIDC) return TRUE;
      DPSESSIONDESC desc;
      desc.dwSize = kSessionDescSize;
      desc.guidApplication = kApplicationId;
      desc.dwSession = static_cast<u32>(number);
      if (lpIDC->Open(desc, DPOPEN_OPENSESSION) != DP_OK) {
        release_object();
        EndDialog(dlg, 0);
      } else {
        EndDialog(dlg, 1);
      }
      return TRUE;
    }
    case IDCANCEL:
      DestroyGame();
      EndDialog(dlg, 0);
      return TRUE;
    default: return FALSE;
  }
}

INT_PTR DlgProcWaiting(HWND dlg, UINT msg, WPARAM w, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      if (LOWORD(w) != IDCANCEL) return FALSE;
      CancelWaitConnect = 1;
      return TRUE;
    case WM_CLOSE: CancelWaitConnect = 1; return TRUE;
    case kEndWaitDialog: DestroyWindow(dlg); return TRUE;
    default: return FALSE;
  }
}

HWND owner() { return vz::platform::win32::MainWindow(); }

// 1 when this machine's player is in a session; 0 when the set-up failed, -1 when it failed and
// the player has already been told why.
int RemoteCreate() {
  if (!lpIDC) {
    if (DialogBox(GetModuleHandle(nullptr), menus::kDlgConnection, owner(), DlgProcProvider) != 1 ||
        !lpIDC)
      return 0;
  }
  INT_PTR choice = DialogBox(GetModuleHandle(nullptr), menus::kDlgCreateOrConnect, owner(),
                             DlgProcCreateOrConnect);
  if (choice == 1) {
    IsHost = 1;
    DPSESSIONDESC desc;
    desc.dwSize = kSessionDescSize;
    desc.dwFlags = DPOPEN_CREATESESSION;
    desc.guidApplication = kApplicationId;
    desc.dwMaxPlayers = kMaxPlayers;
    desc.sessionName = std::string(kSessionPrefix) + CompName;
    if (lpIDC->Open(desc, DPOPEN_CREATESESSION) != DP_OK) {
      release_object();
      return 0;
    }
  } else if (choice == 2) {
    IsHost = 0;
    const INT_PTR joined =
        DialogBox(GetModuleHandle(nullptr), menus::kDlgSelectSession, owner(), DlgProcSession);
    if (joined == kNoHostFound) return -1;
    if (joined != 1 || !lpIDC) return 0;
  } else {
    return 0;
  }
  if (lpIDC->CreatePlayer(&dcoID, kPlayerName, kPlayerFormalName, &dphEvent) != DP_OK) {
    dcoID = 0;
    release_object();
    return 0;
  }
  if (!IsHost) {
    // The host is the other player of the session.
    auto remember = [](DPID id, const char*, void*) {
      if (id != dcoID) RemotePlayer = id;
      return true;
    };
    lpIDC->EnumPlayers(remember, nullptr);
  }
  return 1;
}

void repeat_request() {
  if (!progress.started || !RemotePlayer) return;
  if (platform::clock::diff(now(), progress.last_progress) < static_cast<i32>(kRepeatRequestMs))
    return;
  progress.last_progress = now();
  // A joiner that has not heard from the host yet may have lost its start message.
  if (!IsHost && (!progress.heard_remote || progress.awaiting)) SendGameMessage(kStartSeed, 0);
  if (!progress.awaiting) SendGameMessage(kResendRequest, CurrentPacketNumber);
}

// The other players of the session (at most kMaxPlayers).
std::vector<DPID> other_players() {
  std::vector<DPID> ids;
  if (!lpIDC) return ids;
  lpIDC->EnumPlayers(
      [](DPID id, const char*, void* c) {
        if (id != dcoID) static_cast<std::vector<DPID>*>(c)->push_back(id);
        return true;
      },
      &ids);
  return ids;
}

// The waiting host's joiner place is for a joiner whose first word is its start message: every
// other player is put out once a word was heard and not taken, before anything more is read, so
// none holds the place while another joiner's first word comes.
void put_out_joiners_not_taken() {
  if (!IsHost || progress.started || RemotePlayer != 0) return;
  for (DPID id : other_players()) {
    debug_out("A joiner did not start with its start message: it is put out of the session\n");
    lpIDC->DestroyPlayer(id);
  }
}

// The start message of this machine: its id, the random state and the build identity.
void start_message(u8* buf, u32 seed0, u32 seed1) {
  const u64 id = build_identity();
  buf[0] = kStartSeed;
  put32(buf + 1, dcoID);
  put32(buf + 5, seed0);
  put32(buf + 9, seed1);
  put32(buf + 13, static_cast<u32>(id));
  put32(buf + 17, static_cast<u32>(id >> 32));
}

// The host's answer to a joiner's start message, so that the joiner sees the host's build, with
// the session's streak table and options: the host's own as they were when it first answered.
void answer_start(DPID to) {
  if (!progress.has_streaks) {
    const content::streaks::Table factory = content::streaks::factory_table();
    if (streaks_source)
      streaks_source(progress.streaks);
    else
      std::copy(factory.begin(), factory.end(), progress.streaks);
    progress.options = options_source ? options_source() : SessionOptions{};
    progress.has_streaks = true;
  }
  u8 buf[kStartSessionSize];
  start_message(buf, fetch_rand(0), fetch_rand(1));
  std::memcpy(buf + kStartIdentitySize, progress.streaks, kStreakTableSize);
  buf[kStartIdentitySize + kStreakTableSize] = progress.options.one_button;
  buf[kStartIdentitySize + kStreakTableSize + 1] = progress.options.treasure;
  if (lpIDC && dcoID) lpIDC->Send(dcoID, to, 0, buf, kStartSessionSize);
}

// The network game ends on this machine; the game goes on as a local game.
void end_network_game(const std::string& text) {
  DestroyGame();
  shell::state().bNetWorkGame = 0;
  menus::EnableNetworkMenu();
  MessageBox(nullptr, text.c_str(), shell::kAppName, MB_ICONEXCLAMATION);
}

// The two machines' games differ from `frame` on (or cannot be shown not to): the lock step is
// broken for good. Without a window (a scripted run) the program stops there, its exit status
// saying so.
void end_parted(u32 frame, const std::string& text, bool tell_remote) {
  if (tell_remote) {
    u8 buf[kPartedSize];
    buf[0] = kParted;
    put32(buf + 1, frame);
    send(buf, kPartedSize);
  }
  parted_at = frame;
  end_network_game(text);
  if (platform::headless()) PostQuitMessage(0);
}

void games_parted(u32 frame, bool tell_remote) {
  end_parted(frame,
             "The two machines' games parted at frame " + std::to_string(frame) +
                 ": the network game ends.",
             tell_remote);
}

// Checks that stop coming (lost, or taken out on the way with the parted message) must not
// leave two games playing on that may have parted: too long without one ends the game as a
// differing one does.
void end_if_unchecked() {
  if (!progress.started || CurrentPacketNumber - progress.checked_to <= kMostUncheckedFrames)
    return;
  const u32 from = progress.checked_to + 1;
  end_parted(from,
             "No state check of the other machine confirmed this game from frame " +
                 std::to_string(from) + " on: the network game ends.",
             true);
}

// Compares the remote machine's state hashes with ours, frame by frame, from the first frame not
// compared yet; frames this machine has not reached are left for the next check.
void compare_states(const GameMessage& m) {
  for (u32 i = 0; i < kCheckedFrames; ++i) {
    if (m.a + i + 1 <= kCheckedFrames) continue;  // before frame 1
    const u32 frame = m.a + i + 1 - kCheckedFrames;
    const u32 slot = frame % Progress::kNotedFrames;
    if (frame <= progress.checked_to || progress.noted_frame[slot] != frame) continue;
    if (progress.noted_hash[slot] != m.hashes[i]) return games_parted(frame, true);
    progress.checked_to = frame;
  }
}

void take_frame(u32 pad) {
  RemotePadData = pad & 0xFFFF;
  Held& h = progress.held[CurrentPacketNumber % kHeldFrames];
  if (h.full && h.frame == CurrentPacketNumber) h.full = false;
  ++CurrentPacketNumber;
  progress.last_progress = now();
  end_if_unchecked();
}

// The awaited frame, if it arrived early.
bool take_held() {
  Held& h = progress.held[CurrentPacketNumber % kHeldFrames];
  if (!h.full || h.frame != CurrentPacketNumber) return false;
  take_frame(h.pad);
  return true;
}

}  // namespace

void SendGameMessage(u8 type, u32 arg) {
  u8 buf[kStartIdentitySize];
  switch (type) {
    case kPadFrame: {
      const input::PadMessage& m = UpdateMsgBuff[arg % input::kResendSlots];
      buf[0] = kPadFrame;
      put32(buf + 1, m.frame);
      put32(buf + 5, m.pad);
      send(buf, kPadFrameSize);
      return;
    }
    case kStartSeed:
      if (!progress.seed_sent) progress.seed[0] = fetch_rand(0), progress.seed[1] = fetch_rand(1);
      progress.seed_sent = true;
      start_message(buf, progress.seed[0], progress.seed[1]);
      send(buf, kStartIdentitySize);
      return;
    case kResendRequest:
      buf[0] = kResendRequest;
      put32(buf + 1, arg);
      send(buf, kResendRequestSize);
      return;
    default: return;
  }
}

namespace {

// The joiner waits for the host's answer and hears from the host.
bool awaiting_host_answer() {
  return !IsHost && progress.awaiting && MsgSender != 0 && MsgSender == RemotePlayer;
}

// This word from the host is a start message that cannot be read: the answer came damaged.
bool damaged_answer(u32 size) {
  return awaiting_host_answer() && size > 0 && CommBuff[0] == kStartSeed;
}

void end_on_damaged_answer(u32 size) {
  end_network_game("The host's answer came damaged (" +
                   (size == kStartSessionSize ? std::string("an option that is neither 0 nor 1")
                                              : std::to_string(size) + " bytes, not " +
                                                    std::to_string(kStartSessionSize)) +
                   "): the network game cannot start.");
}

}  // namespace

int EvaluateMessage(u32 size) {
  GameMessage m;
  if (!parse_game_message(CommBuff, size, &m)) {
    if (damaged_answer(size)) {
      end_on_damaged_answer(size);
      return 0;
    }
    if (size > 0 && CommBuff[0] != kPadFrame && CommBuff[0] != kStartSeed &&
        CommBuff[0] != kResendRequest && CommBuff[0] != kStateCheck && CommBuff[0] != kParted)
      debug_out("Unknown message: " + std::to_string(CommBuff[0]) + "\n");
    return 0;
  }
  if (MsgSender == 0) return 0;
  if (MsgSender != RemotePlayer) {
    // Only the waiting host learns its remote player, from the start message.
    bool first_start = IsHost && RemotePlayer == 0 && !progress.started && m.type == kStartSeed;
    if (!first_start) return 0;
  }
  switch (m.type) {
    case kPadFrame: {
      if (!progress.started) return 0;
      progress.heard_remote = true;
      progress.heard_at = now();
      u32 ahead = m.a - CurrentPacketNumber;
      // A joiner still waiting for the host's answer keeps the frames for its game to come.
      const bool keep = progress.holding || progress.awaiting;
      if (ahead == 0 && !keep) {
        take_frame(m.b);
        return 1;
      }
      if (ahead < kHeldFrames) {
        progress.held[m.a % kHeldFrames] = Held{m.a, m.b, true};
        progress.last_progress = now();
        if (ahead != 0 && !keep) SendGameMessage(kResendRequest, CurrentPacketNumber);
      }
      return 0;  // early or kept while a dialog is open (held), or one already taken
    }
    case kStartSeed: {
      const bool same_build = m.has_identity && m.identity == build_identity();
      if (!IsHost) {
        // The host's answer to ours.
        if (!same_build) {
          end_network_game(
              "The host runs a different build of VZ Quenary: the network game cannot start.");
          return 0;
        }
        progress.heard_remote = true;
        // The first answer's table and options are the session's: the joiner's game waits for
        // them.
        if (!m.has_session || progress.has_streaks) return 0;
        // The table is checked as this machine's own file is: one that fails is not played.
        if (const std::string why = settings::streak_damage(m.streaks, kStreakTableSize);
            !why.empty()) {
          end_network_game("The host's winning-streak table " + why +
                           ": the network game cannot start.");
          return 0;
        }
        std::memcpy(progress.streaks, m.streaks, kStreakTableSize);
        progress.options = m.options;
        progress.has_streaks = true;
        return std::exchange(progress.awaiting, false) ? 1 : 0;
      }
      // The host takes one start message, while it waits, and answers each of its joiner's.
      if (progress.started || RemotePlayer != 0) {
        if (MsgSender == RemotePlayer) answer_start(MsgSender);
        return 0;
      }
      if (m.a != MsgSender) return 0;
      answer_start(MsgSender);
      if (!same_build) {
        // The host keeps waiting for a joiner of its own build.
        if (!progress.refused)
          MessageBox(nullptr, "A remote player with a different build of VZ Quenary was refused.",
                     shell::kAppName, MB_ICONEXCLAMATION);
        progress.refused = true;
        return 0;
      }
      RemotePlayer = MsgSender;
      set_rand(0, m.b);
      set_rand(1, m.c);
      if (lpIDC) {
        lpIDC->EnableNewPlayers(false);
        // The place is this joiner's: the others that joined while the host waited go.
        for (DPID id : other_players())
          if (id != RemotePlayer) lpIDC->DestroyPlayer(id);
      }
      return 1;
    }
    case kResendRequest: {
      if (!progress.started) return 0;
      progress.heard_remote = true;
      bool again = progress.answered_any && progress.answered_frame == m.a;
      if (again &&
          platform::clock::diff(now(), progress.answered_at) < static_cast<i32>(kAnswerGapMs))
        return 0;
      for (u32 slot = 0; slot < input::kResendSlots; ++slot) {
        if (UpdateMsgBuff[slot].frame != m.a || m.a == 0) continue;
        SendGameMessage(kPadFrame, slot);
        progress.answered_any = true;
        progress.answered_frame = m.a;
        progress.answered_at = now();
      }
      return 0;
    }
    case kStateCheck:
      if (progress.started) compare_states(m);
      return 0;
    case kParted:
      if (progress.started) games_parted(m.a, false);
      return 0;
    default: return 0;
  }
}

int ReceiveGameMessages() {
  if (!lpIDC) return 0;
  if (progress.started && take_held()) return 1;
  // Everything waiting is read until the awaited message is found, so a backlog of stale
  // frames costs one look, not one look each; a flood still lets the frame loop go on.
  for (u32 taken = 0; taken < kMostTakenPerLook; ++taken) {
    DPID from = 0, to = 0;
    u32 size = kCommBuffSize;
    HRESULT r = lpIDC->Receive(&from, &to, DPRECEIVE_ALL, CommBuff, &size);
    if (r == DP_OK && from != 0) {
      MsgSender = from;
      if (EvaluateMessage(size)) return 1;
    }
    // A message too big for the buffer is dropped: no message of ours is that big, and the
    // host's answer that big came damaged.
    if (r == DPERR_BUFFERTOOSMALL && from != 0) {
      MsgSender = from;
      if (awaiting_host_answer()) {
        end_on_damaged_answer(size);
        return 0;
      }
    }
    if (r == DP_OK || r == DPERR_BUFFERTOOSMALL) {
      put_out_joiners_not_taken();
      continue;
    }
    if (r == DPERR_NOCONNECTION || r == DPERR_NOPLAYERS || r == DPERR_TIMEOUT) {
      MessageBox(nullptr, "Remote Player Exited!", shell::kAppName, MB_ICONEXCLAMATION);
      // The session is over: close it, so that a new game can be set up with the same provider.
      DestroyGame();
      shell::state().bNetWorkGame = 0;
      return 0;
    }
    break;
  }
  repeat_request();
  return 0;
}

void ServeWhileModal() {
  if (!lpIDC || !progress.started || !RemotePlayer || !shell::state().bNetWorkGame) return;
  progress.served_at = now();
  progress.holding = true;
  for (u32 taken = 0; taken < kMostTakenPerLook; ++taken) {
    DPID from = 0, to = 0;
    u32 size = kCommBuffSize;
    HRESULT r = lpIDC->Receive(&from, &to, DPRECEIVE_ALL, CommBuff, &size);
    if (r == DPERR_BUFFERTOOSMALL) continue;
    if (r != DP_OK) break;  // a peer that left is told once the frame loop looks again
    if (from == 0) continue;
    MsgSender = from;
    EvaluateMessage(size);
  }
  progress.holding = false;
  // Our last frame word again: the peer hears that we are here, and a lost one is made good.
  if (platform::clock::diff(now(), progress.resent_at) >= static_cast<i32>(kRepeatRequestMs)) {
    progress.resent_at = now();
    const u32 last = (MsgIndex + input::kResendSlots - 1u) % input::kResendSlots;
    if (UpdateMsgBuff[last].frame != 0) SendGameMessage(kPadFrame, last);
  }
}

bool RemoteSilent(u32 since) {
  const u32 at = now();
  u32 from = since;
  if (progress.started) {
    for (u32 t : {progress.heard_at, progress.served_at})
      if (platform::clock::diff(t, from) > 0 && platform::clock::diff(at, t) >= 0) from = t;
  }
  return platform::clock::diff(at, from) > static_cast<i32>(timeout_ms());
}

u32 timeout_ms() {
  if (timeout_override) return timeout_override;
  if (const char* text = std::getenv("VZ_NET_TIMEOUT_MS"); text && *text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end == '\0' && v > 0 && v <= static_cast<long>(shell::kNetworkTimeoutMs))
      return static_cast<u32>(v);
  }
  return shell::kNetworkTimeoutMs;
}

void set_timeout_ms(u32 ms) { timeout_override = ms; }

u64 build_identity() { return identity_override ? identity_override : kSourceDigest; }
void set_build_identity(u64 id) { identity_override = id; }
void set_state_hash(u64 (*hash)()) { state_hash = hash ? hash : game_memory_hash; }
u32 parted_frame() { return parted_at; }
void set_streaks_source(void (*source)(u8* table)) { streaks_source = source; }
const u8* session_streaks() { return progress.has_streaks ? progress.streaks : nullptr; }
void set_options_source(SessionOptions (*source)()) { options_source = source; }
const SessionOptions* session_options() {
  return progress.has_streaks ? &progress.options : nullptr;
}

void DestroyGame() {
  if (lpIDC) {
    if (dcoID) {
      lpIDC->DestroyPlayer(dcoID);
      lpIDC->EnableNewPlayers(true);
    }
    // Also without a player: a failed Connect leaves the socket its search opened.
    lpIDC->Close();
  }
  dcoID = 0;
  progress.started = false;
  RemotePlayer = 0;
}

int WaitConnect() {
  hWndWaitDialog =
      CreateDialog(GetModuleHandle(nullptr), menus::kDlgWaiting, owner(), DlgProcWaiting);
  shell::state().IgnoreTimeout = 1;
  shell::event_wait(1);
  int result = 1;
  if (CancelWaitConnect) {
    DestroyGame();
    shell::state().IgnoreTimeout = 0;
    result = 0;
  }
  CancelWaitConnect = 0;
  if (hWndWaitDialog) SendMessage(hWndWaitDialog, kEndWaitDialog, 0, 0);
  hWndWaitDialog = nullptr;
  return result;
}

int startup_direct_play() {
  input::set_network_transport(&sender);
  // Nothing of an earlier session may pass for a frame of this one.
  clear_session();
  if (!GetComputerName(CompName, sizeof CompName))
    std::snprintf(CompName, sizeof CompName, "%s", "Computer");
  if (const int created = RemoteCreate(); created != 1) {
    DestroyGame();  // nothing of the failed attempt stays open
    if (created == 0)
      MessageBox(nullptr, "Remote Create Failed!", shell::kAppName, MB_ICONEXCLAMATION);
    return 0;
  }
  if (IsHost) {
    if (!WaitConnect()) return 0;
  } else {
    // Twice: the host puts out a joiner whose first word is not its start message, so one lost
    // on the way must not leave a pad frame to come first.
    SendGameMessage(kStartSeed, 0);
    SendGameMessage(kStartSeed, 0);
  }
  start_lock_step();
  return 1;
}

int await_session() {
  if (IsHost || progress.has_streaks) return 1;
  // Until the host answers (or the wait times out, or the host refuses this build).
  progress.awaiting = true;
  while (progress.awaiting && shell::state().bNetWorkGame && !shell::state().Windows_Quit)
    shell::event_wait(1);
  progress.awaiting = false;
  if (progress.has_streaks) return 1;
  DestroyGame();
  return 0;
}

void start_lock_step() {
  input::set_network_transport(&sender);
  platform::win32::SetModalIdle(ServeWhileModal);
  CurrentPacketNumber = 1;
  MsgIndex = 0;
  shell::state().IgnoreTimeout = 0;
  progress.started = true;
  progress.last_progress = progress.heard_at = now();
}

// --- two machines in one process ---

struct Machine {
  IDirectPlay* lpIDC = nullptr;
  DPID dcoID = 0, MsgSender = 0, RemotePlayer = 0;
  u32 CancelWaitConnect = 0, NumSessionsFound = 0;
  Progress progress;
  u32 LocalPadData = 0, RemotePadData = 0, CurrentPacketNumber = 0, IsHost = 0, OldPad = 0;
  u16 MsgIndex = 0;
  input::PadMessage ring[input::kResendSlots] = {};
  u32 bNetWorkGame = 0, IgnoreTimeout = 0;
  u32 rand[2] = {0, 0};
};

Machine* new_machine() { return new Machine; }
void delete_machine(Machine* m) {
  if (m && m->lpIDC) m->lpIDC->Release();
  delete m;
}

void swap_machine(Machine* m) {
  using std::swap;
  swap(lpIDC, m->lpIDC);
  swap(dcoID, m->dcoID);
  swap(MsgSender, m->MsgSender);
  swap(RemotePlayer, m->RemotePlayer);
  swap(CancelWaitConnect, m->CancelWaitConnect);
  swap(NumSessionsFound, m->NumSessionsFound);
  swap(progress, m->progress);
  swap(input::LocalPadData, m->LocalPadData);
  swap(RemotePadData, m->RemotePadData);
  swap(CurrentPacketNumber, m->CurrentPacketNumber);
  swap(IsHost, m->IsHost);
  swap(input::OldPad, m->OldPad);
  swap(MsgIndex, m->MsgIndex);
  swap(UpdateMsgBuff, m->ring);
  swap(shell::state().bNetWorkGame, m->bNetWorkGame);
  swap(shell::state().IgnoreTimeout, m->IgnoreTimeout);
  for (int w = 0; w < 2; ++w) {
    u32 live = fetch_rand(w);
    set_rand(w, m->rand[w]);
    m->rand[w] = live;
  }
}

void reset_network() {
  if (lpIDC) lpIDC->Release();
  lpIDC = nullptr;
  dcoID = 0;
  CancelWaitConnect = 0;
  hWndWaitDialog = nullptr;
  CompName[0] = 0;
  NumSessionsFound = 0;
  std::memset(CommBuff, 0, sizeof CommBuff);
  clear_session();
  ProviderIds.clear();
  HostAddress = kDefaultHostAddress;
  timeout_override = 0;
  identity_override = 0;
  said = Said{};
  state_hash = game_memory_hash;
  parted_at = 0;
  input::set_network_transport(nullptr);
  platform::win32::SetModalIdle(nullptr);
}

}  // namespace vz::network
