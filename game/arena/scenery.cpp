// Arena scenery. The init routines run once while an arena's record is built: they make objects
// from frames of the arena's art bank, put them into the planes' lists and start the processes
// that animate or move them. The scripts are in the older frame-list format (framew).
#include "game/arena/scenery.h"

#include <array>

#include "game/arena/arena_change.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/sound_req.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace sc = content::scenery;
using sc::Pic;
using sc::Set;

namespace {

// ---- scripts -------------------------------------------------------------------------------

// One script of the scenery: `count` frames of a strip from `first`; a loop goes back to its
// first entry, any other ends with 0.
struct ScriptRow {
  Set set;
  Pic pic;
  // The row covers strip frames `first` to `first + count - 1`; {1, 7} is frames 1 to 7, leaving
  // frame 0 out of the animation.
  u8 first, count;
  bool loop;
};
// Row order fixes where each script lies in memory: the filler writes rows in this order and
// script() adds up sizes in the same order. A set, picture and first frame should occur once,
// because the lookup stops at the first match.
constexpr ScriptRow kScripts[] = {
    {Set::desert, Pic::campfire, 0, 4, true},     {Set::hell, Pic::hellfire, 0, 6, true},
    {Set::soul, Pic::soul_orb, 0, 12, true},      {Set::grave, Pic::ghost, 0, 28, false},
    {Set::bridge, Pic::bird_a, 0, 4, true},       {Set::bridge, Pic::bird_b, 0, 4, true},
    {Set::bridge, Pic::bird_c, 0, 4, true},       {Set::bridge, Pic::lantern, 0, 9, true},
    {Set::street, Pic::neon, 0, 6, true},         {Set::street, Pic::pigeon_a, 0, 4, true},
    {Set::street, Pic::pigeon_b, 0, 4, true},     {Set::street, Pic::pigeon_c, 0, 4, true},
    {Set::street, Pic::street_lamp, 0, 9, true},  {Set::tower, Pic::beacon, 0, 6, true},
    {Set::temple, Pic::candle_flame, 0, 4, true}, {Set::temple, Pic::torch, 0, 6, true},
    {Set::roof, Pic::antenna, 0, 6, true},        {Set::roof, Pic::smoke, 0, 8, true},
    {Set::arm, Pic::banner, 0, 12, false},        {Set::arena, Pic::crowd, 0, 3, false},
    {Set::wood, Pic::eyes, 0, 20, false},         {Set::spiral, Pic::float_lantern, 1, 7, true},
    {Set::spiral, Pic::crystal, 0, 7, false},     {Set::spiral, Pic::flash, 0, 6, false},
    {Set::tmod, Pic::walker_a, 0, 8, true},       {Set::tmod, Pic::walker_b, 0, 8, true},
    {Set::plane, Pic::balloon, 1, 7, true},       {Set::bridge2, Pic::waterfall, 0, 7, true},
    {Set::bridge2, Pic::wheel, 0, 7, true},       {Set::pit, Pic::saw_a, 0, 6, true},
    {Set::pit, Pic::saw_b, 0, 6, true},
};
// A loop needs two words after its frames, the loop mark and the address to go back to; any other
// script needs one for the closing 0. The campfire takes 4 + 2 = 6 words, the ghost 28 + 1 = 29.
constexpr u32 script_words(const ScriptRow& s) { return s.count + (s.loop ? 2u : 1u); }
// Sizes the array at compile time from the same rows the filler walks, so a new row needs no size
// changed by hand.
constexpr u32 all_script_words() {
  u32 n = 0;
  for (const ScriptRow& s : kScripts) n += script_words(s);
  return n;
}
// Asks for the last frame of each row, so a count that runs past the end of its strip stops the
// build. For the floating lantern that is frame 1 + 7 - 1 = 7.
constexpr bool scripts_name_real_frames() {
  for (const ScriptRow& s : kScripts) {
    if (sc::frame_index(s.set, s.pic, s.first + s.count - 1) < 0) return false;
  }
  return true;
}
static_assert(scripts_name_real_frames(), "a scenery script names a frame its set lacks");

// The kBankFrame bits mark the word as a reference into the art bank; the rest is the header's
// offset there.
u32 frame_ref(Set set, Pic pic, int f) { return kBankFrame | sc::header_offset(set, pic, f); }

// `a` runs on from row to row, so the scripts lie end to end without gaps. script() depends on
// this when it works out an address.
const GameArray<u32, all_script_words()> scenery_scripts{
    "scenery_scripts", [](u32 a) {
      for (const ScriptRow& s : kScripts) {
        // The loop word needs the address of this script's own first entry, and `a` has moved past
        // it by the time the loop is written.
        const u32 start = a;
        for (u32 f = 0; f < s.count; ++f, a += 4)
          wr32(a, frame_ref(s.set, s.pic, s.first + int(f)));
        if (s.loop) {
          wr32(a, kListLoop);
          wr32(a + 4, start);
          a += 8;
        } else {
          wr32(a, 0);
          a += 4;
        }
      }
    }};

// The address of the script that shows `pic` of `set` (from frame `first`).
u32 script(Set set, Pic pic, u8 first = 0) {
  // Adds up the bytes of the rows before the match. The soul orb follows 6 words of campfire and 8
  // of hellfire, so its script starts 56 bytes in. `first` is part of the key: a script that
  // begins at frame 1 is found only when 1 is passed.
  u32 at = scenery_scripts.addr();
  for (const ScriptRow& s : kScripts) {
    if (s.set == set && s.pic == pic && s.first == first) return at;
    at += 4 * script_words(s);
  }
  return 0;  // every caller names a listed script; the static table check covers the frames
}

// The water's table: eight rows of four frames (plane 3 depth 1 and 2, plane 4 depth 1 and 0).
const GameArray<u32, 8 * 4> water_frames{
    "water_frames", [](u32 a) {
      // Each row is 16 bytes, one step of the water. The column order is what scenery_water_proc
      // reads back by byte offset, so the two must change together.
      for (int r = 0; r < 8; ++r) {
        wr32(a + 16 * u32(r) + 0, frame_ref(Set::water, Pic::water_a, r));
        wr32(a + 16 * u32(r) + 4, frame_ref(Set::water, Pic::water_b, r));
        wr32(a + 16 * u32(r) + 8, frame_ref(Set::water, Pic::water_c, r));
        wr32(a + 16 * u32(r) + 12, frame_ref(Set::water, Pic::water_d, r));
      }
    }};

// ---- placing -------------------------------------------------------------------------------

constexpr u32 yx(i32 y, i32 x) {
  // Packs y into the upper half and x into the lower. Masking x keeps the sign bits of a negative
  // value out of y: yx(159, -160) is 0x009FFF60.
  return (static_cast<u32>(y) & 0xFFFF) << 16 | (static_cast<u32>(x) & 0xFFFF);
}
// Plane 0 stands for the world's own x; other numbers select that plane's cell. The result is in
// whole pixels.
i32 plane_x(u32 n) { return whole(static_cast<i32>(rd32(n ? worldtlx_addr(n) : worldtlx.addr()))); }
i32 top() { return whole(worldtly.get()); }
// A position relative to plane `n`'s x and the top, half by half.
u32 rel(u32 packed, u32 n) { return add_yx(packed, yx(top(), plane_x(n))); }

// Makes a scenery object from `ref` at the packed position and inserts it into the list whose
// head cell is `head`; 0 when the pool is empty.
u32 place(u32 ref, u32 pos, u32 head, bool mirror = false) {
  // Init routines and processes hold their state in these registers, so they are put back on
  // return and the object is handed over as the return value. rA0 is not kept: it holds the object
  // afterwards.
  KeepRegs keep{rA5, rB0, rB4, rA8};
  gso_dmawnz(ref);
  // rZ reports an empty pool and has to be read before another call changes it.
  u32 o = rZ ? 0 : rA8;
  if (o) {
    obj(o).oid = static_cast<i16>(kSceneryObjId);
    set_obj_x(obj(o), static_cast<i16>(pos & 0xFFFF));
    set_obj_y(obj(o), static_cast<i16>(pos >> 16));
    // Mirroring comes before the insertion, while rA8 still names the new object.
    if (mirror) flip_multi();
    rA0 = o;
    rB4 = head;
    insobj_v();
  }
  return o;
}

// Starts a scenery process with the given registers; answers it (0: pool full).
u32 start(u32 at, u32 a8, u32 a9 = 0, u32 a10 = 0, u32 a11 = 0, u16 id = kSceneryProcId) {
  // A new process finds its arguments in A8 to A11. The caller's own values return at the end of
  // the scope, so a routine can start several processes in a row without saving anything.
  KeepRegs keep{rA8, rA9, rA10, rA11, rA1, rA7};
  rA8 = a8, rA9 = a9, rA10 = a10, rA11 = a11;
  return new_process(id, at);
}

// An object with its looping animation (relative and absolute table rows).
void animated(u32 ref, u32 pos, u32 head, u32 scr, u32 ticks, bool mirror = false) {
  // With no object there is no process either, so scenery_ani can rely on a real object in rA8.
  if (u32 o = place(ref, pos, head, mirror)) start(a_scenery_ani, o, scr, ticks);
}
// A relative table row: the image at a position relative to plane 1 and the top.
void relative_row(Set set, Pic pic, u32 pos, u32 head, u32 ticks) {
  animated(frame_ref(set, pic, 0), rel(pos, 1), head, script(set, pic), ticks);
}
// An absolute table row: the script's first entry shown, the process plays from its second.
void absolute_row(Set set, Pic pic, u32 pos, u32 head, u32 ticks, bool mirror = false) {
  // The first entry is already on show, so the process begins one word later. The script's loop
  // word still points to its first entry, so from the second round on the whole strip plays.
  const u32 scr = script(set, pic);
  animated(rd32(scr), pos, head, scr + 4, ticks, mirror);
}

// Objects animated together by one process.
void in_step(const u32* objs, u32 n, u32 scr, u16 ticks, u16 pause = 0, u16 pause_rand = 0,
             u16 sound = 0) {
  // The objects travel in the process data, not in rA8, since one process drives several. The data
  // are filled in after the process is made and must be complete before its first turn.
  u32 p = start(a_scenery_in_step, 0, scr);
  if (!p) return;
  InStepData& d = pdata<InStepData>(p);
  // The data have six slots, so `n` may not exceed 6. Unused slots are cleared, and an object that
  // could not be made is also 0; step_in_step passes over both.
  for (u32 i = 0; i < 6; ++i) d.objs[i] = i < n ? objs[i] : 0;
  d.count = static_cast<u16>(n);
  d.start = scr;
  d.ticks = ticks;
  d.pause = pause;
  d.pause_rand = pause_rand;
  d.sound = sound;
}

void palette_cycle(u32 palette, u32 packed) {
  // Uses a process id of its own, unlike the other scenery processes, and passes its two packed
  // words in A10 and A11, where they stay until cycle_forward takes over.
  start(a_scenery_palcycle, 0, 0, palette, packed, kPalCycleProcId);
}

// Two rounds of five gliders and two swoopers with the three bird scripts of a set.
void birds(Set set, Pic a, Pic b, Pic c) {
  const u32 s1 = script(set, a), s2 = script(set, b), s3 = script(set, c);
  // The last argument becomes rA10 in the glider: 0 glides straight across, 1 swoops. The third
  // script serves three of the five gliders, so a set gets 14 birds from three scripts.
  for (int round = 0; round < 2; ++round) {
    for (u32 s : {s1, s2, s3, s3, s3}) start(a_scenery_glider, 0, s, 0);
    for (u32 s : {s1, s2}) start(a_scenery_glider, 0, s, 1);
  }
}

void ambient_sound() { start(a_scenery_ambient, 0); }

// The five rows that the bridge and the street share.
void five_lights(Set set, Pic pic) {
  struct Row {
    i32 x, y;
    u32 ticks;
  };
  // Each x is relative to plane 1 and y to the top. The periods differ, from 3 to 5 ticks, so the
  // lights do not all change frame together.
  constexpr Row rows[] = {{-80, 223, 3}, {80, 223, 4}, {256, 225, 3}, {464, 220, 5}, {672, 223, 4}};
  for (const Row& r : rows) relative_row(set, pic, yx(r.y, r.x), baklst4.addr(), r.ticks);
}

void bobbing_pair(Set set, Pic pic, u32 pos_a, u32 pos_b, u32 head) {
  // Both objects start on frame 0, but the process steps the script on the second alone. The first
  // stays a still picture, with the moving one laid over it one pixel to the left.
  const u32 ref = frame_ref(set, pic, 0);
  const u32 a = place(ref, pos_a, head), b = place(ref, pos_b, head);
  u32 p = start(a_scenery_bobber, 0);
  if (!p) return;
  BobData& d = pdata<BobData>(p);
  d.a = a;
  d.b = b;
  // Starting at half the top speed puts the pair part way into its swing. The first turn comes
  // after (0x8000 - 0x4000) / 0x400 = 16 ticks.
  d.yvel = 0x4000;  // +0.25
  d.step = 0x400;   // 1/64
  d.start = script(set, pic, 1);
  // A count of 1 runs out on the first tick, so the second object leaves frame 0 at once.
  d.count = 1;
}

void band(Pic pic, u32 pos, i32 xvel, u32 head) {
  u32 objs[4] = {};
  i32 x = static_cast<i16>(pos & 0xFFFF);
  for (u32 i = 0; i < 4; ++i) {
    // The two middle pieces hang 38 pixels lower than the outer ones. The height belongs to the
    // piece, so it stays the same when the band wraps.
    const i32 y = static_cast<i16>(pos >> 16) + (i == 1 || i == 2 ? 38 : 0);
    objs[i] = place(frame_ref(Set::plane, pic, int(i)), yx(y, x), head);
    if (!objs[i]) return;
    obj(objs[i]).oxvel = xvel;
    // The next piece begins where this one ends, so the width has to be read from the object just
    // made.
    x += obj(objs[i]).osizex;
  }
  u32 p = start(a_scenery_band, 0);
  if (!p) return;
  BandData& d = pdata<BandData>(p);
  for (u32 i = 0; i < 4; ++i) d.objs[i] = objs[i];
  // Index of the leftmost piece. The pieces form a ring in which the rightmost is three places on,
  // so scenery_band moves this index instead of reordering the array.
  d.left = 0;
  // Taken once from plane 7's position at the time of building; it does not follow the plane
  // later.
  d.wrap_x = static_cast<i16>(plane_x(7) + 200);
}

void walker(Pic pic, u32 home, i32 xvel) {
  const u32 scr = script(Set::tmod, pic);
  // A walker heading right is mirrored, one heading left is shown as drawn. The first script entry
  // gives the opening frame.
  const u32 o = place(rd32(scr), rel(home, 4), baklst4.addr(), xvel > 0);
  if (!o) return;
  obj(o).oxvel = xvel;
  u32 p = start(a_scenery_walker, o, scr);
  if (!p) return;
  WalkerData& d = pdata<WalkerData>(p);
  d.start = scr;
  d.xvel = xvel;
  d.count = 6;
  d.rightwards = xvel > 0;
  // Kept relative to plane 4, not as a world position, so that each new walk begins beside the
  // plane's position at that moment.
  d.home = home;
}

// Plays one step of the script at rA9 on rA8 (older format); answers true at the script's end.
bool step_a9() {
  // rC also holds a result of this call, which step_in_step reads, so nothing may come between the
  // two.
  frame_a9();
  return rZ != 0;
}

}  // namespace

u32 scenery_frame(Set set, Pic pic, int f) { return frame_ref(set, pic, f); }

const GameArray<i16, 3 * 13> subway_train{
    "subway_train", [](u32 a) {
      // Each row is a car number from 1, a spacing in pixels and a mirror flag; car 0 ends the
      // train. The first spacing is negative because it is added to the screen's left edge, while
      // the later ones are subtracted from the car in front.
      const i16 rows[13][3] = {{1, -80, 1}, {2, 65, 1}, {3, 80, 1}, {3, 80, 0}, {2, 65, 0},
                               {1, 73, 0},  {1, 73, 1}, {2, 65, 1}, {3, 80, 1}, {3, 80, 0},
                               {2, 65, 0},  {1, 73, 0}, {0, 0, 0}};
      for (u32 r = 0; r < 13; ++r)
        for (u32 c = 0; c < 3; ++c) wr16(a + 6 * r + 2 * c, static_cast<u16>(rows[r][c]));
    }};

void scenery_kinds() {
  // The scenery processes share one id and therefore one declared data kind, which must be large
  // enough for any of their structures. A new data type for this id belongs in this check.
  static_assert(sizeof(InStepData) >= sizeof(GliderData) && sizeof(InStepData) >= sizeof(BobData) &&
                sizeof(InStepData) >= sizeof(BandData) &&
                sizeof(InStepData) >= sizeof(WalkerData) &&
                sizeof(InStepData) >= sizeof(TrainData));
  declare_kind<InStepData>(kSceneryProcId);
}

// ---- the init routines ---------------------------------------------------------------------

VZ_ROUTINE(no_scenery) {
  VZ_BEGIN(no_scenery);
  VZ_END;
}

VZ_ROUTINE(desert_scenery) {
  VZ_BEGIN(desert_scenery);
  relative_row(Set::desert, Pic::campfire, yx(159, -160), baklst5.addr(), 7);
  VZ_END;
}

VZ_ROUTINE(hell_scenery) {
  VZ_BEGIN(hell_scenery);
  relative_row(Set::hell, Pic::hellfire, yx(112, 175), baklst3.addr(), 4);
  relative_row(Set::hell, Pic::hellfire, yx(112, 680), baklst3.addr(), 4);
  VZ_END;
}

VZ_ROUTINE(water_scenery) {
  VZ_BEGIN(water_scenery);
  // No objects are made here: the process changes the frames of blocks already in the lists of
  // planes 3 and 4.
  start(a_scenery_water_proc, 0, water_frames.addr());
  VZ_END;
}

VZ_ROUTINE(soul_scenery) {
  VZ_BEGIN(soul_scenery);
  // Unlike absolute_row, the script is handed over from its first entry although the position is
  // absolute.
  animated(frame_ref(Set::soul, Pic::soul_orb, 0), yx(75, 587), baklst3.addr(),
           script(Set::soul, Pic::soul_orb), 4);
  VZ_END;
}

VZ_ROUTINE(grave_scenery) {
  VZ_BEGIN(grave_scenery);
  {
    const u32 scr = script(Set::grave, Pic::ghost);
    const u32 ghost = place(rd32(scr), yx(24, 64), baklst8.addr());
    if (ghost) {
      // The ghost does not move with the camera, so its position is a fixed place on the screen.
      obj(ghost).oflags2 |= kNoScroll;
      start(a_scenery_grave_ghost, ghost, scr);
    }
    const u32 roll = randu_of(3);
    // One roll picks the strip for all four tombs, so pieces of different strips never mix. `set`
    // holds a picture name here, not a Set.
    const Pic set = roll == 1 ? Pic::tomb_a : roll == 2 ? Pic::tomb_b : Pic::tomb_c;
    const i32 xs[4] = {-256, 0, 256, 512};
    // The four pieces of the strip stand 256 pixels apart, from 256 left of plane 1's x to 512
    // right of it, 88 above the ground line.
    for (int i = 0; i < 4; ++i)
      place(frame_ref(Set::grave, set, i), yx(ground_y.get() - 88, plane_x(1) + xs[i]),
            baklst9.addr());
  }
  VZ_END;
}

VZ_ROUTINE(bridge_scenery) {
  VZ_BEGIN(bridge_scenery);
  ambient_sound();
  birds(Set::bridge, Pic::bird_a, Pic::bird_b, Pic::bird_c);
  five_lights(Set::bridge, Pic::lantern);
  VZ_END;
}

VZ_ROUTINE(street_scenery) {
  VZ_BEGIN(street_scenery);
  absolute_row(Set::street, Pic::neon, yx(32, 605), baklst6.addr(), 7);
  ambient_sound();
  birds(Set::street, Pic::pigeon_a, Pic::pigeon_b, Pic::pigeon_c);
  five_lights(Set::street, Pic::street_lamp);
  VZ_END;
}

VZ_ROUTINE(tower_scenery) {
  VZ_BEGIN(tower_scenery);
  absolute_row(Set::tower, Pic::beacon, yx(100, 277), baklst8.addr(), 5);
  absolute_row(Set::tower, Pic::beacon, yx(100, 854), baklst8.addr(), 5);
  VZ_END;
}

VZ_ROUTINE(temple_scenery) {
  VZ_BEGIN(temple_scenery);
  for (i32 i = 0; i < 10; ++i) {
    const u32 pos = yx(187, 8 + 120 * i);
    place(frame_ref(Set::temple, Pic::candle, 0), pos, baklst6.addr());
    // The flame sits 12 above and 5 right of its candle's position: candle 1 at (128, 187) gets
    // its flame at (133, 175). It is placed after the candle in the same list.
    const u32 flame = place(frame_ref(Set::temple, Pic::candle_flame, 0), add_yx(pos, yx(-12, 5)),
                            baklst6.addr());
    if (flame) start(a_scenery_ani_late, flame, script(Set::temple, Pic::candle_flame));
  }
  absolute_row(Set::temple, Pic::torch, yx(90, 279), baklst7.addr(), 4);
  absolute_row(Set::temple, Pic::torch, yx(90, 428), baklst7.addr(), 4);
  // The two torches on the right are the same picture mirrored.
  absolute_row(Set::temple, Pic::torch, yx(90, 799), baklst7.addr(), 4, true);
  absolute_row(Set::temple, Pic::torch, yx(90, 948), baklst7.addr(), 4, true);
  VZ_END;
}

VZ_ROUTINE(roof_scenery) {
  VZ_BEGIN(roof_scenery);
  place(frame_ref(Set::roof, Pic::chimney, 0), yx(104, 114), baklst4.addr());
  // Here A8 carries a list head instead of an object. The antenna is made on the process's first
  // turn, not during this routine.
  start(a_scenery_make_ani, baklst7.addr(), script(Set::roof, Pic::antenna), 7, yx(32, 309));
  absolute_row(Set::roof, Pic::smoke, yx(104, 114), baklst4.addr(), 5);
  VZ_END;
}

VZ_ROUTINE(arm_scenery) {
  VZ_BEGIN(arm_scenery);
  palette_cycle(0x001F0001, 0x2D0B0600);
  {
    const u32 scr = script(Set::arm, Pic::banner);
    const u32 objs[3] = {place(rd32(scr), yx(96, 96), baklst3.addr(), true),
                         place(rd32(scr), yx(95, 201), baklst3.addr()),
                         place(rd32(scr), yx(96, 706), baklst3.addr(), true)};
    // Without a pause the banners wave on without a break, the script starting over after its last
    // frame.
    in_step(objs, 3, scr, 6);
  }
  VZ_END;
}

VZ_ROUTINE(arena_scenery) {
  VZ_BEGIN(arena_scenery);
  {
    constexpr i16 kOverseer = 25;
    // The background figure is left out when one of the four player cells holds character 25, so
    // he is not seen twice.
    const bool present = p1_char.get() == kOverseer || p2_char.get() == kOverseer ||
                         p3_char.get() == kOverseer || p4_char.get() == kOverseer;
    if (!present) {
      if (u32 o = place(frame_ref(Set::arena, Pic::overseer, 0), yx(62, 456), baklst1.addr())) {
        // Deeper than the plane's blocks: taken out and put back in its place.
        obj_unlink(baklst1.addr(), o);
        // The depth may change only while the object is out of the list, because insertion uses it
        // to find the place.
        obj(o).ozval = with_whole(obj(o).ozval, 80);
        obj_insert(baklst1.addr(), o);
      }
    }
    const u32 scr = script(Set::arena, Pic::crowd);
    u32 objs[6];
    const i32 xs[6] = {14, 112, 210, 306, 403, 500};
    for (int i = 0; i < 6; ++i) objs[i] = place(rd32(scr), yx(129, xs[i]), baklst5.addr());
    // A fixed pause of 3 ticks before each round; with no random part the crowd's rhythm does not
    // vary.
    in_step(objs, 6, scr, 8, 3);
  }
  VZ_END;
}

VZ_ROUTINE(bat_scenery) {
  VZ_BEGIN(bat_scenery);
  palette_cycle(0x001F0003, 0x21080800);
  VZ_END;
}

VZ_ROUTINE(wood_scenery) {
  VZ_BEGIN(wood_scenery);
  {
    const u32 scr = script(Set::wood, Pic::eyes);
    const u32 objs[3] = {place(rd32(scr), yx(97, 257), baklst1.addr()),
                         place(rd32(scr), yx(97, 495), baklst1.addr()),
                         place(rd32(scr), yx(97, 725), baklst1.addr())};
    // The random part adds 1 to 192 ticks to the pause of 128, so the eyes open after 129 to 320
    // ticks. The sound is played just before each opening.
    in_step(objs, 3, scr, 5, 128, 192, snd::kWoodEyes);
  }
  VZ_END;
}

VZ_ROUTINE(spiral_scenery) {
  VZ_BEGIN(spiral_scenery);
  bobbing_pair(Set::spiral, Pic::float_lantern, yx(152, 456), yx(152, 455), baklst4.addr());
  bobbing_pair(Set::spiral, Pic::float_lantern, yx(152, 656), yx(152, 655), baklst4.addr());
  {
    // Read once, so the pillar and both crystals keep their distances from each other. They lie in
    // plane 4's list although plane 5's x places them.
    const i32 x5 = plane_x(5);
    const u32 pillar =
        place(frame_ref(Set::spiral, Pic::pillar, 0), yx(146, x5 + 64), baklst4.addr());
    const u32 scr = script(Set::spiral, Pic::crystal);
    u32 objs[2] = {place(rd32(scr), yx(128, x5 + 66), baklst4.addr()),
                   place(rd32(scr), yx(128, x5 + 115), baklst4.addr())};
    // Depths 1 and 2: taken out and put back in depth order.
    const u32 depth[3][2] = {{pillar, 1}, {objs[0], 2}, {objs[1], 2}};
    for (const auto& d : depth) {
      if (!d[0]) continue;
      obj_unlink(baklst4.addr(), d[0]);
      obj(d[0]).ozval = with_whole(obj(d[0]).ozval, static_cast<i32>(d[1]));
      obj_insert(baklst4.addr(), d[0]);
    }
    in_step(objs, 2, scr, 6);
    // Starts far outside the picture; scenery_flash brings it in when it is time to show it.
    const u32 flash = place(frame_ref(Set::spiral, Pic::flash, 0), yx(4095, 4095), baklst7.addr());
    if (flash) {
      obj(flash).oflags2 |= kNoScroll;
      start(a_scenery_flash, flash, script(Set::spiral, Pic::flash));
    }
  }
  VZ_END;
}

VZ_ROUTINE(tmod_scenery) {
  VZ_BEGIN(tmod_scenery);
  // Walker A enters 64 pixels left of plane 4's x at one pixel a tick; walker B starts 400 to the
  // right and comes back at two.
  walker(Pic::walker_a, yx(112, -64), 0x10000);
  walker(Pic::walker_b, yx(96, 400), -0x20000);
  VZ_END;
}

VZ_ROUTINE(plane_scenery) {
  VZ_BEGIN(plane_scenery);
  // The nearer band moves at 3 pixels a tick and the farther one at 1.5, which gives the sky
  // depth.
  band(Pic::cloud_a, yx(96, 396), 0x30000, baklst7.addr());
  band(Pic::cloud_b, yx(72, 364), 0x18000, baklst8.addr());
  bobbing_pair(Set::plane, Pic::balloon, yx(144, 396), yx(144, 395), baklst5.addr());
  VZ_END;
}

VZ_ROUTINE(pool_scenery) {
  VZ_BEGIN(pool_scenery);
  palette_cycle(0x001F0002, 0x010F0600);
  VZ_END;
}

VZ_ROUTINE(bridge2_scenery) {
  VZ_BEGIN(bridge2_scenery);
  absolute_row(Set::bridge2, Pic::waterfall, yx(184, 992), baklst4.addr(), 6);
  absolute_row(Set::bridge2, Pic::wheel, yx(184, 1024), baklst4.addr(), 6);
  VZ_END;
}

// ---- the subway ----------------------------------------------------------------------------

namespace {
// Chains: a train of 21 pieces in plane 4, lit (A) and dark (B); front, 19 middles, back.
u32 make_chain(Pic pic) {
  // Builds a list of its own without inserting it into a plane, so a whole train can be swapped in
  // by writing one head cell. It answers the head, or 0 if not even the front could be made.
  u32 head = 0, last = 0;
  for (u32 i = 0; i < kChainLength; ++i) {
    // The first object takes frame 0, the last frame 2 and those between frame 1. With 21 pieces
    // 48 apart the train runs from x 160 to 1120.
    const int piece = i == 0 ? 0 : i + 1 == kChainLength ? 2 : 1;
    const u32 o = new_frame_object(frame_ref(Set::subway, pic, piece));
    // If the pool runs out the chain is just shorter: each piece's link is cleared before the next
    // is joined, so it still ends in 0.
    if (!o) break;
    DispObj& d = obj(o);
    d.olink = 0;  // still the free chain's link
    d.oid = static_cast<i16>(kSceneryObjId);
    set_obj_x(d, 160 + 48 * static_cast<i32>(i));
    set_obj_y(d, 124);
    if (last)
      obj(last).olink = o;
    else
      head = o;
    last = o;
  }
  return head;
}
}  // namespace

// One of the two chains is outside the planes' lists at any time, and plane 1's list may be
// hidden. These cells let an arena change find them without the process.
const GameVar<u32> subway_lit{"subway_lit"}, subway_dark{"subway_dark"},
    subway_plane1{"subway_plane1"};

void forget_loose_scenery() {
  // Clears the cells without freeing anything; objects still reachable only through them would be
  // lost, so free_loose_scenery calls this last.
  subway_lit.set(0);
  subway_dark.set(0);
  subway_plane1.set(0);
}

void free_loose_scenery() {
  if (subway_lit.get()) {
    // An empty head may mean that the arena was left during a dark flicker, so the list saved by
    // the process is put back.
    if (!baklst1.get()) baklst1.set(subway_plane1.get());
    // Has to come before the deletion below. Plane 4 may be showing the dark chain, and its head
    // would otherwise go on pointing at freed objects. The lit chain is not freed here but left in
    // plane 4's list.
    baklst4.set(subway_lit.get());
  }
  {
    KeepRegs keep{rA2};
    for (u32 cell : {subway_dark.addr(), baklst9.addr()}) {
      delete_list(cell);
    }
  }
  forget_loose_scenery();
}

VZ_ROUTINE(calla_subway) {
  VZ_BEGIN(calla_subway);
  {
    const u32 lamp = frame_ref(Set::subway, Pic::platform_lamp, 0);
    // At each x two lamps are placed, at heights 159 and 177. Planes 3, 1 and 2 each have their
    // own spacing.
    for (i32 i = 0; i < 4; ++i) {
      place(lamp, yx(159, 319 + 80 * i), baklst3.addr());
      place(lamp, yx(177, 319 + 80 * i), baklst3.addr());
    }
    for (i32 i = 0; i < 3; ++i) {
      place(lamp, yx(159, 323 + 358 * i), baklst1.addr());
      place(lamp, yx(177, 323 + 358 * i), baklst1.addr());
    }
    for (i32 i = 0; i < 2; ++i) {
      place(lamp, yx(159, 502 + 358 * i), baklst2.addr());
      place(lamp, yx(177, 502 + 358 * i), baklst2.addr());
    }
    const u32 a = make_chain(Pic::car_lit), b = make_chain(Pic::car_dark);
    // The chain becomes the whole of plane 4's list, starting lit. The cells are filled before the
    // process runs, so the chains can be found even if it never gets a turn.
    baklst4.set(a);
    subway_lit.set(a);
    subway_dark.set(b);
    start(a_scenery_subway_proc, 0, a, b);
  }
  VZ_END;
}

// ---- processes -----------------------------------------------------------------------------

VZ_ROUTINE(scenery_ani) {
  VZ_BEGIN(scenery_ani);
  // framew moves rA9 along, so the start is kept in rA11 for a replay. A looping script goes round
  // inside framew by itself.
  rA11 = rA9;
  for (;;) {
    // rA0 carries the ticks per frame and is loaded anew for each playing.
    rA0 = rA10;
    VZ_JSRP(a_framew);
    rA9 = rA11;
  }
}

// rA8 list head cell, rA9 script, rA10 ticks, rA11 packed position: makes the object first.
VZ_ROUTINE(scenery_make_ani) {
  VZ_BEGIN(scenery_make_ani);
  // rA8 changes from list head to object here, which is what scenery_ani expects. rA10 already
  // holds its ticks, and the position in rA11 is no longer needed.
  rA8 = place(rd32(rA9), rA11, rA8);
  if (!rA8) VZ_SUCIDE;
  VZ_JUMP(a_scenery_ani);
}

VZ_ROUTINE(scenery_ani_late) {
  VZ_BEGIN(scenery_ani_late);
  // A delay of 1 to 10 ticks and then a period of 4 or 5 keep the temple's ten flames from
  // flickering as one.
  randu(10);
  VZ_SLEEP(rA0);
  randu(2);
  rA10 = rA0 + 3;
  VZ_JUMP(a_scenery_ani);
}

namespace {
constexpr u32 kStepOn = 0, kStepLast = 1, kStepEnd = 2;
// One step of the in-step script at rA9 on every object of the running process: rA9 past it,
// rA10 = kStepOn, kStepLast (the frame shown was the last) or kStepEnd (the end word).
void step_in_step() {
  // Objects share one script position, so each must begin its step at the same `at`. The position
  // reached by the last object stepped becomes the common one for the next round.
  const InStepData& d = pdata<InStepData>(rA13);
  const u32 at = rA9;
  u32 next = at;
  rA10 = kStepEnd;
  for (u32 i = 0; i < d.count; ++i) {
    if (!d.objs[i]) continue;
    rA8 = d.objs[i];
    rA9 = at;
    // rZ and rC belong to the step just made and are turned into one code at once, since the next
    // object's step overwrites them.
    rA10 = step_a9() ? (rC ? kStepLast : kStepEnd) : kStepOn;
    next = rA9;
  }
  rA9 = next;
  rA8 = 0;
}
}  // namespace

VZ_ROUTINE(scenery_in_step) {
  VZ_BEGIN(scenery_in_step);
  for (;;) {
    // In these processes a local lives in braces that close before the next sleep. What must
    // outlast a sleep stays in registers or process data, which is why the data are fetched again
    // each time.
    if (pdata<InStepData>(rA13).pause) {
      {
        const InStepData& d = pdata<InStepData>(rA13);
        rA0 = d.pause_rand;
        if (rA0) randu();
        rA0 += d.pause;
      }
      VZ_SLEEP(rA0);
    }
    if (pdata<InStepData>(rA13).sound) {
      triple_sound(pdata<InStepData>(rA13).sound);
    }
    rA9 = pdata<InStepData>(rA13).start;
    for (;;) {
      step_in_step();
      if (rA10 == kStepEnd) break;
      // Sleeping before the test for the last frame gives that frame its full period too.
      VZ_SLEEP(pdata<InStepData>(rA13).ticks);
      if (rA10 == kStepLast) break;  // the last frame has had its period
    }
  }
}

namespace {
// The swooper's turn, after its glide.
constexpr i16 kSwoopClimb = 0, kSwoopSink = 1, kSwoopBack = 2, kSwoopAway = 3;
}  // namespace

VZ_ROUTINE(scenery_glider) {
  VZ_BEGIN(scenery_glider);
  // The birds are started together; a wait of 1 to 48 ticks spreads out their first appearances.
  randu(48);
  VZ_SLEEP(rA0);
  {
    GliderData& d = pdata<GliderData>(rA13);
    d.script = rA9;
    d.count = 4;
    // Position 0 is provisional: the loop below sets the real one before the process sleeps again.
    // The one object is then reused for each flight.
    rA8 = place(rd32(rA9), 0, baklst4.addr());
  }
  if (!rA8) VZ_SUCIDE;
  for (;;) {
    {
      DispObj& o = obj(rA8);
      randu_minimum(64, 128);
      // Each flight starts 16 pixels left of plane 1's x, at a random height below the top.
      const u32 pos = rel(yx(static_cast<i32>(rA0), -16), 1);
      set_obj_x(o, static_cast<i16>(pos & 0xFFFF));
      set_obj_y(o, static_cast<i16>(pos >> 16));
      // Clears the fractions left from the last flight, so the new one starts on a whole pixel.
      o.oxval &= ~0xFFFF;
      o.oyval &= ~0xFFFF;
      random();
      // The mask and the set bit give a speed from 4 to just under 8 pixels a tick, always to the
      // right.
      o.oxvel = static_cast<i32>((rA0 & 0x3FFFF) | 0x40000);
      o.oyvel = 0;
      GliderData& d = pdata<GliderData>(rA13);
      // A swooper glides once before its turn, a plain glider twice.
      d.glides = rA10 ? 1 : 2;
      d.glide_ticks = 0;
      d.phase = kSwoopClimb;
      rA9 = d.script;
    }
    // Glides, each at a new climb for 8..39 ticks; then a swooper turns; then on to the edge.
    for (;;) {
      {
        GliderData& d = pdata<GliderData>(rA13);
        DispObj& o = obj(rA8);
        if (d.glides > 0 && d.glide_ticks == 0) {
          srand(0x20000);
          // Taking off a quarter pixel a tick tilts the choice towards climbing, since y grows
          // downwards.
          o.oyvel = static_cast<i32>(rA0) - 0x4000;
          randu(32);
          d.glide_ticks = static_cast<i16>(rA0 + 7);
          --d.glides;
        } else if (d.glide_ticks > 0) {
          --d.glide_ticks;
        } else if (rA10 && d.phase < kSwoopAway) {
          // The swooper's turn: it brakes while climbing (sinking once nearly still), flies
          // back, then turns away again and climbs.
          if (d.phase <= kSwoopSink) {
            // Loses a quarter pixel per tick each tick. From a speed of 4 the bird is down to 0.5
            // after 14 ticks, where it starts to sink, and at -2 after 24, where it flies back.
            o.oxvel -= 0x4000;
            // The steps of 0x4000 are smaller than this window, so it cannot be jumped over. Once
            // set, the sinking phase holds until the bird is fast enough backwards.
            if (o.oxvel <= 0x8000 && o.oxvel >= -0x8000) d.phase = kSwoopSink;
            o.oyvel += d.phase == kSwoopSink ? 0x5000 : -0x2800;
            if (o.oxvel <= -0x20000) d.phase = kSwoopBack;
          } else {
            // From -2 this takes 27 ticks to reach 3 pixels a tick to the right; the bird sinks
            // faster and faster meanwhile.
            o.oxvel += 0x3000;
            o.oyvel += 0x3000;
            if (o.oxvel >= 0x30000) d.phase = kSwoopAway;
          }
        } else if (rA10) {
          o.oxvel += 0x3000;
          o.oyvel -= 0x2000;
        }
        // The wings change frame on every fourth tick, whatever phase the flight is in.
        if (--d.count <= 0) {
          d.count = 4;
          if (step_a9()) rA9 = d.script;
        }
        // A swooper must also have finished its turn, so one that is near the right edge during
        // its glide is not sent back early.
        const bool glided = d.glides == 0 && d.glide_ticks == 0 && (!rA10 || d.phase == kSwoopAway);
        // Leaving the inner loop starts a new flight from the left edge with the same object.
        if (glided && obj_x(o) >= plane_x(1) + 399) break;
      }
      VZ_SLEEP(1);
    }
  }
}

VZ_ROUTINE(scenery_bobber) {
  VZ_BEGIN(scenery_bobber);
  rA9 = pdata<BobData>(rA13).start;
  for (;;) {
    {
      BobData& d = pdata<BobData>(rA13);
      for (u32 o : {d.a, d.b})
        if (o) obj(o).oyvel = d.yvel;
      // The speed rises and falls in a straight line between -0.5 and +0.5 pixels a tick. Each way
      // takes 0x10000 / 0x400 = 64 ticks, so a full bob lasts 128.
      d.yvel += d.step;
      if (d.yvel >= 0x8000) d.step = -0x400;
      if (d.yvel <= -0x8000) d.step = 0x400;
      if (--d.count <= 0 && d.b) {
        d.count = 6;
        rA8 = d.b;
        // The result can be ignored because the scripts used here loop by themselves.
        step_a9();
      }
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(scenery_band) {
  VZ_BEGIN(scenery_band);
  for (;;) {
    {
      BandData& d = pdata<BandData>(rA13);
      const u32 right = d.objs[(d.left + 3) % 4], left = d.objs[d.left];
      // The rightmost piece has reached the wrap line, so it goes to the left end, its own width
      // before the leftmost. With left = 0 piece 3 moves and left becomes 3; the next one to move
      // is then piece 2.
      if (obj_x(obj(right)) >= d.wrap_x) {
        set_obj_x(obj(right), obj_x(obj(left)) - obj(right).osizex);
        d.left = static_cast<u16>((d.left + 3) % 4);
      }
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(scenery_walker) {
  VZ_BEGIN(scenery_walker);
  for (;;) {
    {
      WalkerData& d = pdata<WalkerData>(rA13);
      if (--d.count <= 0) {
        d.count = 6;
        if (step_a9()) rA9 = d.start;
      }
      const i32 x = obj_x(obj(rA8)), px = plane_x(4);
      // rC carries the answer out of the braces. A walker is gone once it is 64 pixels past the
      // edge it walks towards, so it does not vanish while in view.
      rC = d.rightwards ? x >= px + 399 + 64 : px - x >= 64;
    }
    if (rC) {
      // Stands still out of sight for 96 ticks, then starts again from home, worked out anew
      // because plane 4 may have moved.
      obj(rA8).oxvel = 0;
      VZ_SLEEP(96);
      {
        WalkerData& d = pdata<WalkerData>(rA13);
        const u32 pos = rel(d.home, 4);
        set_obj_x(obj(rA8), static_cast<i16>(pos & 0xFFFF));
        set_obj_y(obj(rA8), static_cast<i16>(pos >> 16));
        obj(rA8).oxvel = d.xvel;
      }
    }
    VZ_SLEEP(1);
  }
}

VZ_ROUTINE(scenery_grave_ghost) {
  VZ_BEGIN(scenery_grave_ghost);
  rA11 = rA9;
  for (;;) {
    randu_minimum(64, 64);
    VZ_SLEEP(rA0);
    // The ghost's script ends with 0, so this returns after one showing and a new random wait
    // follows.
    VZ_FRAMEW(5, rA11);
  }
}

VZ_ROUTINE(scenery_flash) {
  VZ_BEGIN(scenery_flash);
  rA11 = rA9;
  for (;;) {
    set_obj_x(obj(rA8), 4095);
    set_obj_y(obj(rA8), 4095);
    VZ_SLEEP(112);
    set_obj_x(obj(rA8), 194);
    set_obj_y(obj(rA8), 130);
    // The counter is a register because playing the script sleeps. Six frames at 3 ticks, shown
    // twice, make a flash of about 36 ticks.
    for (rA10 = 0; rA10 < 2; ++rA10) {
      VZ_FRAMEW(3, rA11);
    }
  }
}

namespace {
// Shows frame `ref` on every object of list `head` at depth `z` (block objects keep their place).
void water_frame(u32 head, i32 z, u32 ref) {
  const u32 hdr = frame_header_addr(ref);
  // A reference without a valid header leaves the blocks on the frame they have.
  if (!is_header(hdr)) return;
  for (u32 o = rd32(head); o; o = obj(o).olink) {
    DispObj& d = obj(o);
    if (d.ozval != z) continue;
    take_header(d, hdr);
    d.oimg = hdr;
    d.oshape = ref;
  }
}
}  // namespace

VZ_ROUTINE(scenery_water_proc) {
  VZ_BEGIN(scenery_water_proc);
  rA10 = 0;
  for (;;) {
    {
      // One row serves one step: words 0 and 1 go to plane 3 at depths 1 and 2, words 2 and 3 to
      // plane 4 at depths 1 and 0. Eight rows at 8 ticks repeat every 64.
      const u32 row = rA9 + 16 * rA10;
      water_frame(baklst3.addr(), 2, rd32(row + 4));
      water_frame(baklst3.addr(), 1, rd32(row));
      water_frame(baklst4.addr(), 0, rd32(row + 12));
      water_frame(baklst4.addr(), 1, rd32(row + 8));
      rA10 = (rA10 + 1) % 8;
    }
    VZ_SLEEP(8);
  }
}

// rA9 chain A, rA10 chain B; rA11 plane 1's list as it was (kept in its cell too, for an arena
// change that kills this process while the list is hidden).
VZ_ROUTINE(scenery_subway_proc) {
  VZ_BEGIN(scenery_subway_proc);
  VZ_SLEEP(64);
  // The head is read once and written back at each flicker, so plane 1's list has to be complete
  // by now.
  rA11 = baklst1.get();
  subway_plane1.set(rA11);
  for (;;) {
    // Five flickers, lit for 3 to 7 ticks and dark for as long again, then a steady light of 33 to
    // 64 ticks.
    for (rA8 = 0; rA8 < 5; ++rA8) {
      baklst1.set(rA11);
      baklst4.set(rA9);
      randu(5);
      VZ_SLEEP(rA0 + 2);
      // Tested after each sleep and before the lists are switched, so nothing is changed once the
      // flag is up.
      if (f_halvor_subway_kludge.get()) break;
      baklst1.set(0);
      baklst4.set(rA10);
      randu(5);
      VZ_SLEEP(rA0 + 2);
      if (f_halvor_subway_kludge.get()) break;
    }
    // The breaks above leave only the flicker loop; this repeats the test to leave the outer one.
    if (f_halvor_subway_kludge.get()) break;
    baklst1.set(rA11);
    baklst4.set(rA9);
    randu(32);
    VZ_SLEEP(rA0 + 32);
    if (f_halvor_subway_kludge.get()) break;
  }
  // The lights are out for a finishing move: the lists stay as they are.
  for (;;) VZ_SLEEP(0x7000);
}

VZ_ROUTINE(scenery_ambient) {
  VZ_BEGIN(scenery_ambient);
  // The flag is up just for this request, so sounds asked for later do not loop.
  bLoopSound.set(1);
  triple_sound(snd::kAmbience);
  bLoopSound.set(0);
  VZ_SUCIDE;
}

VZ_ROUTINE(scenery_palcycle) {
  VZ_BEGIN(scenery_palcycle);
  // A jump, not a call: A10 and A11 still hold the palette words from palette_cycle, and this
  // process becomes the cycler.
  VZ_SLEEP(4);
  VZ_JUMP(a_cycle_forward);
}

// ---- stage effects -------------------------------------------------------------------------

VZ_ROUTINE(build_pit_saw) {
  VZ_BEGIN(build_pit_saw);
  {
    const u32 s8 = rA8, s9 = rA9, s10 = rA10, s11 = rA11;
    const u32 me = current_process();
    // Outside a process there is no fighter to ask, and the ground counts as 0.
    const i32 ground = me ? anim_fields(me).pground : 0;
    const u32 hdr = frame_header_addr(frame_ref(Set::pit, Pic::saw_a, 0));
    const i32 w = is_header(hdr) ? view<const FrameHeader>(hdr).width : 0;
    // Starts 1.25 saw widths right of the screen's left edge, as 0x14000 is 1.25 in 16.16; a width
    // of 100 gives 125. The product is formed in 64 bits so that it cannot overflow.
    i32 x = whole(worldtlx.get()) + static_cast<i32>((static_cast<i64>(w) * 0x14000) >> 16);
    u32 last = 0;
    for (int i = 0; i < 3; ++i, x += 128) {
      // Each of the three places gets both saw pictures at the same position, animated by a
      // process each.
      for (Pic pic : {Pic::saw_a, Pic::saw_b}) {
        const u32 o = place(frame_ref(Set::pit, pic, 0), yx(ground + 96, x), objlst.addr());
        if (!o) continue;
        start(a_scenery_ani, o, script(Set::pit, pic), 1);
        // Holds the last saw that was really made, so an empty pool leaves an earlier one to be
        // watched.
        last = o;
      }
    }
    // The pit's camera stops when the last saw comes into view.
    exprc(6);
    // exprc answers in rA0, and with 0 there is no process whose data could be written.
    if (rA0 && last) pdata<PitWatch>(rA0).watched = last;
    rA8 = s8, rA9 = s9, rA10 = s10, rA11 = s11;
  }
  VZ_END;
}

VZ_ROUTINE(train_proc) {
  VZ_BEGIN(train_proc);
  {
    TrainData& d = pdata<TrainData>(rA13);
    d.row = subway_train.addr();
    d.newest = 0;
  }
  for (;;) {
    {
      TrainData& d = pdata<TrainData>(rA13);
      const i32 scaled = picture_x(plane_x(6));
      const i16 car = static_cast<i16>(rd16(d.row));
      // The next car is due when the newest is within 16 pixels of the left edge. The first starts
      // at -80 and moves 6 a tick, so with the camera still it stands at -14 after 11 ticks, and
      // the second is put 65 behind it at -79.
      const bool due = car != 0 && (d.newest == 0 || obj_x(obj(d.newest)) - scaled >= -16);
      if (due) {
        const i16 spacing = static_cast<i16>(rd16(d.row + 2));
        const i32 x = d.newest ? obj_x(obj(d.newest)) - spacing : scaled + spacing;
        const u32 o = place(frame_ref(Set::subway, Pic::train_car, car - 1), yx(58, x),
                            baklst6.addr(), rd16(d.row + 4) != 0);
        if (o) {
          obj(o).oxvel = 0x60000;
          d.newest = o;
        }
        // Moves on even when no object could be made: that car is left out and the train goes on
        // with the next row.
        d.row += 6;
      }
      // Only the cars: the train stage's victim falls into the same list and is his fighter's
      // object, never ours to free.
      u32 oldest = 0;
      for (u32 o = baklst6.get(); o; o = obj(o).olink)
        if (obj(o).oid == static_cast<i16>(kSceneryObjId)) oldest = o;
      // Making a car comes before this test, so the process does not take the list for empty
      // before the first car exists. Later an empty result means that the whole train has passed.
      if (!oldest) {
        rC = 1;
      } else {
        rC = 0;
        if (obj_x(obj(oldest)) - scaled >= 325) {
          delobj_lista4(oldest, baklst6.addr());
          // The newest car's x is read on the next tick, so a freed object must not stay noted
          // there.
          if (oldest == d.newest) d.newest = 0;
        }
      }
    }
    if (rC) VZ_SUCIDE;
    VZ_SLEEP(1);
  }
}

}  // namespace vz
