/*
 * Runs a two-ship alien shooter as cooperating processes that share machine variables. hidden_game
 * shows the intro, lets mg_setup build the field, then steers ships and moves shots once a tick,
 * while stars, the formation's sway, aliens, bombs and explosions each run in processes of their
 * own. Aliens and bombs test themselves against the shared ship and shot slots, where 0 means
 * empty. Lost lives, a cleared wave or the spent clock go through mg_close, whose delayed process
 * sets mg_end and so stops the main loop.
 */
#include "game/frontend/minigame.h"

#include <string_view>

#include "content/minigame_content.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/frontend/attract.h"
#include "game/frontend/high_scores.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace mgc = content::minigame;

// Lives left by side, starting at 3. The game closes as soon as either side reaches 0, even if the
// other still has lives.
const GameArray<i16, 2> mg_lives{"mg_lives"};
// The ship object by side, 0 while it is destroyed and waiting to return, so readers must test it
// before use.
const GameArray<u32, 2> mg_ship{"mg_ship"};
// Side 0 owns the first kMgShotSlots entries and side 1 the rest; 0 marks a free slot.
const GameArray<u32, 2 * kMgShotSlots> mg_shots{"mg_shots"};
// 1 once a press of fire has been used, so holding the button gives one shot instead of a stream.
const GameArray<i16, 2> mg_latch{"mg_latch"};
const GameVar<i16> mg_aliens_left{"mg_aliens_left"}, mg_sway{"mg_sway"}, mg_yoff{"mg_yoff"},
    mg_dive_chance{"mg_dive_chance"}, mg_bomb_chance{"mg_bomb_chance"}, mg_end{"mg_end"},
    mg_ending{"mg_ending"};
// Head of a linked list of stars; each star keeps the next one's address in its ograv word, and 0
// ends the list.
const GameVar<u32> mg_stars{"mg_stars"};
// Pixels the ship moves across this tick: set by mg_steer, applied later in mg_play_tick.
const GameArray<i16, 2> mg_step{"mg_step"};
const GameVar<i16> mg_clock{"mg_clock"};

VZ_DECLARE(mg_boom_proc);
VZ_DECLARE(mg_ship_later);
VZ_DECLARE(mg_respawn);
VZ_DECLARE(mg_closing);
VZ_DECLARE(mg_alien_down);

namespace {

// Counts ticks to every third.
const GameVar<i16> mg_third{"mg_third"};
// A diving alien's two factors (16.16) by formation row.
const GameArray<i32, kMgAliens> mg_xfactor{"mg_xfactor"};
const GameArray<i32, kMgAliens> mg_yfactor{"mg_yfactor"};

// The intro's lines one after another, each ended by 0, and a pointer to each (0: an empty
// line), then 0xFFFFFFFF.
const GameArray<u8, mgc::kIntroBytes> mg_intro_text{"mg_intro_text", [](u32 a) {
                                                      for (std::string_view l : mgc::kIntroLines) {
                                                        for (char c : l)
                                                          wr8(a++, static_cast<u8>(c));
                                                        wr8(a++, 0);
                                                      }
                                                    }};
constexpr u32 kMgIntroEnd = 0xFFFFFFFF;
const GameArray<u32, mgc::kIntroLines.size() + 1> mg_intro_lines{
    "mg_intro_lines", [](u32 a) {
      u32 at = mg_intro_text.addr();
      for (std::string_view l : mgc::kIntroLines) {
        wr32(a, l.empty() ? 0 : at);
        a += 4;
        // An empty line still takes up its ending 0 in the text, so the address advances by 1 even
        // though the pointer written is 0.
        at += static_cast<u32>(l.size()) + 1;
      }
      wr32(a, kMgIntroEnd);
    }};

// These sizes must match the records written below: a formation row is two 16-bit words and a
// 32-bit one, a path segment two 32-bit words and two 16-bit ones.
constexpr u32 kMgRowBytes = 8, kMgSegmentBytes = 12;
constexpr i32 kMgDiveLeft = -40, kMgDiveRight = 440, kMgReentryY = -5, kMgHomeStep = 2;
constexpr i32 kMgStarZ = -100, kMgStarWrapY = 260, kMgStarLift = 270;
constexpr u32 kMgStarsWide = 400, kMgStarsHigh = 254;
constexpr u32 kMgShipLaterTicks = 48;
constexpr u32 kMgShipBoomTicks = 10, kMgAlienBoomTicks = 6;
constexpr i32 kMgBoomDx = 2, kMgBoomDy = 5;
constexpr u32 kMgFire[2] = {0x10, 0x1000};
constexpr u32 kMgLeft = 0x4, kMgRight = 0x8;

u32 pack_yx(i32 y, i32 x) {
  // The 16-bit casts keep a negative x from spilling its sign into the y half: y -5 and x -1 pack
  // to 0xFFFBFFFF.
  return static_cast<u32>(static_cast<u16>(y)) << 16 | static_cast<u16>(x);
}

void mg_delete(u32 o) {
  if (!o) return;
  KeepRegs keep{rA0};
  delobj(o);
}

// Into the main list at (x, y) of the playfield (the world, scaled to the screen), with its id.
u32 mg_place_new(u32 o, i32 x, i32 y, u16 id, i32 z) {
  // An empty pool's 0 passes straight through, so callers need test just the final result.
  if (!o) return 0;
  DispObj& d = obj(o);
  set_obj_x(d, x);
  set_obj_y(d, y);
  d.oid = static_cast<i16>(id);
  d.ozval = z;
  KeepRegs keep{rA0};
  insobj(o);
  return o;
}

// A picture of frame `f`; 0 when the pool is empty.
u32 mg_picture(u32 f, i32 x, i32 y, u16 id) {
  return mg_place_new(new_frame_object(mgc::frame_ref(f)), x, y, id, 0);
}

// A solid box of `colour`; 0 when the pool is empty.
u32 mg_box(u16 colour, i32 w, i32 h, i32 x, i32 y, u16 id, i32 z) {
  KeepRegs keep{rA0, rA3, rA8};
  make_solid_object(colour, static_cast<u32>(h) << 16 | static_cast<u32>(w));
  // The new object comes back in rA8, which must be copied before keep restores the caller's value
  // on return. The size argument has the height in its high half: 2 by 6 is 0x00060002.
  const u32 o = rA8;
  return mg_place_new(o, x, y, id, z);
}

// A process (id 0x1A) at `at` given rA8 to rA11; answers it (0: the pool is empty).
u32 mg_start(u32 at, u32 r8, u32 r9, u32 r10, u32 r11) {
  // The callers are often processes whose own state lives in these same registers, so they are put
  // back after the new process has been given its values.
  KeepRegs keep{rA0, rA1, rA7, rA8, rA9, rA10, rA11};
  rA8 = r8, rA9 = r9, rA10 = r10, rA11 = r11;
  return new_process(kMinigameId, at);
}

void mg_sound(u32 row) {
  KeepRegs keep{rA0, rC};
  triple_sound(row);
}

void mg_show(u32 o, u32 f) {
  DispObj& d = obj(o);
  const u32 ref = mgc::frame_ref(f);
  const u32 hdr = frame_header_addr(ref);
  d.oshape = ref;
  if (is_header(hdr)) take_header(d, hdr);
}

// An explosion over object `from` that lasts `ticks`, in frames `f0` and the next.
void mg_explode(u32 from, u32 ticks, u32 f0) {
  const i32 x = obj_x(obj(from)), y = obj_y(obj(from));
  const u32 b = mg_picture(f0, x + kMgBoomDx, y + kMgBoomDy, kMgBoomId);
  // The process gets one tick less than asked, plus the packed position of the destroyed object.
  // If it cannot start, the picture is deleted here, since nothing else would ever remove it.
  if (b && !mg_start(a_mg_boom_proc, b, ticks - 1, pack_yx(y, x), f0)) mg_delete(b);
}

// The end of the game 192 ticks after sound row `row`; only the first end counts.
void mg_close(u32 row) {
  if (mg_ending.get()) return;
  mg_ending.set(1);
  if (!mg_start(a_mg_closing, 0, row, 0, 0)) mg_end.set(1);  // no process to wait: end now
}

void mg_make_ship(u32 side) {
  mg_ship.set(side, mg_picture(side ? mgc::kShip2 : mgc::kShip1, side ? kMgShip2X : kMgShip1X,
                               kMgShipY, static_cast<u16>(kMgShipId + side)));
  mg_step.set(side, 0);
}

// Takes one life and clears the slot at once, so a second hit in the same tick finds no ship and
// costs nothing. The explosion must start before the delete because it reads the ship's position.
// From 3 lives, the first two hits start a respawn and the third closes the game.
void mg_ship_hit(u32 side) {
  const u32 ship = mg_ship.get(side);
  if (!ship) return;
  mg_sound(snd::kCrash);
  mg_start(a_mg_ship_later, 0, 0, 0, 0);
  mg_explode(ship, kMgShipBoomTicks, mgc::kShipBoom0);
  mg_delete(ship);
  mg_ship.set(side, 0);
  mg_step.set(side, 0);
  const i16 lives = static_cast<i16>(mg_lives.get(side) - 1);
  mg_lives.set(side, lives);
  if (lives > 0)
    mg_start(a_mg_respawn, 0, side, 0, 0);
  else
    mg_close(snd::kGameOver);
}

// Whether a shot or a ship meets alien `o`: the shot goes, the ship is hit.
bool mg_alien_struck(u32 o) {
  // Shots are tried before ships, so an alien touching both in one tick uses up the shot and
  // spares the ship. On true the caller must jump to mg_alien_down, which removes the alien.
  for (u32 i = 0; i < 2 * kMgShotSlots; ++i) {
    const u32 s = mg_shots.get(i);
    if (s && mg_overlap(obj(s), obj(o))) {
      mg_delete(s);
      mg_shots.set(i, 0);
      return true;
    }
  }
  for (u32 side = 0; side < 2; ++side) {
    const u32 ship = mg_ship.get(side);
    if (ship && mg_overlap(obj(ship), obj(o))) {
      mg_ship_hit(side);
      return true;
    }
  }
  return false;
}

// A row is four 16-bit words, hence 4 * row. The sway is added on each call, so a home position
// moves from tick to tick and must not be cached.
i32 home_x(u32 row) { return static_cast<i16>(mg_formation.get(4 * row)) + mg_sway.get(); }
i32 home_y(u32 row) { return static_cast<i16>(mg_formation.get(4 * row + 1)) + mg_yoff.get(); }

void mg_place_home(u32 o, u32 row) {
  DispObj& d = obj(o);
  set_obj_x(d, home_x(row));
  set_obj_y(d, home_y(row));
  d.oxvel = d.oyvel = 0;
  // The wings beat with the sway.
  const u32 f = (mg_sway.get() >> 2) & 1 ? mgc::kAlien1 : mgc::kAlien0;
  if (d.oshape != mgc::frame_ref(f)) mg_show(o, f);
}

// The product needs 64 bits before the shift: 0x18000 (1.5) times 0x12000 (1.125) overflows 32
// bits, but shifts down to 0x1B000 (1.6875).
i32 mul16(i32 a, i32 b) { return static_cast<i32>((static_cast<i64>(a) * b) >> 16); }

void mg_draw_factors(u32 row) {
  KeepRegs keep{rA0};
  srand(0x20000);
  mg_xfactor.set(row, static_cast<i32>(rA0));
  srand(0x2000);
  // The vertical factor is a random draw added to 0x12000, which is 1.125 in 16.16.
  mg_yfactor.set(row, 0x12000 + static_cast<i32>(rA0));
}

void mg_drop_bomb(u32 alien) {
  const DispObj& a = obj(alien);
  const u32 b = mg_box(kMgBombColour, 2, 6, obj_x(a) + 4, obj_y(a), kMgBombId, 0);
  if (b && !mg_start(a_mg_bomb_proc, b, 0, 0, 0)) mg_delete(b);  // nothing would watch it
}

// One step of at most 2 pixels towards `to`.
i32 step_to(i32 at, i32 to) {
  // The last step is shortened so the target is not overshot: from 10 to 15 the positions are 12,
  // 14, 15.
  const i32 d = to - at;
  return at + (d > kMgHomeStep ? kMgHomeStep : d < -kMgHomeStep ? -kMgHomeStep : d);
}

void mg_steer(u32 side) {
  const u32 ship = mg_ship.get(side);
  const u32 word = side ? switch2.get() : switch_word.get();
  // A switch bit reads 0 while pressed. Both directions together cancel out and leave the step at
  // 0.
  const bool left = !(word & kMgLeft), right = !(word & kMgRight);
  i16 step = 0;
  if (ship) {
    const i32 x = obj_x(obj(ship));
    if (left && !right && x > kMgLeftLimit) step = -kMgStepShip;
    if (right && !left && x < kMgRightLimit) step = kMgStepShip;
  }
  mg_step.set(side, step);
}

void mg_handle_shots(u32 side) {
  // Spent shots are freed before the ship test, so those of a destroyed ship are still cleared
  // while it waits to return.
  for (u32 i = side * kMgShotSlots; i < (side + 1) * kMgShotSlots; ++i) {
    const u32 s = mg_shots.get(i);
    if (s && obj_y(obj(s)) <= kMgShotGoneY) {
      mg_delete(s);
      mg_shots.set(i, 0);
    }
  }
  const u32 ship = mg_ship.get(side);
  if (!ship) return;
  // One past the last slot stands for "none free"; the search stops at the first free slot of this
  // side.
  u32 slot = 2 * kMgShotSlots;
  for (u32 i = side * kMgShotSlots; i < (side + 1) * kMgShotSlots && slot == 2 * kMgShotSlots; ++i)
    if (!mg_shots.get(i)) slot = i;
  // Leaves the latch untouched. It is still 1 from the shot that filled the last slot, so a
  // release counts once a slot is free again.
  if (slot == 2 * kMgShotSlots) return;
  const u32 word = side ? switch2.get() : switch_word.get();
  const bool fire = !(word & kMgFire[side]);
  if (fire && !mg_latch.get(side)) {
    const DispObj& sh = obj(ship);
    const u32 shot = mg_box(kMgShotColour, 2, 6, obj_x(sh) + 4, obj_y(sh), kMgShotId, 0);
    if (shot) {
      // The upward step is stored in 16.16; mg_play_tick adds its whole part to y each tick,
      // starting with the tick in which the shot is made.
      obj(shot).ograv = kMgStepShot << 16;
      mg_shots.set(slot, shot);
      mg_sound(snd::kShot);
    }
  }
  mg_latch.set(side, fire ? 1 : 0);
}

void mg_setup() {
  // Objects of the last screen are gone: the fighters' object words must not reach the records
  // this game reuses (the display pass clamps and drops them).
  p1_obj.set(0);
  p2_obj.set(0);
  f_novel.set(0);
  set_all_worldtlx(0);
  stop_scrolling();
  mg_start(a_mg_stars_proc, 0, 0, 0, 0);
  mg_aliens_left.set(static_cast<i16>(kMgAliens));
  irqskye.set(0);
  p1_button.set(bt_null.addr());
  p2_button.set(bt_null.addr());
  p1_state.set(kPlayerOut);
  p2_state.set(kPlayerOut);
  mg_end.set(0);
  mg_ending.set(0);
  for (u32 i = 0; i < 2 * kMgShotSlots; ++i) mg_shots.set(i, 0);
  mg_latch.set(0, 0);
  mg_latch.set(1, 0);
  // Both formation offsets must be set before the aliens are made below, since home_x and home_y
  // read them.
  mg_yoff.set(kMgFormationY);
  mg_sway.set(0);
  mg_dive_chance.set(kMgStartChance);
  mg_bomb_chance.set(kMgStartChance);
  mg_clock.set(kMgClockStart);
  mg_third.set(0);
  for (u32 side = 0; side < 2; ++side) {
    mg_lives.set(side, 3);
    mg_make_ship(side);
  }
  // The table ends at the first row with a negative y. Each alien gets its own process, which
  // carries its row number for finding its way home.
  for (u32 row = 0; static_cast<i16>(mg_formation.get(4 * row + 1)) >= 0; ++row) {
    const u32 a = mg_picture(mgc::kAlien0, home_x(row), home_y(row), kMgAlienId);
    if (a && !mg_start(a_mg_alien_proc, a, row, 0, 0)) mg_delete(a);
  }
  mg_start(a_mg_sway_proc, 0, 0, 0, 0);
}

// Every third tick: the ships' frames shown again and the clock counts.
void mg_every_third() {
  const i16 t = static_cast<i16>(mg_third.get() + 1);
  mg_third.set(t == 3 ? 0 : t);
  if (t != 3) return;
  for (u32 side = 0; side < 2; ++side)
    if (const u32 ship = mg_ship.get(side)) mg_show(ship, side ? mgc::kShip2 : mgc::kShip1);
  // The guard stops the clock at 0, so running out calls mg_close once. One unit lasts three
  // passes of the main loop.
  if (mg_clock.get() > 0) {
    mg_clock.set(static_cast<i16>(mg_clock.get() - 1));
    if (mg_clock.get() == 0) mg_close(snd::kGameOver);
  }
}

}  // namespace

const GameArray<u16, 4 * (kMgAliens + 1)> mg_formation{
    "mg_formation", [](u32 a) {
      u32 r = 0;
      auto row = [&](i32 x, i32 y) {
        wr16(a + kMgRowBytes * r, static_cast<u16>(x));
        wr16(a + kMgRowBytes * r + 2, static_cast<u16>(y));
        wr32(a + kMgRowBytes * r + 4, mgc::frame_ref(mgc::kAlien0));
        ++r;
      };
      // Three lines of 14 aliens, 15 pixels apart, and two more above them make 44 rows. kMgAliens
      // must agree with the rows written, as it sizes this array and starts the count of aliens
      // left.
      for (i32 y : {20, 40, 60})
        for (i32 c = 0; c < 14; ++c) row(15 * c, y);
      row(50, 0);
      row(150, 0);
      wr16(a + kMgRowBytes * r, 0);
      // 0xFFFF reads back as -1, the end mark mg_setup looks for, so a real row may not have a
      // negative y.
      wr16(a + kMgRowBytes * r + 2, 0xFFFF);
      wr32(a + kMgRowBytes * r + 4, 0);
    }};

const GameArray<u32, 3 * kMgPathSegments + 1> mg_dive_path{
    "mg_dive_path", [](u32 a) {
      // x velocities in half pixels, ticks.
      const i32 halves[kMgPathSegments] = {1,  2,  3,  4,  5,  6,  5,  4,  3,  2,  1, 0,
                                           -1, -2, -3, -4, -5, -6, -5, -4, -3, -2, 0};
      const u16 ticks[kMgPathSegments] = {1,  1,  2,  2,  4,  4,  8,  8,  10, 10, 12, 12,
                                          15, 15, 17, 17, 20, 20, 21, 21, 22, 22, 1};
      for (u32 i = 0; i < kMgPathSegments; ++i) {
        // Half pixels become 16.16: 3 * 0x8000 is 0x18000, or 1.5 pixels. The dive swings right
        // and then left, and mg_alien_proc scales each velocity by the alien's own factors.
        wr32(a + kMgSegmentBytes * i, static_cast<u32>(halves[i] * 0x8000));
        // The downward velocity is 1.0 before scaling for 264 ticks, then 0 in the closing
        // one-tick segment.
        wr32(a + kMgSegmentBytes * i + 4, i + 1 == kMgPathSegments ? 0 : 0x10000);
        wr16(a + kMgSegmentBytes * i + 8, ticks[i]);
        // The segment's base chance of a bomb, to which mg_bomb_chance is added during the dive.
        wr16(a + kMgSegmentBytes * i + 10, 20);
      }
      // The end mark sits where the next x velocity would be, so no segment may use kMgPathEnd as
      // its velocity.
      wr32(a + kMgSegmentBytes * kMgPathSegments, kMgPathEnd);
    }};

const GameArray<u16, 32> green_grad_pal{"green_grad_pal", [](u32 a) {
                                          for (u32 i = 0; i < 32; ++i)
                                            wr16(a + 2 * i, mgc::kGreenGrad[i]);
                                        }};

bool mg_overlap(const DispObj& a, const DispObj& b) {
  const i32 ax = obj_x(a), ay = obj_y(a), bx = obj_x(b), by = obj_y(b);
  // Edges are inclusive, hence the - 1: a box 2 wide at x 10 covers 10 and 11, and does not meet
  // one starting at 12.
  return ax <= bx + b.osizex - 1 && bx <= ax + a.osizex - 1 && ay <= by + b.osizey - 1 &&
         by <= ay + a.osizey - 1;
}

void mg_play_tick() {
  // Steering sets the step but does not move the ship, so a shot fired this tick starts from the
  // ship's position before the move.
  for (u32 side = 0; side < 2; ++side) mg_steer(side);
  for (u32 side = 0; side < 2; ++side) mg_handle_shots(side);
  // The steps: the ships' across, the shots' upward (kept in each shot's gravity word).
  for (u32 side = 0; side < 2; ++side)
    if (const u32 ship = mg_ship.get(side))
      set_obj_x(obj(ship), obj_x(obj(ship)) + mg_step.get(side));
  for (u32 i = 0; i < 2 * kMgShotSlots; ++i)
    if (const u32 s = mg_shots.get(i)) set_obj_y(obj(s), obj_y(obj(s)) + whole(obj(s).ograv));
}

VZ_ROUTINE(hidden_game) {
  VZ_BEGIN(hidden_game);
  push(rA8);
  push(rA9);
  push(rA10);
  push(rA11);
  gstate.set(kStateHiddenGame);
  amode_init_no_score();
  f_auto_erase.set(1);  // the stars and ships move: each frame starts on the sky
  // Our pictures, the fonts and the sounds the game plays.
  host_reset_all();
  load_art(0, kMiscArtFile);
  host().LoadText();
  host().LoadCommonSounds();
  VZ_DO_THE_GRAD_THANG(green_grad_pal.addr());
  // rA10 walks the pointer list and rA11 holds the y of the line. An empty line prints nothing,
  // but continue still advances rA11 and leaves the gap.
  for (rA10 = mg_intro_lines.addr(), rA11 = kMgIntroY; rd32(rA10) != kMgIntroEnd;
       rA10 += 4, rA11 += mgc::kIntroLineStep) {
    if (!rd32(rA10)) continue;
    VZ_PRINT(a_p7_centered, rd32(rA10), pack_yx(static_cast<i32>(rA11), kMgIntroX));
  }
  send_request(kMgIntroMusic);
  display_on();
  VZ_FADEIN_JSRP(kMgIntroTicks);
  send_request(kMgPlayMusic);
  // These two calls must come before mg_setup, which counts on the previous screen's objects being
  // gone.
  murder_myoinit();
  bogus_dlist();
  mg_setup();
  for (;;) {
    mg_play_tick();
    VZ_SLEEP(1);
    // Tested right after the sleep, during which mg_closing may have set it, so no further tick is
    // played.
    if (mg_end.get()) break;
    mg_every_third();
  }
  murder_myoinit();
  bogus_dlist();
  // Undoes the 1 that mg_closing left here to silence the game during its final wait.
  f_nosound.set(0);
  rA11 = pop();
  rA10 = pop();
  rA9 = pop();
  rA8 = pop();
  VZ_RETS;
}

// Makes the 101 stars, then each tick lifts those that fell off the foot.
VZ_ROUTINE(mg_stars_proc) {
  VZ_BEGIN(mg_stars_proc);
  mg_stars.set(0);
  for (u32 i = 0; i < kMgStars; ++i) {
    const i32 x = static_cast<i32>(randu_of(kMgStarsWide)) - 1,
              y = static_cast<i32>(randu_of(kMgStarsHigh)) - 1;
    const u32 s = mg_box(kMgStarColour, 1, 1, x, y, kMgStarId, kMgStarZ);
    // When the pool runs dry the stars made so far stay in use, and the list is still properly
    // ended.
    if (!s) break;
    obj(s).oyvel = 0x20000 + static_cast<i32>(randu_of(0x20001)) - 1;
    // Links the new star to the previous head; the first star gets 0 and so becomes the tail.
    obj(s).ograv = static_cast<i32>(mg_stars.get());
    mg_stars.set(s);
  }
  for (;;) {
    for (u32 s = mg_stars.get(); s; s = static_cast<u32>(obj(s).ograv)) {
      DispObj& d = obj(s);
      if (obj_y(d) < kMgStarWrapY) continue;
      // Lifting by a fixed distance keeps the overshoot: a star at 262 goes to -8, above the
      // field, and gets a new x so that its path does not repeat.
      set_obj_y(d, obj_y(d) - kMgStarLift);
      set_obj_x(d, static_cast<i32>(randu_of(kMgStarsWide)) - 1);
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(mg_sway_proc) {
  VZ_BEGIN(mg_sway_proc);
  for (;;) {
    // The formation drifts one pixel every 2 ticks up to kMgSwayMax and back to 0. Each time it
    // reaches the far end, both chances rise, so the game gets harder the longer it lasts.
    while (mg_sway.get() < kMgSwayMax) {
      VZ_SLEEP(2);
      mg_sway.set(static_cast<i16>(mg_sway.get() + 1));
    }
    mg_dive_chance.set(static_cast<i16>(mg_dive_chance.get() + 2));
    mg_bomb_chance.set(static_cast<i16>(mg_bomb_chance.get() + 5));
    if (mg_bomb_chance.get() >= 25) {
      // The dive chance is set from the bomb chance, so it must come first for both to end up
      // equal: a bomb chance of 20 rises to 25 above, and here both become 50.
      mg_dive_chance.set(static_cast<i16>(mg_bomb_chance.get() + 25));
      mg_bomb_chance.set(static_cast<i16>(mg_bomb_chance.get() + 25));
    }
    while (mg_sway.get() > 0) {
      VZ_SLEEP(2);
      mg_sway.set(static_cast<i16>(mg_sway.get() - 1));
    }
  }
}

// rA8 the alien, rA9 its formation row; in a dive rA10 the segment and rA11 its ticks left.
VZ_ROUTINE(mg_alien_proc) {
  VZ_BEGIN(mg_alien_proc);
  // Each round has three phases: hold the place in formation until a random draw starts a dive,
  // follow the path, then fly back in from the top. Every phase tests for a hit each tick. State
  // that must outlast a sleep stays in registers.
  for (;;) {
    for (;;) {
      // Repeated each tick because the home position moves with the sway.
      mg_place_home(rA8, rA9);
      // The jump keeps this process and its registers, so mg_alien_down still finds the alien in
      // rA8.
      if (mg_alien_struck(rA8)) VZ_JUMP(a_mg_alien_down);
      randper(static_cast<u32>(mg_dive_chance.get()));
      if (rC) break;
      VZ_SLEEP(1);
    }
    // Drawn anew for each dive, so the same path table gives different curves.
    mg_draw_factors(rA9);
    for (rA10 = mg_dive_path.addr(); rd32(rA10) != kMgPathEnd; rA10 += kMgSegmentBytes) {
      {
        DispObj& d = obj(rA8);
        d.oxvel = mul16(static_cast<i32>(rd32(rA10)), mg_xfactor.get(rA9));
        d.oyvel = mul16(static_cast<i32>(rd32(rA10 + 4)), mg_yfactor.get(rA9));
      }
      for (rA11 = rd16(rA10 + 8); rA11 > 0; --rA11) {
        {
          DispObj& d = obj(rA8);
          const i32 x = obj_x(d);
          // Holds the alien between -40 and 440, so a large x factor cannot carry it ever further
          // sideways.
          if (x < kMgDiveLeft) set_obj_x(d, kMgDiveLeft);
          if (x > kMgDiveRight) set_obj_x(d, kMgDiveRight);
        }
        if (mg_alien_struck(rA8)) VZ_JUMP(a_mg_alien_down);
        randper(static_cast<u32>(static_cast<i16>(rd16(rA10 + 10)) + mg_bomb_chance.get()));
        if (rC) {
          mg_drop_bomb(rA8);
          mg_drop_bomb(rA8);
        }
        VZ_SLEEP(1);
      }
    }
    {
      DispObj& d = obj(rA8);
      d.oxvel = d.oyvel = 0;
      // The alien comes back in just above the top, at the x where its dive ended.
      set_obj_y(d, kMgReentryY);
    }
    for (;;) {
      {
        DispObj& d = obj(rA8);
        // The target is worked out again each tick because the formation keeps swaying. A step of
        // 2 pixels a tick outruns the sway's one pixel in 2 ticks, so the alien catches up.
        set_obj_x(d, step_to(obj_x(d), home_x(rA9)));
        set_obj_y(d, step_to(obj_y(d), home_y(rA9)));
      }
      if (mg_alien_struck(rA8)) VZ_JUMP(a_mg_alien_down);
      {
        const DispObj& d = obj(rA8);
        const i32 dx = obj_x(d) - home_x(rA9), dy = obj_y(d) - home_y(rA9);
        // Ends when the two distances add up to less than 2, so at most one pixel is left;
        // mg_place_home closes it without a sleep in between.
        if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) < kMgHomeStep) break;
      }
      VZ_SLEEP(1);
    }
  }
}

VZ_ROUTINE(mg_alien_down) {
  VZ_BEGIN(mg_alien_down);
  rsnd_enemy_boom();
  // Must come before the delete, since the explosion takes its position from the alien.
  mg_explode(rA8, kMgAlienBoomTicks, mgc::kAlienBoom0);
  mg_delete(rA8);
  mg_aliens_left.set(static_cast<i16>(mg_aliens_left.get() - 1));
  if (mg_aliens_left.get() <= 0) mg_close(snd::kWaveCleared);
  VZ_SUCIDE;
}

// rA8 the explosion, rA9 ticks left, rA10 where it settles (packed y:x), rA11 its frame.
VZ_ROUTINE(mg_boom_proc) {
  VZ_BEGIN(mg_boom_proc);
  // Moves the picture from its offset starting point to the exact place of the destroyed object.
  set_obj_x(obj(rA8), static_cast<i16>(rA10));
  set_obj_y(obj(rA8), static_cast<i16>(rA10 >> 16));
  for (;;) {
    mg_show(rA8, rA11);
    if (rA9 == 0) break;
    {
      // Frames change every 2 ticks, with a shorter last wait for an odd count: a ship's 9 ticks
      // are slept as 2, 2, 2, 2, 1.
      const u32 n = rA9 >= 2 ? 2 : rA9;
      rA9 -= n;
      // Flips between the two frames, which works as a pair only if the first frame's number is
      // even.
      rA11 ^= 1;
      rA0 = n;
    }
    VZ_SLEEP(rA0);
  }
  mg_delete(rA8);
  VZ_SUCIDE;
}

VZ_ROUTINE(mg_ship_later) {
  VZ_BEGIN(mg_ship_later);
  VZ_SLEEP(kMgShipLaterTicks);
  mg_sound(snd::kPeekCall);
  VZ_SUCIDE;
}

// rA9 the player whose ship comes back.
VZ_ROUTINE(mg_respawn) {
  VZ_BEGIN(mg_respawn);
  // While this waits the side's slot is 0, so the player can neither be hit nor fire.
  VZ_SLEEP(kMgRespawnTicks);
  mg_make_ship(rA9);
  VZ_SUCIDE;
}

// rA9 the sound row of this end.
VZ_ROUTINE(mg_closing) {
  VZ_BEGIN(mg_closing);
  nosounds();
  mg_sound(rA9);
  // Set after the closing sound has been requested, so that sound is not blocked by its own flag.
  f_nosound.set(1);
  VZ_SLEEP(kMgEndTicks);
  mg_end.set(1);
  VZ_SUCIDE;
}

// rA8 the bomb: falls by its step each tick until past the foot or on a ship.
VZ_ROUTINE(mg_bomb_proc) {
  VZ_BEGIN(mg_bomb_proc);
  for (;;) {
    {
      DispObj& d = obj(rA8);
      set_obj_y(d, obj_y(d) + kMgStepBomb);
      if (obj_y(d) > kMgBombGoneY) {
        mg_delete(rA8);
        VZ_SUCIDE;
      }
      for (u32 side = 0; side < 2; ++side) {
        const u32 ship = mg_ship.get(side);
        if (ship && mg_overlap(obj(ship), d)) {
          // The process ends right after the hit, so one bomb can cost one ship at most, side 0
          // being tested first.
          mg_ship_hit(side);
          mg_delete(rA8);
          VZ_SUCIDE;
        }
      }
    }
    VZ_SLEEP(1);
  }
}

}  // namespace vz
