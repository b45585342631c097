// Network play: one machine hosts a session, the other joins it, and from then on both run the
// same game in lock step. Each frame each machine sends its local pad bits as a numbered pad
// message; neither starts the next frame before the other's message of the same number has
// arrived. The host's controls are player 1 on both machines, and at connection the joiner's
// random state is copied to the host.
//
// Messages (little-endian, to all other players):
//   0x11 pad frame     u8 type; u32 frame number; u32 pad bits (the sender's 16 in the low half)
//   0x22 start, seed   u8 type; u32 sender's player id; u32 first random word; u32 second
//   0x33 resend        u8 type; u32 wanted frame number
// and two more of ours, with the build identity the start message carries after its seed words
// (21 bytes; a 13-byte start message tells no build):
//   0x44 state check   u8 type; u32 last frame; 32 x u32 state hashes of the frames up to it
//   0x55 parted        u8 type; u32 first frame whose state differed
// The host answers the joiner's start message with a start message of its own, so that each side
// sees the other's build; a different build is refused on both sides. The answer carries the
// host's winning-streak table after the identity, then its one-button and treasure options, u8
// 0 or 1 each (160 bytes): both machines play with them, and the joiner starts its game only
// once the answer has come. Every eight frames each side sends the hashes of its last 32 frame
// states, so a lost check or two still leaves every frame compared; the first frame whose states
// differ ends the network game on both sides.
// A message is taken only from the session's one remote player and only at the exact size of its
// type. Frames that arrive early wait in a small store keyed by frame number; while a frame is
// awaited the request for it is repeated, and answers to requests are rate-limited.
#pragma once

#include "host/machine/types.h"
#include "platform/dplay/dplay.h"
#include "platform/win32/types.h"

namespace vz::network {

inline constexpr u8 kPadFrame = 0x11;
inline constexpr u8 kStartSeed = 0x22;
inline constexpr u8 kResendRequest = 0x33;
inline constexpr u8 kStateCheck = 0x44;
inline constexpr u8 kParted = 0x55;
inline constexpr u32 kPadFrameSize = 9;
inline constexpr u32 kStartSeedSize = 13;
inline constexpr u32 kStartIdentitySize = 21;
inline constexpr u32 kStreakTableSize = 137;
inline constexpr u32 kSessionOptionsSize = 2;
inline constexpr u32 kStartSessionSize =
    kStartIdentitySize + kStreakTableSize + kSessionOptionsSize;
inline constexpr u32 kResendRequestSize = 5;
inline constexpr u32 kCheckedFrames = 32;
inline constexpr u32 kCheckEvery = 8;
inline constexpr u32 kStateCheckSize = 5 + 4 * kCheckedFrames;
inline constexpr u32 kPartedSize = 5;
// A game none of whose frames a state check of the other machine has confirmed for this many
// frames (about two seconds of play, sixteen checks) ends as parted.
inline constexpr u32 kMostUncheckedFrames = 128;
// A headless network game whose two games parted ends with this exit status.
inline constexpr int kPartedExit = 4;
inline constexpr u32 kCommBuffSize = 256;

// Session identity.
extern const win32::GUID kApplicationId;
inline constexpr const char* kSessionPrefix = "VZQuenary_";
inline constexpr const char* kPlayerName = "Player";
inline constexpr const char* kPlayerFormalName = "VZQuen Player";
inline constexpr u32 kSessionDescSize = 124;
// Most messages read in one look for the awaited one.
inline constexpr u32 kMostTakenPerLook = 1024;
// A session holds the match's two players: the host and one joiner. The waiting host keeps the
// joiner's place only for a joiner whose first word is its start message of this build (the
// program's joiner says it first, twice); any other is put out the moment it is heard, so joins
// that answer their welcome hold the place no longer than one look and cannot keep the real
// joiner out.
inline constexpr u32 kMaxPlayers = 2;
inline constexpr const char* kDefaultHostAddress = "127.0.0.1";

// Frames held when they arrive early: a frame further ahead than this is dropped (the sender
// keeps only its last eight anyway).
inline constexpr u32 kHeldFrames = 8;
// While a frame is awaited, the request for it is sent again this often.
inline constexpr u32 kRepeatRequestMs = 100;
// A request for the same frame is answered at most this often.
inline constexpr u32 kAnswerGapMs = 20;

inline constexpr win32::UINT kEndWaitDialog = 0x402;

extern win32::IDirectPlay* lpIDC;  // kept across network games once a provider was chosen
extern win32::DPID dcoID;          // this machine's player, 0 when none
extern u32 CancelWaitConnect;
extern win32::HWND hWndWaitDialog;
extern char CompName[64];
extern u32 NumSessionsFound;
extern u8 CommBuff[kCommBuffSize];
extern win32::DPID MsgSender;     // sender of the message in CommBuff
extern win32::DPID RemotePlayer;  // the one player messages are taken from, 0 until known

// 1 when a session is up (the outer loop then resets the options), else 0.
int startup_direct_play();
// The joiner's wait, once the session is up, for the host's answer with the session's streak
// table: 1 when it came (on the host at once); 0, the session closed, when the wait timed out,
// the host refused this build or the program is quitting.
int await_session();
// The host's wait for the joiner's start message; 0 when the user cancelled.
int WaitConnect();
// kPadFrame: slot `arg` of the resend ring; kResendRequest: `arg` is the wanted frame;
// kStartSeed: this machine's id and random state.
void SendGameMessage(u8 type, u32 arg);
// 1 when the awaited remote frame (or, on the waiting host, the start message) was taken.
int ReceiveGameMessages();
// Acts on the message of `size` bytes in CommBuff from MsgSender; 1 for progress.
int EvaluateMessage(u32 size);
// The end of a set-up: frame 1 is awaited and the time-out applies.
void start_lock_step();
// Run by every dialog and message box while one is open in a network game: the peer's requests
// are answered, its frames kept for later and our last frame word re-sent now and then, so the
// peer does not give up on us; no frame is taken.
void ServeWhileModal();
// The remote player has given no sign for longer than the time-out since `since` (the frame
// wait's start), a dialog of ours counting as a sign.
bool RemoteSilent(u32 since);
// The time-out: 15 s, or VZ_NET_TIMEOUT_MS (1 ms up to 15 s) so tests can shorten it.
u32 timeout_ms();
void set_timeout_ms(u32 ms);  // 0: as above
// Ends the session: this machine's player goes, new players are allowed again, the session
// closes. The session object stays for the next network game.
void DestroyGame();

// The command-line options that reach game memory, as a session plays them: the host's.
struct SessionOptions {
  u8 one_button = 0;  // b1Butt (/f_1butt)
  u8 treasure = 0;    // the treasure option (/treasure)
};

// The winning-streak table of the session, its stored form: the host's own, which `source`
// gives it (the factory table while none is set), sent with its answer; on the joiner the one
// that answer carried. Null before the session has one.
void set_streaks_source(void (*source)(u8* table));
const u8* session_streaks();
// The session's options: the host's own, which `source` gives it (none on while none is set),
// sent with its answer; on the joiner the ones that answer carried. Null before the session has
// them.
void set_options_source(SessionOptions (*source)());
const SessionOptions* session_options();

// This build's identity: a digest of the sources that make the game and its data set.
u64 build_identity();
void set_build_identity(u64 id);  // tests: 0 gives the build's own back

// The game state each frame is compared by: the game-memory hash unless a test gives another.
void set_state_hash(u64 (*hash)());
// The first frame whose states differed on the two machines, 0 while none did.
u32 parted_frame();

// One message read from the wire; false when its type is unknown or its size not its type's.
struct GameMessage {
  u8 type = 0;
  u32 a = 0, b = 0, c = 0;  // 0x11: frame, pad; 0x22: player, random words; 0x33, 0x44, 0x55: frame
  bool has_identity = false;  // 0x22: the identity below was sent
  u64 identity = 0;
  u32 hashes[kCheckedFrames] = {};  // 0x44: frames a - 31 .. a
  bool has_session = false;         // 0x22: the host's answer, with the table and options below
  u8 streaks[kStreakTableSize] = {};
  SessionOptions options{};
};
bool parse_game_message(const u8* data, u32 size, GameMessage* out);

// Everything this module and the pad word's network half keep about a session, so that tests
// can run two machines in one process by swapping it.
struct Machine;
Machine* new_machine();
void delete_machine(Machine* m);
void swap_machine(Machine* m);  // exchanges the live state with *m

// Back to program start; releases the session object (tests).
void reset_network();

}  // namespace vz::network
