// The in-game census: the program itself (its start-up, data set, host and game, headless, in
// this process) driven frame by frame by pads a test presses as a player would, with game memory
// read after every frame. The program runs on a thread of its own that stops after each frame
// pass until the test asks for the next one, so a test reads as a plain sequence:
//
//   census::Program game;
//   census::enter_fight(game, {26, 3});          // select grid, versus screen, into round 1
//   const census::Snapshot start = game.save();  // the fight's first frame, kept
//   for (const Case& c : cases) {
//     game.restore(start);                        // every case from the same frame
//     census::Watch w(game);
//     w.press(...); w.run_until_settled();
//     table.add(c.name, census::judge(w, expected));
//   }
//
// A lock-up report (any fatal stop) ends the program's run: the case that met it says so, and
// the next start_from() powers the program on again.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/regs.h"
#include "host/machine/types.h"
#include "host/render/driver.h"

namespace vz::census {

// Pad bits of the pad word (player 1's; player 2's are the same shifted 16 up).
constexpr u32 kUp = 0x1000, kDown = 0x4000, kLeft = 0x8000, kRight = 0x2000;
constexpr u32 kHighPunch = 0x80, kLowPunch = 0x40, kBlock = 0x8, kHighKick = 0x10, kLowKick = 0x20,
              kRun = 0x2, kStart = 0x800, kSelect = 0x100;
constexpr u32 for_side(u32 side, u32 bits) { return side ? bits << 16 : bits; }

// One object of the object list as drawn this frame.
struct ObjectSeen {
  u32 addr = 0;
  i16 oid = 0, ochar = 0;
  i32 x = 0, y = 0;  // whole pixels, world
  i16 oflags = 0;
  u32 oflags2 = 0;
  i16 opal = 0;
  i16 w = 0, h = 0;        // frame size
  i16 anix = 0, aniy = 0;  // the frame's anchor
  u32 owner = 0;           // the process a slave or multipart object belongs to (ograv), if any
  i32 ozval = 0;           // its depth
  u32 oshape = 0;          // the frame reference it shows
  u32 osag = 0;            // its image reference (resident art or decoded on demand)
  u32 oscale = 0;          // x scale low, y scale high, 8.8
  i16 ofset = 0;           // texels cropped off its left
  // Left, top, right, bottom of the frame in the world, from its anchor and flips (the anchor
  // counted as world pixels: a rough box; on_screen() is the drawn one).
  i32 left() const;
  i32 top() const;
  i32 right() const { return left() + w; }
  i32 bottom() const { return top() + h; }
  // The frame as drawn into the picture, in picture pixels, against the camera at view_x, view_y:
  // its point scaled to the picture (x 0.8, y 0.85) less the camera's scaled position, hung from
  // its anchor by its flips, its size scaled and less its left crop.
  struct Box {
    i32 left = 0, top = 0, right = 0, bottom = 0;
  };
  Box on_screen(i32 view_x, i32 view_y) const;
};

// A frame's place in the world: its image drawn 1.25 world px a column and 0x12D2D / 0x10000 a
// row from its anchor, mirrored about the anchor when flipped.
struct WorldBox {
  i32 left, top, right, bottom;
};
WorldBox world_frame(const ObjectSeen& o);

// The picture the program draws: 320 x 240 pixels.
constexpr i32 kPictureW = 320, kPictureH = 240;

// One fighter as seen this frame.
struct SideSeen {
  bool present = false;
  bool freed = false;  // his object cell names a record on the pool's free chain (read with lists)
  u32 obj = 0, proc = 0;
  // His control process cell names a live fighter's process: a record on the active list with a
  // fighter's id. Time up kills the fighters' processes and leaves the cells naming the records,
  // which the pool hands out again: action, wake and the rest below are read from a record that a
  // fighter's process held last, live or not, and from no other.
  bool live = false;
  i16 ochar = -1;
  i16 pchar = -1;  // the character his player chose (his object may show another's)
  i32 x = 0, y = 0;
  bool faces_left = false;
  u16 action = 0;
  i16 strike = 0;
  i16 pground = 0;        // his own standing level
  i16 ground_offset = 0;  // his character's offset of the stance above the arena's ground
  i16 bar = 0, turbo = 0, aggressor = 0;
  u16 hits = 0;  // phitcnt: hits of the current combo on him
  u32 wake = 0;  // the code address his control process sleeps at
  u32 wake_before = 0;  // where it slept on the frame pass before
  i16 oflags = 0;
  u32 oflags2 = 0;
  i16 opal = 0;
  i32 ozval = 0;
  bool listed = false;         // his object is in the object list (not a picture on a far plane)
  i16 ochar_before = -1;       // his character on the frame pass before
  u32 saved_a9 = 0;            // his control process's rA9 as it sleeps (a shake's offsets)
  u32 shake_obj = 0;           // the object his control process's shake moves
  i32 scale_y = 0x100;         // his object's y scale, 8.8
  i32 frame_h = 0;             // his frame's height in rows
  i32 y_fixed = 0;             // his object's y, 16.16
  i32 yvel = 0, grav = 0;      // his object's y velocity and gravity, 16.16
  // Where the tick's motion put him: his y on the frame pass before moved by that pass's
  // velocity and gravity (his y when his object is new).
  i32 y_moved = 0;
  bool shape_shifter = false;  // his fighter data marks him the shape-shifter, in any form
  // The other fighter's y on the frame pass this one's object was made invisible, kept while it
  // stays so (his own y when he is not hidden): the lower of where that tick's motion put him
  // and where his own process (a landing) left him, as either may run first.
  i32 other_y_hiding = 0;
  // His character on the frame pass before his control process began to wait in choose_restart,
  // kept while it waits there: the one whose ground he was last stood on.
  i16 ochar_stood = -1;
};

struct ProcessSeen {
  u32 addr = 0;
  u16 id = 0;
  u32 wake = 0;
};

// Everything the census reads after one frame pass.
struct FrameSeen {
  u32 frame = 0;  // the program's frame pass
  u16 tick = 0;   // the game's tick
  i16 gstate = 0;
  i16 winner_status = 0, f_death = 0;
  i16 final_act = 0;       // f_final_act
  i16 timeout = 0;         // f_timeout: the round's clock ran out
  i16 brightness = 0;      // BGND_BRIGHTNESS: the background planes' brightness offset
  i16 recycle_reload = 0;  // f_recycle_reload: the fighters were loaded again
  i16 curback = 0;         // the arena
  std::array<SideSeen, 2> side;
  // The last attack box each side's strike check stored (left, top, right, bottom): [0] a check
  // struck by player 1's own object, [1] by any other object (player 2, or a picture of either).
  std::array<std::array<i16, 4>, 2> attack_box{};
  // The victim box the last check against each side stored (left, top, right, bottom): [0] player
  // 1 struck, [1] player 2.
  std::array<std::array<i16, 4>, 2> victim_box{};
  i16 ground_y = 0, left_edge = 0, right_edge = 0;
  i32 view_x = 0, view_y = 0;  // the camera's world position (worldtlx, worldtly), whole pixels
  i32 view_y_t = 0;  // an arena change's camera on the old arena (worldtly_t), whole pixels
  // Once an arena change has carried the fighters over, while its process runs and while a
  // fighter waits where it left him: the old arena's ground_y moved as it moved them, by the rows
  // the new camera stood below the old one on that tick (carried from frame pass to frame pass);
  // else none.
  std::optional<i32> arena_ground;
  std::vector<ObjectSeen> objects;     // objlst in drawing order
  std::vector<ObjectSeen> objects2;    // objlst2 (drawn over the first), in drawing order
  std::vector<ProcessSeen> processes;  // the active list
  std::vector<u32> entered[2];         // routines entered this frame by each fighter's processes
  std::vector<u32> entered_any;        // routines entered this frame by any process, each once
  std::vector<u32> rows_checked;       // strike rows the strike checks of this frame applied
  // The finishing move of the round, carried from frame pass to frame pass: the routine that
  // started it (do_grimtide_1, do_feralux, ... entered by the winner's process; stage_finisher
  // entered by the victim's), the winner's side and the tick it started. 0 and -1 while none is under way: they are
  // cleared when f_death goes back to 0 at the round's reset, and while a round is fought.
  u32 finish_entry = 0;
  i16 finish_winner = -1;
  u16 finish_tick = 0;    // the game's tick when it started
  i16 finish_arena = -1;  // the arena it started on (the next may be chosen before it ends)
};
// Without `lists` the object lists and the active processes are not read: objects, objects2 and
// processes stay empty, and no side is `listed`.
FrameSeen read_frame(u32 frame, bool lists = true);
// The objects of the list whose first object is `head`, in drawing order.
std::vector<ObjectSeen> list_seen(u32 head);

// The camera's view: 400 x 254 world pixels from (view_x, view_y).
constexpr i32 kViewW = 400, kViewH = 254;

// The whole program state at one frame: game memory, registers and the host state the game
// sees, enough to go on from that frame as if it were the first time.
struct Snapshot {
  // Game memory up to the mark (`bytes` of it): all of it, or (taken under write tracking) only
  // the pages written since the snapshot below it, the rest being that one's (snapshot_memory()
  // assembles it).
  std::vector<u8> memory;
  std::size_t bytes = 0;
  u32 mark = 0;
  RegisterFile regs{};
  u32 old_pad = 0;
  std::vector<u16> floors;
  // The heaps' bases and tops live outside game memory: a load after the save (the finishing art
  // of a two-on-two match) moves them.
  std::array<u32, 4> heap_tops{};
  render::RendererState
      renderer;  // the pictures the game loaded, and what the renderer holds of them
  FrameSeen seen;
  // Under write tracking: the snapshot the memory was laid from when this one was taken, and
  // the pages (GameMemory's, from kMemBase) written between the two.
  std::weak_ptr<Snapshot> parent;
  std::vector<u32> changed;
  // Kept as its changed pages: the snapshot holding the others, how many such lie below, and
  // the pages themselves in the order of `changed`.
  std::shared_ptr<Snapshot> below;
  int depth = 0;
  std::vector<u8> pages;
};
using SnapshotPtr = std::shared_ptr<Snapshot>;

// A look-up of an animation in a fighter's table (get_char_ani, get_char_ani2): by which
// process, in whose object's table (his character then), which slot, and the routine whose body
// asked (the one running around the look-up: a plain function's look-up is its caller's).
struct Lookup {
  u32 process = 0, object = 0;
  i16 ochar = -1;
  u32 slot = 0;
  int table = 1;
  u32 routine = 0;
};
// All of game memory as snapshot `s` holds it.
const std::vector<u8>& snapshot_memory(Snapshot& s);

class Program {
 public:
  // Powers the program on (headless, the generated data set, no command-line switches but the
  // treasure option when `treasure` and the one-button option when `one_button`) and runs it to
  // the end of its first frame pass.
  explicit Program(bool treasure = false, bool one_button = false);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs one frame pass with `pads` held (player 2 in the high half); answers what it left.
  // Without a running program (after a fatal stop) it does nothing and answers the last frame.
  const FrameSeen& step(u32 pads = 0);
  const FrameSeen& seen() const { return seen_; }
  // Whether the frame passes draw the picture. Undrawn (the default), each is the host's skipped
  // frame: the game state goes on exactly as drawn, and the frame costs a fraction of a drawn
  // one. A case that reads the presented picture draws, or it reads the last picture drawn.
  void set_drawing(bool draw) { drawing_ = draw; }
  // Whether each frame pass reads the object lists and the active processes (the default; see
  // read_frame). Cases that judge neither save most of the reading.
  void set_lists(bool lists) { lists_ = lists; }
  // Whether save and restore find what changed by the pages game memory notes as written
  // instead of copying or comparing all of it.
  void set_write_tracking(bool on);
  // The animation look-ups of the last frame pass run, in order (a pass a fatal stop ended
  // included: its last look-up may be what stopped it).
  const std::vector<Lookup>& lookups() const;
  // The move-list rows whose moves a gate handed a fighter over to in the last frame pass run (a
  // pass a fatal stop ended included), each with the process that ran the gate (his switch
  // process). A move his own handler starts without scanning a list has no row here.
  std::vector<std::pair<u32, u32>> move_rows() const;
  // False once a fatal stop ended the run; `stop` says what stopped it.
  bool running() const;
  const std::string& stop() const;
  // Powers the program on again (after a fatal stop, or to start afresh).
  void power_on();

  SnapshotPtr save();
  // Back to the saved frame. A program that stopped is powered on and brought to the same frame
  // by restoring the snapshot over its first frame.
  void restore(const SnapshotPtr& s);

  // Frame passes run since power-on (all cases).
  u64 frames_run() const { return frames_run_; }
  // The pads of every frame pass since power-on, oldest first (a run without restores replays
  // from them as a recording).
  const std::vector<u32>& pads_run() const { return pads_run_; }

  struct Runner;

 private:
  std::unique_ptr<Runner> runner_;
  FrameSeen seen_;
  u64 frames_run_ = 0;
  bool treasure_ = false, one_button_ = false;
  bool drawing_ = false, lists_ = true, tracking_ = false;
  std::vector<u32> pads_run_;
};

// Code address of routine `name` (0 when the program lists no such routine).
u32 routine(const std::string& name);
std::string routine_name(u32 addr);

// Brings a freshly powered-on program into round 1 of a two-player game: player 1 presses Start
// in attract mode, player 2 joins, the normal game is chosen, each side's cursor is walked over
// the grid to the box of its fighter (flipped by Select for an old version) and picks it, and the
// versus screen passes. With `p2` below 0 player 2 stays out: a one-player game, whose ladder
// the punch answers (its first tower), against the computer's pick. Bosses (ids
// 28-31's boxes) need `f_bosses`, which the options set by default. Answers false (with the reason
// in `why`) when the fight did not start within its budget.
// With `p3` and `p4` (the partners of players 1 and 2) a two-on-two game is chosen instead.
struct Pick {
  i16 p1 = 0, p2 = 0;
  i16 p3 = -1, p4 = -1;
};
// `each` (if given) is called after every frame on the way.
bool enter_fight(Program& game, Pick pick, std::string* why = nullptr,
                 const std::function<void(const FrameSeen&)>& each = {});
// A one-player game of fighter `human` whose ladder's current opponent is `opponent`, written into
// the ladder once it is chosen (the computer fights any fighter from the first battle on): the
// fight's first frame, or null with the reason in `why`.
SnapshotPtr versus_computer(Program& game, i16 human, i16 opponent, std::string& why);
// On fighter select: the fighters shown (objects 1 and 2), as (character, frame reference).
std::vector<std::pair<i16, u32>> select_fighters_shown();
// The grid box showing character `ch` (an old version's: the box Select flips to him), -1 when
// none does.
int box_of(i16 ch);

// The tournament's treasure screen waits for its champion's choice.
bool treasure_screen();

// Fighters asked for by VZ_CENSUS_FIGHTERS ("3,26"), all when unset.
bool wanted(int ch);

// Player 1 walks up to player 2 until the push-apart stops him, and stands: the frame saved.
SnapshotPtr walk_in(Program& game);

// A fighter's ground line: the y his object stands at on the arena's ground.
inline i32 ground_line(const FrameSeen& f, const SideSeen& s) {
  return f.ground_y - s.ground_offset;
}
// The bottom of fighter `s`'s picture in the world (his frame's height below its anchor, in world
// rows), or his y when his object is not in the list.
i32 picture_bottom(const FrameSeen& f, const SideSeen& s);

// A descent below the ground line that a move makes on purpose, named before any case runs:
// `lowest` answers, for fighter `side` on frame `f`, the lowest y the move lets him reach, or
// nothing when the move is not under way.
struct Descent {
  std::string name, why;
  std::function<std::optional<i32>(const FrameSeen& f, u32 side)> lowest;
};
const std::vector<Descent>& named_descents();
// Each fighter of frame `f` on or above his ground line, or below it no further than a named
// descent under way lets him: "" when so, else what was seen.
std::string below_ground(const FrameSeen& f);

// One case's frames as seen, and the checks every area reuses. Every case is judged on the
// ground line on every frame: a watch whose case asked neither grounded() nor below_ground()
// fails the test when it ends with a fighter seen below his ground.
class Watch {
 public:
  explicit Watch(Program& game) : game_(game), first_(game.seen()) {}
  Watch(Watch&& other) noexcept;
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  ~Watch();
  // Holds `pads` for `frames` frames.
  void hold(u32 pads, u32 frames);
  // Pads held under every later frame of the case as well (the other player blocking).
  void keep(u32 pads) { kept_ = pads; }
  // Runs until both fighters are back in a resting stance on their ground and every object the
  // case made is gone, or `budget` frames pass; answers whether they settled.
  bool run_until_settled(u32 budget, u32 min_frames = 0);
  const std::vector<FrameSeen>& frames() const { return frames_; }
  const FrameSeen& first() const { return first_; }
  const FrameSeen& last() const { return frames_.empty() ? first_ : frames_.back(); }
  Program& game() { return game_; }

  // Checks. Each answers "" when it holds, else what was seen.
  // Routine `name` was entered by a process of fighter `side`.
  std::string entered(u32 side, const std::string& name) const;
  // Fighter `victim`'s bar fell by `damage` (in total), or (damage < 0) fell at all.
  std::string bar_fell(u32 victim, int damage) const;
  // Fighter `victim`'s control process left the routine it waited in on the first frame (a
  // reaction, a grab, a fall took him).
  std::string reacted(u32 victim) const;
  // Both fighters stand on the arena's ground (y = ground_y - their offset, and their own
  // standing level on it) inside the arena's edges at the last frame, and neither went below it
  // in any frame (below_ground()).
  std::string grounded() const;
  // The first frame of the case with a fighter below that ground other than by a named descent,
  // "" when none.
  std::string below_ground() const;
  // Every object of fighter `side` (his own, those his process owns, his side's pictures) was
  // drawn at least partly inside the picture while shown: once seen inside it may fly off by any
  // side, the fighter himself only by the left or right. With `over_the_top` they may also stand above the picture (a picture that
  // drops in from high over the arena, or flies off over the top).
  std::string in_view(u32 side, bool over_the_top = false) const;
  // The first fall of fighter `victim`'s bar is the hit damage (block damage when `blocked`) of a
  // strike row checked in that frame, less a boss victim's quarter, and `extra` more.
  // With `own` >= 0 the first fall is `own` and no strike row is checked in its frame: a move
  // that takes his bar by its own number.
  std::string fell_by_row(u32 victim, bool blocked = false, int extra = 0, int own = -1) const;
  // The program ran every frame without a fatal stop.
  std::string no_lockup() const;
  // No object of either fighter that the case made is left at the last frame.
  std::string nothing_left() const;

  // Frames the case ran.
  u32 count() const { return static_cast<u32>(frames_.size()); }

 private:
  Program& game_;
  u32 kept_ = 0;
  FrameSeen first_;
  std::vector<FrameSeen> frames_;
  mutable bool ground_judged_ = false;
};

// Player 1 walks towards player 2 a frame at a time, for at most `frames` frames, until they are
// at most `reach` px apart, and answers the gap. Standing after walk_in they are further apart than
// the push-apart's contact: walking, the two drift by a pixel now and then while the walker drags
// him, and nearer than contact they are pushed 3 px a tick each way, so the walker who stops comes
// to rest a few px beyond where he walked. A throw is made walking in.
int walk_within(Watch& w, int reach, u32 frames);
// Whether frame reference `ref` names a whole frame of the fighters' art in bank `a` or `b`: a
// frame header of one of its groups, or a change-of-form header.
bool figure_frame(u32 ref, int a, int b);
// The art bank the figure of character `ch` is loaded into.
int figure_bank(int ch);
// Each frame fighter `side`'s own object showed while drawn in the case's frames: a whole frame
// of his figure's bank, or (`or_bank`, when not -1) of that bank. "" when each is, else the first
// that is not.
std::string frames_of_his_bank(const std::vector<FrameSeen>& frames, u32 side, int or_bank = -1);
// The same for one frame.
std::string frame_of_his_bank(const FrameSeen& f, u32 side, int or_bank = -1);

// Whether frame reference `ref` is one of the pictures a blood object shows: the frames of the
// blood scripts, the spurt image and the small drop.
bool blood_picture(u32 ref);

// Blood as a run of frames shows it: its drops (the objects showing a blood picture at blood's
// depths, flying 0x51 and landed 0x4E; multi-part figures share the depth), those first shown
// wholly outside the view, the longest any stayed, and the
// blood types started (their routines blood_type_N entered).
class BloodWatch {
 public:
  // Frame `frame` of the run (counted from 0).
  void see(const FrameSeen& f, u32 frame);
  int drops = 0, outside = 0;
  u32 longest = 0;
  std::set<int> kinds;

 private:
  std::map<u32, u32> since_;  // drop object -> frame first seen
};

// The pad bits of a switch name of the move rows (HP LP BL HK LK RN U D L R), 0 for none.
u32 switch_bits(const std::string& name);
// The non-empty items of a comma list, in order.
std::vector<std::string> split_commas(const std::string& text);

// Runs of frames over which what the player sees and where the game's flow stands do not change:
// the state, the round's result, the arena, the camera, each fighter's place, action and wait,
// and every listed object's place, frame and palette. No clock is counted: a game held still (a
// pause, a tick that waits for ever) keeps them all.
class Stillness {
 public:
  // Frames a screen may hold still. The longest runs seen in 2,000 games of random pads: a
  // tournament's ending (do_normal_ending), 939 frames; the initials entry, 641 (it times out);
  // the continue count, 443; the fighter select, 439; a pause the pads leave, 241 at most. Half a
  // minute is well past them all: a game still for longer has stopped (a pause nobody leaves, or
  // a freeze).
  static constexpr u32 kLongest = 1800;
  // The next frame, `frame` (frames counted on from the last), seen as `f`: true once the run it
  // ends has been still for more than kLongest frames.
  bool see(u32 frame, const FrameSeen& f);
  u32 since() const { return since_; }      // the first frame of the present run
  u32 longest() const { return longest_; }  // the longest run's frames past its first

 private:
  bool any_ = false;
  u64 digest_ = 0;
  u32 since_ = 0, longest_ = 0;
};

// How long the game's flow stays in each state, frame by frame: a game held in one state longer
// than that state can last has hung, however much still moves on the screen (a round whose end
// never comes while its winner walks and strikes on, a screen waiting for a player nobody
// presses). The fight is bounded by its clock, every other state by its longest real run.
class FlowBounds {
 public:
  // The clock: 99 clock units of 11 sleeps of 3 ticks (22 in two on two), a tick a frame; it
  // starts again at 99 for each fighter who comes in for a beaten one.
  static constexpr u32 kClock = 99 * 11 * 3;          // 3,267
  static constexpr u32 kClockTwoOnTwo = 99 * 22 * 3;  // 6,534
  // The round's end, from the clock's end or a bar at 0, still in the fight's states: time up is
  // 1 + 80 ticks; a bar at 0 is seen at the clock's next 3-tick sleep, and the finishing window
  // waits 120 and 128 ticks and then up to 512 for a finishing move under way; an endurance or
  // two-on-two hand-over waits for the winner to end his move and up to 192 ticks for the new
  // fighter's bar before his clock starts. Room over that for the winner's move: 563 frames at
  // most were seen in 700 random games of 60,000 frames. With the clock switched off (an option)
  // only the round's end after a bar at 0 is bounded.
  static constexpr u32 kRoundEnd = 3 + 120 + 128 + 512 + 192 + 400;  // 1,355
  // The longest real run of each other state in the random games, with room (rounds, screens).
  static u32 screen_bound(i16 state);
  // The next frame, `frame`, seen as `f`, with the pause flag, the mode of play, the clock's
  // switch and digits as the game holds them: "" while every bound holds, else the first broken.
  std::string see(u32 frame, const FrameSeen& f, bool paused, i16 mode, bool timer, i16 tens,
                  i16 ones);
  // The longest fight from its clock's start, the longest round's end after a bar reached 0, and
  // each other state's longest run (frames), with the frame each began.
  std::pair<u32, u32> longest_fight{}, longest_end{};
  std::map<i16, std::pair<u32, u32>> longest_screen;

 private:
  bool fight_ = false, timed_ = false;
  u32 fight_frames_ = 0, fight_from_ = 0, fight_clock_ = 0;
  u32 end_frames_ = 0, end_from_ = 0;
  i16 state_ = -1;
  u32 state_from_ = 0;
  i16 tens_ = -1, ones_ = -1;
};

// A special-move row's input, pressed as a player presses it: its sequence oldest first, by the
// side the opponent stands on (the row's stick codes are written with him to the right, and
// mirrored with him to the left), each press `press` frames with `gap` frames between, then the
// trigger: pressed, or for a release row ("^HP") held from the first press and let go. The
// buttons the row allows held are the only ones held.
struct RowInput {
  std::string sw;   // "HP", "^LP", "D", ...
  std::string seq;  // newest first, as the row gives it: "R,D"
  int window = 0;
  // Buttons held with the trigger ("HP+LP"), for rows that ask for an exact set held, pressed a
  // frame before it (the trigger's own included), and the stick held away from him with them.
  std::string with;
  bool away = false;
  // Frames the release row's button is held before the sequence (a row that asks for no such
  // strike for a while); frames after a jump's start at which the sequence begins (0: on the
  // ground).
  u32 charge = 0, jump = 0;
};
// The frames of the input in order (player `side`'s bits), fitted into the row's window.
std::vector<u32> row_pads(u32 side, const RowInput& row, bool opponent_left);
// Presses the row for fighter `side` as he stands now.
void enter_row(Watch& w, u32 side, const RowInput& row);

// A census result table: one line per case, printed at the end of the test.
class Table {
 public:
  struct Line {
    std::string name;
    std::string started, hit, ground, view;  // "" passed, "-" not asked, else the fault
    u32 frames = 0;
    std::string expected_fault;  // a known fault named for a case expected to fail
  };
  void add(Line l) { lines_.push_back(std::move(l)); }
  // The table as text: case | started | hit | ground | view | frames, then a count line.
  std::string text(const std::string& title) const;
  const std::vector<Line>& lines() const { return lines_; }
  // The lines whose checks failed (an expected fault included).
  std::vector<const Line*> failed() const;

 private:
  std::vector<Line> lines_;
};

// Every way through a combo tree: from group `group`, each link of it, then on through its next
// group (link indices into the combo content's links).
void paths_from(int group, std::vector<int>& path, std::vector<std::vector<int>>& out,
                int depth = 0);
// The combo paths listed as out of reach, by case name ("8 elbow,HP,HK,LK,HK,HP").
std::vector<std::string> short_path_names();
// A combo of fighter `ch` from contact (`close`, player 1 striking player 2): the elbow (high
// punch) or knee (high kick) that opens the tree, then each link's button of `path`, with its stick
// where the link tests one, a frame after the strike before it landed; a link that misses is
// pressed again at each later tick of its window. Every link must land: his bar falls once more
// for each, but on the paths listed in census.cpp as out of reach, which must fall short from
// contact and, given the round's first frame `start`, end as their verdict names over every entry
// a player can make: the opener from each distance it strikes from, each link at each tick of its
// window (the link that fails, and out of which side of the combo box the check found him).
// The routines player 2's processes entered go into `his_routines` when given.
Table::Line play_combo(Program& game, const SnapshotPtr& close, int ch, bool knee,
                       const std::vector<int>& path, std::set<std::string>* his_routines = nullptr,
                       const SnapshotPtr& start = nullptr);

}  // namespace vz::census
