// The fourteen kinds of blood: their start routines, the drops and spurts they make, the palette
// and offset tables and the scripts of the blood pictures.
#include "game/effects/blood.h"

#include "content/roster.h"
#include "content/score_content.h"
#include "game/data/vars.h"
#include "game/effects/explode.h"
#include "game/effects/fx_art.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/motion.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/proc.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace fx = content::fx;

namespace {

// 0x51 draws a new blood object in front of the fighters; a drop that lands on the floor can
// change to 0x4E, which puts its splat behind them.
constexpr i32 kBloodDepth = 0x51, kLandedDepth = 0x4E;
constexpr i32 kLandAbove = 16;  // a falling drop lands this far above the ground line
// Added to the downward speed each tick, in 16.16 pixels: 0.25 and 0.375. A drop launched upward
// at 4.0 (-0x40000) stops rising after 16 ticks under kDropGravity and after about 11 under
// kArcGravity.
constexpr u32 kDropGravity = 0x4000, kArcGravity = 0x6000;
constexpr u32 kScreamSounds = 4;

// The palette number of a blood palette of the effects' art (after the overlay palettes).
constexpr i16 pal(fx::BloodPalette p) {
  return static_cast<i16>(static_cast<u32>(content::score::kPalettes) + static_cast<u32>(p));
}

constexpr bool blood_group_b(u32 ch) {
  return ch == roster::ferrox || ch == roster::belvane || ch == roster::rodav;
}
constexpr bool blood_group_c(u32 ch) {
  return ch == roster::irrath || ch == roster::rozuviv || ch == roster::drelmo;
}
void palette_table(u32 a, fx::BloodPalette b, fx::BloodPalette c, fx::BloodPalette rest) {
  for (u32 ch = 0; ch < kCharacters; ++ch)
    wr16(a + 2 * ch, static_cast<u16>(pal(blood_group_b(ch) ? b : blood_group_c(ch) ? c : rest)));
}

u32 fr(u32 f) { return fx::frame_ref(f); }
// Takes the cursor by reference and leaves it behind the last word written, so calls to frames and
// end_word can follow one another to build a script of several parts.
void frames(u32& at, u32 first, u32 n) {
  for (u32 k = 0; k < n; ++k, at += 4) wr32(at, fr(first + k));
}
void end_word(u32& at) {
  wr32(at, 0);
  at += 4;
}

}  // namespace

// ---- tables ----

const GameVar<u32> blood_table_addr{"blood_table_addr"};

// Palette numbers: the tables name the numbers 34, 35 and 10 (blood), 36, 39 and 40 (drips), 46,
// 45 and 13 (splats); they are the effects' art's blood palettes (fx_content.h) after the overlay
// palettes.
const GameArray<i16, kCharacters> ochar_blood_palettes{
    "ochar_blood_palettes",
    [](u32 a) { palette_table(a, fx::kBloodOil, fx::kBloodGreen, fx::kBloodRed); }};
const GameArray<i16, kCharacters> ochar_drip_palettes{
    "ochar_drip_palettes",
    [](u32 a) { palette_table(a, fx::kDripOil, fx::kDripGreen, fx::kDripRed); }};
const GameArray<i16, kCharacters> ochar_bldxpld_palettes{
    "ochar_bldxpld_palettes",
    [](u32 a) { palette_table(a, fx::kSplatOil, fx::kSplatGreen, fx::kSplatRed); }};
const GameArray<u32, kCharacters> ochar_gush_offsets{
    "ochar_gush_offsets", [](u32 a) {
      for (u32 ch = 0; ch < kCharacters; ++ch)
        wr32(a + 4 * ch, ch == roster::morv ? (21u << 16 | 12u) : (16u << 16 | 8u));
    }};

// ---- scripts ----

const GameArray<u32, 8> a_blood_gush{"a_blood_gush", [](u32 a) {
                                       frames(a, fx::kBloodGush0, 7);
                                       end_word(a);
                                     }};
const GameArray<u32, 13> a_blood_spurt{"a_blood_spurt", [](u32 a) {
                                         frames(a, fx::kBloodSpurt0, 12);
                                         end_word(a);
                                       }};
// Two scripts in one array: ten flight frames and a 0, then four splat frames and a 0, 16 words in
// all. The splat begins at word 11, where kShredPart2 (44 bytes) points.
const GameArray<u32, 16> shred_drip_script{"a_shred_drip", [](u32 a) {
                                             frames(a, fx::kShredDrip0, 10);
                                             end_word(a);
                                             frames(a, fx::kShredDrip0 + 10, 4);
                                             end_word(a);
                                           }};
const GameArray<u32, 9> a_blood_mist{"a_blood_mist", [](u32 a) {
                                       // Frames 0 and 1 are listed twice, which holds each for two
                                       // steps. At 6 ticks a step the eight entries take 48 ticks.
                                       for (u32 f : {0u, 0u, 1u, 1u, 2u, 3u, 4u, 5u})
                                         frames(a, fx::kBloodMist0 + f, 1);
                                       end_word(a);
                                     }};
// Flight frames and a 0, then splat frames and a 0. The splat starts at word 5, four frames plus
// the 0, so kDropPart2 must change with the length of the first part.
const GameArray<u32, 9> a_blood_drop{"a_blood_drop", [](u32 a) {
                                       frames(a, fx::kBloodDrop0, 4);
                                       end_word(a);
                                       frames(a, fx::kBloodDrop0 + 4, 3);
                                       end_word(a);
                                     }};
const GameArray<u32, 14> blood_drop_scripts_run{"blood_drop_scripts_run", [](u32 a) {
                                                  frames(a, fx::kBloodRun0, 13);
                                                  end_word(a);
                                                }};
const GameArray<u32, 4> blood_drop_scripts{"blood_drop_scripts",
                                           [](u32 a) {
                                             // Each entry is an address inside the one 13-frame
                                             // run, three frames (12 bytes) after the entry before
                                             // it, so the drops share pictures but start at
                                             // different ones. Entry 2 begins at frame 6 and plays
                                             // seven frames up to the shared 0.
                                             for (u32 k = 0; k < 4; ++k)
                                               wr32(a + 4 * k,
                                                    blood_drop_scripts_run.addr() + 12 * k);
                                           },
                                           &blood_drop_scripts_run};
const GameArray<u32, 14> a_pork{"a_pork", [](u32 a) {
                                  // Kept because frames moves a along, and the jump at the end
                                  // needs the address of the first word. That jump makes the
                                  // script loop instead of ending with a 0.
                                  const u32 start = a;
                                  frames(a, fx::kPork0, 12);
                                  wr32(a, kAniJump);
                                  wr32(a + 4, start);
                                }};

VZ_DECLARE(blood_drop_forward);
VZ_DECLARE(blood_drop_backward);

namespace {

constexpr u32 kDropPart2 = 5 * 4, kShredPart2 = 11 * 4;

// ---- making and placing the objects ----

enum class Table { blood, drip };

// A new blood object for `frame` as the current object, its palette the entry of `source`'s
// character in the table of its own kind, drawn in front of the fighters, mirrored as the fighter
// in rA11. rA8 = 0 when the object pool is empty.
void make_blood_object(u32 frame, u32 source, Table table) {
  // Without a source object the colour falls back to that of character 0.
  const i16 ch = source ? obj(source).ochar : 0;
  const u32 t = table == Table::drip ? ochar_drip_palettes.addr() : ochar_blood_palettes.addr();
  {
    KeepRegs keep{rA5};
    rA5 = frame;
    gso_dmawnz_np();
  }
  if (!rA8) return;
  DispObj& o = obj(rA8);
  // The remainder keeps an id beyond the roster inside the table, and the cast to u32 comes first
  // so that a negative id cannot give a negative index.
  o.opal = static_cast<i16>(rd16(t + 2 * (static_cast<u32>(ch) % kCharacters)));
  o.ozval = kBloodDepth;
  const i16 flip = rA11 ? static_cast<i16>(obj(rA11).oflags & kFlipX) : 0;
  o.oflags = static_cast<i16>((o.oflags & ~kFlipX) | flip);
}
// rA8 goes in as the fighter whose character picks the palette and comes out as the new object, so
// whatever needs the fighter in rA8 must be done before. He stays reachable through rA11.
void get_tg_blood() { make_blood_object(fr(fx::kBloodSpurtImage), rA8, Table::blood); }
void small_drop_object() { make_blood_object(fr(fx::kBloodSmallDrop), rA8, Table::blood); }
void opponent_drop_object() {
  // Drips take the colour of the other fighter: when rA8 is player 1's object player 2's is used,
  // and for anything else player 1's.
  const u32 him = rA8 == p1_obj.get() ? p2_obj.get() : p1_obj.get();
  make_blood_object(fr(fx::kBloodSmallDrop), him, Table::drip);
}

i32 dx_of(u32 position) { return static_cast<i16>(position & 0xFFFF); }
i32 dy_of(u32 position) { return static_cast<i16>(position >> 16); }
// dx is masked to 16 bits so that a negative one does not overwrite dy. pos(-16, 24) is
// 0x0018FFF0, and dx_of and dy_of sign-extend the halves back to -16 and 24.
constexpr u32 pos(i32 dx, i32 dy) {
  return static_cast<u32>(dy) << 16 | (static_cast<u32>(dx) & 0xFFFF);
}

void move_object(i32 dx, i32 dy) {
  KeepRegs keep{rA0, rA1};
  multi_move(dx, dy);
}
// On the fighter rA11 with his facing, then moved (dx mirrored).
void line_up(u32 position) {
  {
    KeepRegs keep{rA0, rA1};
    lineup_1pwm(rA8, rA11);
  }
  move_object(dx_of(position), dy_of(position));
}
// The fighter's whole-pixel x and y, then moved.
void copy_place(u32 position) {
  set_obj_x(obj(rA8), obj_x(obj(rA11)));
  set_obj_y(obj(rA8), obj_y(obj(rA11)));
  move_object(dx_of(position), dy_of(position));
}
void x_speed(i32 v) {
  KeepRegs keep{rA0, rA1};
  set_proj_vel(static_cast<u32>(v), 0);
}
void insert_object() {
  KeepRegs keep{rA0};
  insobj(rA8);
}
void delete_object() { delobj(rA8); }
i32 rnd(u32 n) { return static_cast<i32>(randu_of(n)); }

// A process of id 0x201 at `start` with the current registers; 0 when the pool is empty.
u32 start_blood(u32 start) {
  // The new process inherits the caller's registers, which is how the fighter in rA8 and rA11 and
  // the row in rA9 reach it. rA0 is restored for the caller, so the process comes back as the
  // result instead.
  KeepRegs keep{rA0, rA1, rA7};
  new_process(kBloodId, start);
  const u32 p = rA0;
  return p;
}

// ---- the spray ----

struct Spray {
  u32 x_range, x_base, y_range, y_base, position, look;
};
// `volleys` times a forward (unless `backward_only`) and a backward drop, each its own process.
void blood_spray(u32 volleys, const Spray& s, bool backward_only = false) {
  for (u32 v = 0; v < volleys; ++v) {
    for (u32 k = backward_only ? 1 : 0; k < 2; ++k) {
      const u32 p = start_blood(k == 0 ? a_blood_drop_forward : a_blood_drop_backward);
      if (!p) continue;
      BloodSprayData& d = pdata<BloodSprayData>(p);
      // The numbers go into the new process's own data, where launch_drop reads them on its first
      // run; each drop then draws its own random speeds from them.
      d.x_range = s.x_range, d.x_base = s.x_base, d.y_range = s.y_range, d.y_base = s.y_base;
      d.position = s.position, d.look = s.look;
    }
  }
}
// Packs the animation rate into the high half and the index into blood_drop_scripts into the low
// half: look(6, 1) starts at frame 3 of the run with rate 6.
constexpr u32 look(u32 rate, u32 entry) { return rate << 16 | entry; }

// The common start of a sprayed drop: its object, placed and moving. rC = 0 when the pool is empty.
void launch_drop(bool forward) {
  const BloodSprayData d = pdata<BloodSprayData>(rA13);
  get_tg_blood();
  rC = rA8 ? 1 : 0;
  if (!rA8) return;
  line_up(d.position);
  // Speeds are a base plus a random part. For the bursts (y base 0x30000, range 0x50000) a drop
  // leaves upward at about 3 to 8 pixels a tick, and sideways at about 1 to 3.
  obj(rA8).oyvel = -(rnd(d.y_range) + static_cast<i32>(d.y_base));
  const i32 speed = rnd(d.x_range) + static_cast<i32>(d.x_base);
  if (forward) {
    x_speed(speed);
    flip_single();
  } else {
    x_speed(-speed);
  }
  insert_object();
  // Loads the registers blood_fly expects: rA9 the flight script, rA0 its rate, rA10 the gravity.
  // The mask keeps the script index within the four entries.
  rA9 = blood_drop_scripts.get(d.look & 3);
  rA0 = d.look >> 16;
  rA10 = kDropGravity;
}

}  // namespace

// ---- flight ----

VZ_ROUTINE(blood_fly) {
  VZ_BEGIN(blood_fly);
  init_anirate();
  // Runs while the drop still rises or is above the landing line. The rising test matters for a
  // drop that starts below that line, whose flight would otherwise end on the first tick. With
  // ground_y at 200 a falling drop lands once its y reaches 184.
  do {
    obj(rA8).oyvel = add_wrap(obj(rA8).oyvel, static_cast<i32>(rA10));
    next_anirate();
    VZ_SLEEP(1);
  } while (obj(rA8).oyvel < 0 || obj_y(obj(rA8)) < ground_y.get() - kLandAbove);
  obj(rA8).oxvel = 0;
  obj(rA8).oyvel = 0;
  VZ_RETS;
}

VZ_DECLARE(blood_drop_landed);
VZ_DECLARE(blood_splat);
VZ_ROUTINE(blood_drop_forward) {
  VZ_BEGIN(blood_drop_forward);
  launch_drop(true);
  if (!rC) VZ_SUCIDE;
  // Enters blood_fly as a subroutine with blood_drop_landed as its return address, so the VZ_RETS
  // at the end of the flight continues there.
  return jsrp(a_blood_fly, a_blood_drop_landed);
}
VZ_ROUTINE(blood_drop_backward) {
  VZ_BEGIN(blood_drop_backward);
  launch_drop(false);
  if (!rC) VZ_SUCIDE;
  return jsrp(a_blood_fly, a_blood_drop_landed);
}
// rA9 the splat: played at 6 ticks a frame, left lying 12 ticks, then gone with its process.
VZ_ROUTINE(blood_splat) {
  VZ_BEGIN(blood_splat);
  VZ_ANIMATE(6);
  VZ_SLEEP(12);
  delete_object();
  VZ_SUCIDE;
}

// A landed drop splats behind the fighters.
VZ_ROUTINE(blood_drop_landed) {
  VZ_BEGIN(blood_drop_landed);
  obj(rA8).ozval = kLandedDepth;
  rA9 = a_blood_drop.addr() + kDropPart2;
  VZ_JUMP(a_blood_splat);
}

// ---- bursts (types 0, 1, 7, 8, 9, 10) ----

namespace {
struct BurstRow {
  u32 drop, mirrored, plain;
};
// By burst row: 0 type 0, 1 type 1, 2 type 7, 3 type 8, 4 types 9 and 10.
constexpr BurstRow kBursts[] = {
    {pos(-16, 0), pos(-11, 24), pos(-16, 24)}, {pos(1, 1), pos(5, 24), pos(0, 24)},
    {pos(1, 113), pos(5, 120), pos(0, 120)},   {pos(1, 65), pos(5, 72), pos(0, 72)},
    {pos(1, 129), pos(5, 136), pos(0, 136)},
};
constexpr u32 kBurstVolleys = 3, kBurstApart = 8;
// The row in rA9's low half (its high half tells blood_bursts to run one itself).
const BurstRow& burst_row() { return kBursts[(rA9 & 0xFFFF) % 5]; }
}  // namespace

VZ_DECLARE(blood_burst);
VZ_DECLARE(blood_spurt_plain);
VZ_DECLARE(blood_spurt_play);

// rA9 the burst row, rA8 = rA11 the fighter.
VZ_ROUTINE(blood_burst) {
  VZ_BEGIN(blood_burst);
  {
    const BurstRow& b = burst_row();
    blood_spray(kBurstVolleys, {0x20000, 0x10000, 0x50000, 0x30000, b.drop, look(4, 0)});
    // Has to come before get_tg_blood: the child copies rA8 and needs the fighter there for its
    // palette, while get_tg_blood replaces rA8 with this process's own mirrored spurt.
    start_blood(a_blood_spurt_plain);
    get_tg_blood();
    if (!rA8) VZ_SUCIDE;
    line_up(b.mirrored);
    flip_single();
  }
  VZ_JUMP(a_blood_spurt_play);
}
VZ_ROUTINE(blood_spurt_plain) {
  VZ_BEGIN(blood_spurt_plain);
  {
    const BurstRow& b = burst_row();
    get_tg_blood();
    if (!rA8) VZ_SUCIDE;
    line_up(b.plain);
  }
  VZ_JUMP(a_blood_spurt_play);
}
VZ_ROUTINE(blood_spurt_play) {
  VZ_BEGIN(blood_spurt_play);
  insert_object();
  VZ_ANIMATE_SCRIPT(a_blood_spurt.addr(), 3);
  delete_object();
  VZ_SUCIDE;
}

#define VZ_BLOOD_BURST(name, row) \
  VZ_DECLARE(name);               \
  VZ_ROUTINE(name) {              \
    VZ_BEGIN(name);               \
    rA11 = rA8;                   \
    rA9 = row;                    \
    VZ_JUMP(a_blood_burst);       \
  }
VZ_BLOOD_BURST(blood_type_0, 0)
VZ_BLOOD_BURST(blood_type_1, 1)
VZ_BLOOD_BURST(blood_type_7, 2)
#undef VZ_BLOOD_BURST

// Bursts 8 ticks apart: rA10 more to start, then (rA9 high half set) one run here.
VZ_DECLARE(blood_bursts);
VZ_ROUTINE(blood_bursts) {
  VZ_BEGIN(blood_bursts);
  // A started burst inherits rA9 whole, including the flag in its high half, which burst_row masks
  // off. Type 8 gives two bursts (one started, one run here), type 9 five and type 10 four.
  for (; rA10; --rA10) {
    start_blood(a_blood_burst);
    VZ_SLEEP(kBurstApart);
  }
  if (!(rA9 >> 16)) VZ_SUCIDE;
  rA9 &= 0xFFFF;
  VZ_JUMP(a_blood_burst);
}
#define VZ_BLOOD_BURSTS(name, row, started, then_own) \
  VZ_DECLARE(name);                                   \
  VZ_ROUTINE(name) {                                  \
    VZ_BEGIN(name);                                   \
    rA11 = rA8;                                       \
    rA9 = row | (then_own ? 0x10000u : 0u);           \
    rA10 = started;                                   \
    VZ_JUMP(a_blood_bursts);                          \
  }
VZ_BLOOD_BURSTS(blood_type_8, 3, 1, true)
VZ_BLOOD_BURSTS(blood_type_9, 4, 4, true)
VZ_BLOOD_BURSTS(blood_type_10, 4, 4, false)
#undef VZ_BLOOD_BURSTS

// ---- drifting and arcing drops (types 5, 11, 12) ----

namespace {
struct DriftRow {
  u32 volleys, drift, arc;
};
constexpr DriftRow kDrifts[] = {
    {3, pos(16, 24), pos(16, 64)}, {7, pos(0, 32), pos(0, 80)}, {12, pos(16, 24), pos(16, 48)}};
}  // namespace

VZ_DECLARE(blood_drift_drop);
VZ_DECLARE(blood_arc_drop);
VZ_DECLARE(blood_arc_landed);
VZ_DECLARE(blood_drifts);
// rA9 the row, rA10 volleys left.
VZ_ROUTINE(blood_drifts) {
  VZ_BEGIN(blood_drifts);
  // One drifting and one arcing drop are started each tick: type 12 asks for 12 volleys, so up to
  // 24 drops over 12 ticks. A failed start is not retried.
  for (; rA10; --rA10) {
    start_blood(a_blood_drift_drop);
    start_blood(a_blood_arc_drop);
    VZ_SLEEP(1);
  }
  VZ_SUCIDE;
}
#define VZ_BLOOD_DRIFTS(name, row) \
  VZ_DECLARE(name);                \
  VZ_ROUTINE(name) {               \
    VZ_BEGIN(name);                \
    rA11 = rA8;                    \
    rA9 = row;                     \
    rA10 = kDrifts[row].volleys;   \
    VZ_JUMP(a_blood_drifts);       \
  }
VZ_BLOOD_DRIFTS(blood_type_5, 0)
VZ_BLOOD_DRIFTS(blood_type_11, 1)
VZ_BLOOD_DRIFTS(blood_type_12, 2)
#undef VZ_BLOOD_DRIFTS

VZ_ROUTINE(blood_drift_drop) {
  VZ_BEGIN(blood_drift_drop);
  {
    const u32 at = kDrifts[rA9 % 3].drift;
    small_drop_object();
    if (!rA8) VZ_SUCIDE;
    copy_place(at);
    u32 s0 = rA0;
    srand(0x10000);
    obj(rA8).oyvel = static_cast<i32>(rA0);
    rA0 = s0;
    x_speed(rnd(0x20000) + 0x10000);
    flip_single();
    insert_object();
  }
  // No gravity is added here, so the drop keeps its launch speeds while the mist plays and then
  // disappears without a splat.
  VZ_ANIMATE_SCRIPT(a_blood_mist.addr(), 6);
  delete_object();
  VZ_SUCIDE;
}

VZ_ROUTINE(blood_arc_drop) {
  VZ_BEGIN(blood_arc_drop);
  {
    const u32 at = kDrifts[rA9 % 3].arc;
    small_drop_object();
    if (!rA8) VZ_SUCIDE;
    copy_place(at);
    // Arcs are launched harder than drifts: about 2 to 8 pixels a tick sideways and 3 to 7 upward,
    // then pulled down by kArcGravity in blood_fly.
    x_speed(rnd(0x60000) + 0x20000);
    obj(rA8).oyvel = -(rnd(0x40000) + 0x30000);
    flip_single();
    insert_object();
  }
  rA9 = a_blood_drop.addr();
  rA0 = 8;
  rA10 = kArcGravity;
  return jsrp(a_blood_fly, a_blood_arc_landed);
}
// An arcing drop splashes audibly and splats where it is (in front of the fighters).
VZ_ROUTINE(blood_arc_landed) {
  VZ_BEGIN(blood_arc_landed);
  rsnd_splish();
  rA9 = a_blood_drop.addr() + kDropPart2;
  VZ_JUMP(a_blood_splat);
}

// ---- fountains (types 2 and 4) ----

VZ_DECLARE(blood_fountain_drop);
VZ_DECLARE(blood_fountain);
// rA10 drops.
VZ_ROUTINE(blood_fountain) {
  VZ_BEGIN(blood_fountain);
  // Type 2 gives four mist drops and four backward spray drops, type 4 two of each. With
  // backward_only the spray makes one drop a volley instead of two.
  for (u32 k = 0; k < rA10; ++k) start_blood(a_blood_fountain_drop);
  blood_spray(rA10, {0x20000, 0x30000, 0x40000, 0x30000, pos(1, 1), look(6, 1)}, true);
  VZ_SUCIDE;
}
VZ_DECLARE(blood_type_2);
VZ_ROUTINE(blood_type_2) {
  VZ_BEGIN(blood_type_2);
  rA11 = rA8;
  rA10 = 4;
  VZ_JUMP(a_blood_fountain);
}
VZ_DECLARE(blood_type_4);
VZ_ROUTINE(blood_type_4) {
  VZ_BEGIN(blood_type_4);
  rA11 = rA8;
  rA10 = 2;
  VZ_JUMP(a_blood_fountain);
}
VZ_ROUTINE(blood_fountain_drop) {
  VZ_BEGIN(blood_fountain_drop);
  small_drop_object();
  if (!rA8) VZ_SUCIDE;
  line_up(pos(0, -16));
  insert_object();
  // Upward at no more than about 1.1 pixels a tick (0x12000) and sideways at about 3 to 5, with no
  // gravity added, so the mist streams off almost level.
  obj(rA8).oyvel = -rnd(0x12000);
  x_speed(-(rnd(0x20000) + 0x30000));
  VZ_ANIMATE_SCRIPT(a_blood_mist.addr(), 6);
  delete_object();
  VZ_SUCIDE;
}

// ---- the gush (type 3) ----

VZ_DECLARE(blood_type_3);
VZ_ROUTINE(blood_type_3) {
  VZ_BEGIN(blood_type_3);
  rA11 = rA8;
  // The sign of the generator's first word, read without a draw.
  if (static_cast<i32>(rand_state.get(0)) >= 0)
    blood_spray(1, {0, 0x30000, 0x20000, 0x20000, pos(-16, 16), look(4, 2)}, true);
  {
    const u32 off = ochar_gush_offsets.get(static_cast<u32>(obj(rA11).ochar) % kCharacters);
    get_tg_blood();
    if (!rA8) VZ_SUCIDE;
    line_up(0);
    flip_single();
    // Unlike dx_of and dy_of this does not sign-extend the halves, so the offsets in
    // ochar_gush_offsets must not be negative.
    move_object(static_cast<i32>(off & 0xFFFF), static_cast<i32>(off >> 16));
    // Half a pixel up and one sideways a tick. Over the script's 21 ticks, seven frames of 3, the
    // gush rises about 10 pixels.
    obj(rA8).oyvel = -0x8000;
    x_speed(0x10000);
    insert_object();
  }
  VZ_ANIMATE_SCRIPT(a_blood_gush.addr(), 3);
  delete_object();
  VZ_SUCIDE;
}

// ---- the shower with screams (type 6) ----

VZ_DECLARE(blood_screams);
VZ_ROUTINE(blood_screams) {
  VZ_BEGIN(blood_screams);
  call(a_death_scream);
  for (rA10 = 0; rA10 < kScreamSounds; ++rA10) {
    triple_sound(snd::kGore);
    VZ_SLEEP(16);
    triple_sound(snd::kGoreSplat);
    VZ_SLEEP(16);
  }
  VZ_SUCIDE;
}
VZ_DECLARE(blood_type_6);
VZ_ROUTINE(blood_type_6) {
  VZ_BEGIN(blood_type_6);
  rA11 = rA8;
  {
    KeepRegs keep{rA0, rA1, rA7};
    new_process(kBloodSoundId, a_blood_screams);
  }
  for (rA10 = 0; rA10 < 5; ++rA10) {
    spray_blood(0);
    spray_blood(1);
    spray_blood(5);
    VZ_SLEEP(18);
  }
  VZ_SUCIDE;
}

// ---- shredding (type 13) ----

namespace {
constexpr u32 kDripsAVolley = 6, kShredApart = 5;
constexpr i32 kShredReach = 48;
}  // namespace

// rA10 the caller's process: six drips every 5 ticks while it stays in the shredding action.
VZ_DECLARE(blood_type_13);
VZ_ROUTINE(blood_type_13) {
  VZ_BEGIN(blood_type_13);
  rA11 = rA8;
  // The test comes after the volley, so one set of six drips is made even with rA10 at 0. The
  // action is read again every 5 ticks, and finding anything but kActDrill ends the process.
  do {
    for (u32 k = 0; k < kDripsAVolley; ++k) start_blood(a_shred_drip);
    VZ_SLEEP(kShredApart);
  } while (rA10 && anim_fields(rA10).paction == kActDrill);
  VZ_SUCIDE;
}

VZ_DECLARE(shred_drip_landed);
VZ_ROUTINE(shred_drip) {
  VZ_BEGIN(shred_drip);
  blood_table_addr.set(ochar_drip_palettes.addr());
  {
    // Kept because opponent_drop_object replaces rA8 with the drip, while the position still
    // depends on the shredder.
    const u32 shredder = rA8;
    opponent_drop_object();
    if (!rA8) VZ_SUCIDE;
    const DispObj& s = obj(shredder);
    DispObj& o = obj(rA8);
    // The drip starts between about 48 and 96 pixels below the shredder's y, and 48 pixels to his
    // right, or to his left when he is flipped.
    set_obj_y(o, obj_y(s) + rnd(0x30) + 0x30);
    set_obj_x(o, obj_x(s) + ((s.oflags & kFlipX) ? -kShredReach : kShredReach));
    i32 xv = rnd(0x40000) + 0x4000;
    {
      KeepRegs keep{rA0};
      if (randper(300)) xv = -xv;
    }
    obj(rA8).oxvel = xv;
    insert_object();
    obj(rA8).oyvel = -(rnd(0x40000) + 0x40000);
  }
  rA9 = shred_drip_script.addr();
  rA0 = 6;
  rA10 = kArcGravity;
  return jsrp(a_blood_fly, a_shred_drip_landed);
}
VZ_ROUTINE(shred_drip_landed) {
  VZ_BEGIN(shred_drip_landed);
  obj(rA8).ozval = kLandedDepth;
  rA9 = shred_drip_script.addr() + kShredPart2;
  VZ_JUMP(a_blood_splat);
}

// ---- the entry ----

const GameArray<u32, kBloodTypes> blood_types{
    "blood_types", [](u32 a) {
      const u32 starts[kBloodTypes] = {
          a_blood_type_0,  a_blood_type_1,  a_blood_type_2,  a_blood_type_3, a_blood_type_4,
          a_blood_type_5,  a_blood_type_6,  a_blood_type_7,  a_blood_type_8, a_blood_type_9,
          a_blood_type_10, a_blood_type_11, a_blood_type_12, a_blood_type_13};
      // Indexed by the type number given to create_blood_proc, so the order of starts is fixed by
      // those numbers.
      for (u32 t = 0; t < kBloodTypes; ++t) wr32(a + 4 * t, starts[t]);
    }};

VZ_ROUTINE(create_blood_proc) {
  VZ_BEGIN(create_blood_proc);
  blood_table_addr.set(ochar_blood_palettes.addr());
  // Nothing is started with blood turned off or for a type above 13, which also keeps the lookup
  // in blood_types within range.
  if (f_no_blood.get() || rA0 >= kBloodTypes) VZ_END;
  {
    KeepRegs keep{rA2};
    new_process(kBloodId, blood_types.get(rA0));
  }
  VZ_END;
}

}  // namespace vz
