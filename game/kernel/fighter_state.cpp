// The fighter-state library: me / him predicates, counters, damage, ending a move, take-overs.
#include "game/kernel/fighter_state.h"

#include <cstdlib>
#include <tuple>
#include <utility>

#include "game/data/vars.h"
#include "game/kernel/actions.h"
#include "game/kernel/anim.h"
#include "game/kernel/char_lookup.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/motion.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/random.h"
#include "host/machine/regs.h"

namespace vz {

// Answers questions about the running fighter and his opponent and changes their state, passing
// most arguments and results through the shared registers. establish_enemy has to link the two
// processes first, because every function that acts on the opponent finds him through those
// fields. Damage runs from the damage_to_ entry points through damage(), which may credit the
// aggressor bar before it shortens the victim's energy bar. Hits and combo damage collect on the
// victim until his own back_to_normal reports and clears them. The waiting routines sleep between
// tests, so the rest of the game keeps running.
const GameVar<i16> p1_aggressbar{"p1_aggressbar"}, p2_aggressbar{"p2_aggressbar"};
const GameVar<i16> f_sans_block{"f_sans_block"};
const GameVar<u32> f_gameflags{"f_gameflags"};
const GameVar<i16> f_start{"f_start"};
const GameVar<i16> f_death{"f_death"};
const GameVar<i16> f_norepell{"f_norepell"};
const GameVar<i16> f_nomercy{"f_nomercy"}, f_no_violence{"f_no_violence"}, f_aabuse{"f_aabuse"};
const GameVar<i16> dv_hangout{"dv_hangout"};

const GameVar<i16>& aggressbar(u32 side) { return side ? p2_aggressbar : p1_aggressbar; }

namespace {

// Follows rA13 at the moment of the call, so inside as_him it yields the opponent's data.
FighterData& me() { return pdata<FighterData>(rA13); }

// Side of a fighter object for the bars: 0 player 1's object, 1 any other.
u32 side_of(u32 o) { return o == p1_obj.get() ? 0 : 1; }

}  // namespace

// ---- linking and counters ----

void establish_enemy() {
  // Any process other than player 1's is taken for player 2's and linked to player 1.
  bool one = rA13 == p1_proc.get();
  const Player& other = player(one ? 1 : 0);
  me().popp_proc = other.proc.get();
  me().popp_obj = other.obj.get();
}

// Needs my own link to be in place already, since his process is read from it.
void establish_his_enemy() {
  KeepRegs keep{rA13};
  rA13 = his_process();
  establish_enemy();
}

void zero_my_p_hit() { me().phitcnt = 0; }

void dec_my_p_hit() {
  if (me().phitcnt > 0) --me().phitcnt;
}

void dec_his_p_hit() {
  FighterData& him = fighter(his_process());
  if (him.phitcnt > 0) --him.phitcnt;
}

void inc_his_p_hit() { ++fighter(his_process()).phitcnt; }

// Only the low 16 bits of rA14 count, taken as signed.
void add_combo_damage() {
  FighterData& him = fighter(his_process());
  him.pcombodmg = static_cast<i16>(him.pcombodmg + static_cast<i16>(rA14));
}

void back_to_normal() {
  // All registers are saved here and reloaded at the end, so a caller can end a move without
  // losing any; the effect's process in rA0 is therefore not handed back.
  RegisterFile saved = regs_save();
  FighterData& f = me();
  // A single hit is no combo. The share is a 16.16 fraction of the bar and is truncated: 41 damage
  // of 166 gives 16186, times 100 and shifted down 24 percent; 83 gives exactly 50.
  if (f.phitcnt >= 2 && f_death.get() != kDeathRavagix) {
    // The combo counter gets the hits and the damage as a percentage of a full bar.
    i32 q = static_cast<i32>((static_cast<i64>(f.pcombodmg) * 65536) / kBarFull);
    u32 percent = (static_cast<u32>(q) * 100u) >> 16;
    u32 hits = f.phitcnt;
    create_fx(kFxCombo);
    // The results are stored only when create_fx left a process in rA0.
    if (rA0) {
      proc(rA0).pa11 = hits;
      proc(rA0).pa10 = percent;
    }
  }
  f.phitcnt = 0;
  f.preactn = 0;
  f.pstrguard = 0;
  f.pcombodmg = 0;
  f.paction = kActWalk;
  f.pstrike = 0;
  call(a_ochar_bank_bit);
  call(a_player_normpal);
  delete_slave();

  DispObj& o = obj(rA8);
  o.oflags2 &= ~(kNoCol | kNoFlip | kNoBlock | kNoEdge | kHalfDamage | kQuarterDamage);
  // An invisible fighter must not be given away by a shadow, so his flag is left as it was.
  if (!(o.oflags2 & kInviso)) o.oflags2 |= kShadow;
  o.oflags = static_cast<i16>(o.oflags & ~kFlipY);
  f.pflags = static_cast<i16>(f.pflags & ~(kFlagSpecial | kFlagTakenOver | kFlag8 | kFlag2));

  // Two of the bosses are always drawn behind their opponent.
  u32 him = his_object();
  i16 mine = o.ochar;
  i16 his = him ? obj(him).ochar : -1;
  // Character 30 goes behind whoever he meets, 32 behind anyone but 30, so when the two meet it is
  // 30 who is at the back. With no opponent, his is -1 and 32 still goes back. For other
  // characters the depths stay untouched here.
  if ((mine == 32 && his != 30) || mine == 30) {
    o.ozval = kFighterBack;
    if (him) obj(him).ozval = kFighterFront;
  }
  regs_load(saved);
}

// The opponent fields are wiped too, so establish_enemy has to run again before any function that
// uses him.
void clear_pdata() {
  for (u32 a = rA13 + kProcDataStart; a < rA13 + kProcDataStart + sizeof(FighterData); a += 2)
    wr16(a, 0);
}

// Goes byte by byte because the range is 85 bytes long, an odd count; the fighter data from byte
// 117 up survives, unlike in clear_pdata.
void clear_p_ram() {
  for (u32 a = rA0 + 32; a < rA0 + 117; ++a) wr8(a, 0);
}

// Return addresses still pending on the process stack are dropped, so afterwards the routine must
// jump on rather than return.
void reset_proc_stack() { rA12 = rA13 + kProcSize; }

// ---- energy and aggressor ----

namespace {
// Takes the victim's object in rA8 and the amount in rA10. The aggressor step comes first because
// bar_reducer's answer in rC, whether the bar is empty, has to reach the caller; rC is not among
// the registers put back.
void damage(bool aggressor) {
  u32 s0 = rA0, s1 = rA1, s6 = rA6;
  if (aggressor) {
    call(a_q_is_he_a_boss);
    if (!rC) {
      rA0 = 10;
      rA6 = side_of(rA8);  // the victim's opponent: player 1's bar unless player 1 is hit
      inc_my_aggressor();
    }
  }
  // The same side number now means the victim himself: 0 shortens player 1's bar, where
  // inc_my_aggressor read 0 as a credit for player 2.
  rA6 = side_of(rA8);
  rA1 = rA6 ? 2 : 1;
  call(a_bar_reducer);
  rA0 = s0, rA1 = s1, rA6 = s6;
}

// Only the object is switched to him; rA13 stays mine, so the boss test in damage() asks about the
// victim here, but about the striker when entered through damage_to_me.
void damage_him(bool aggressor) {
  KeepRegs keep{rA8, rA10};
  rA8 = his_object();
  rA10 = rA0;
  rB0 = 0;
  damage(aggressor);
}
}  // namespace

void damage_to_me() { damage(true); }
void damage_to_me_no_aggr() { damage(false); }
void damage_to_him() { damage_him(true); }
void damage_to_him_no_aggr() { damage_him(false); }

// A non-zero rA6 selects player 1's bar, the reverse of aggressbar(). Nothing is added while the
// other side's bar is full, and f_1hitagg fills the bar on the first credit.
void inc_my_aggressor() {
  const GameVar<i16>& mine = rA6 ? p1_aggressbar : p2_aggressbar;
  const GameVar<i16>& other = rA6 ? p2_aggressbar : p1_aggressbar;
  if (other.get() == kAggressFull) return;
  if (mine.get() != kAggressFull) mine.set(static_cast<i16>(mine.get() + static_cast<i16>(rA0)));
  if (f_1hitagg.get()) mine.set(kAggressFull);
}

void am_i_aggressor() {
  rC = f_aggressor.get() && aggressbar(side_of(rA8)).get() == kAggressFull ? 1 : 0;
}

void get_my_strength() {
  rA0 = sext16(static_cast<u16>(player(side_of(rA8)).bar.get()));
  rZ = rA0 == 0;
}

// as_him restores rA8 and rA13 alone, so the answers in rA0 and rZ come through to the caller.
void get_his_strength() {
  as_him([] { get_my_strength(); });
}

void get_my_matchw() {
  rA0 = sext16(static_cast<u16>((side_of(rA8) ? p2_matchw : p1_matchw).get()));
}

void get_his_matchw() {
  as_him([] { get_my_matchw(); });
}

// ---- predicates ----

void am_i_airborn() {
  const DispObj& o = obj(rA8);
  // Speed is tested as well as height, so a fighter still at ground level with vertical speed
  // already counts as airborne.
  rC = (o.oyvel != 0 || obj_y(o) != me().pground) ? 1 : 0;
}

void is_he_airborn() {
  as_him([] { am_i_airborn(); });
}

void am_i_joy() { rC = (me().pflags & kFlagHuman) ? 1 : 0; }

void is_he_joy() {
  as_him([] { am_i_joy(); });
  rA0 = his_process();
}

void am_i_facing_him() {
  KeepRegs keep{rA3, rA4};
  bool flipped = obj(rA8).oflags & kFlipX;
  is_he_right();
  // An unflipped fighter faces right. He faces his opponent when both facts agree: flipped with
  // the opponent on the right gives 0, flipped with the opponent on the left gives 1.
  rC = (!flipped) == (rC != 0) ? 1 : 0;
}

void is_he_facing_me() {
  as_him([] { am_i_facing_him(); });
}

void get_my_height() {
  KeepRegs keep{rA0};
  highest_mpart();
  // Screen y grows downwards, so the top of the body has the smaller y: ground 200 and top 97 give
  // 103, the tallest that am_i_short still accepts. A jump raises the result, as the ground line
  // stays fixed.
  rA1 = static_cast<u32>(ground_y.get() - static_cast<i32>(rA0));
}

void am_i_short() {
  u32 s1 = rA1;
  get_my_height();
  bool low = static_cast<i32>(rA1) <= 103;
  rA1 = s1;
  call(a_q_am_i_a_boss);
  rC = (low && !rC) ? 1 : 0;
}

void is_he_short() {
  as_him([] { am_i_short(); });
}

void get_my_dfe() {
  i32 x = obj_x(obj(rA8));
  rA3 = static_cast<u32>(x);
  rA5 = static_cast<u32>(std::abs(x - left_edge.get()));
  // right_edge lies 399 pixels short of the arena's right limit. With edges 0 and 600, x 950 gives
  // 950 to the left and 49 to the right. Distances are absolute, so a fighter beyond a limit also
  // gets a positive number.
  rA6 = static_cast<u32>(std::abs(x - (right_edge.get() + 399)));
}

void get_his_dfe() {
  KeepRegs keep{rA8};
  rA8 = rA0 = his_object();
  get_my_dfe();
}

EdgeRoom my_edge_room() {
  KeepRegs keep{rA3, rA5, rA6};
  get_my_dfe();
  return {rA5, rA6};
}

EdgeRoom his_edge_room() {
  KeepRegs keep{rA0, rA3, rA5, rA6};
  get_his_dfe();
  return {rA5, rA6};
}

void closest_edge_a5() {
  KeepRegs keep{rA3, rA6};
  get_my_dfe();
  if (rA6 < rA5) rA5 = rA6;
}

void edge_pick_a0() {
  KeepRegs keep{rA3, rA5, rA6};
  get_my_dfe();
  // Turns a positive rA0 away from the nearer limit: nearer the right, or exactly midway, it
  // becomes negative and so points left.
  if (!(rA6 > rA5)) rA0 = static_cast<u32>(-static_cast<i32>(rA0));
}

void am_i_close_to_edge() {
  KeepRegs keep{rA3, rA4, rA5, rA6};
  get_my_dfe();
  u32 left = rA5, right = rA6;
  is_he_right();
  // The edge that matters is the one at his back: the left one when the opponent stands to the
  // right. rA0 is overwritten whatever the answer.
  u32 behind = rC ? left : right;
  rC = behind < 104 ? 1 : 0;
  rA0 = 0x40000;
}

void is_he_close_to_edge() {
  as_him([] { am_i_close_to_edge(); });
}

void is_he_blocking() {
  rB1 = 0;
  rC = 0;
  if (f_sans_block.get()) return;
  u32 hp = his_process();
  // A computer fighter holds no buttons, so his action word decides, and the strike's bits in rA5
  // are not consulted.
  if (!(fighter(hp).pflags & kFlagHuman)) {
    i16 action = fighter(hp).paction;
    if (action == kActBlock) rC = 1;
    if (action == kActDuckBlock) rC = 1, rB1 = 1;
    return;
  }
  is_he_airborn();
  if (rC) {
    rC = 0;
    return;
  }
  if (obj(his_object()).oflags2 & kNoBlock) {
    rC = 0;
    return;
  }
  as_him([] { call(a_check_block_bit); });
  if (!rC) return;
  as_him([] { call(a_is_stick_down); });
  if (rC) {
    rB1 = 1;
    return;
  }
  // A standing block fails against a strike with bit 0x2. A crouching block has already returned
  // above with rC and rB1 both 1, whatever rA5 holds.
  rC = (rA5 & 0x2) ? 0 : 1;
}

// ---- values and distances ----

void get_his_action() {
  rA0 = his_process();
  rA1 = sext16(static_cast<u16>(fighter(rA0).paction));
  rZ = rA1 == 0;
}

// get_my_dfe then measures against -1280 and 1679.
void no_edge_limits() {
  left_edge.set(-1280);
  right_edge.set(1280);
}

// ---- his context ----

void calla_for_him() {
  u32 routine = rA0;
  as_him([routine] { call(routine); });
}

void ground_him() {
  as_him([] { ground_player(); });
}

void away_x_vel_him() {
  as_him([] { away_x_vel(); });
}

void get_his_dog() {
  as_him([] { distance_off_ground(); });
}

void get_his_char_ani() {
  as_him([] { get_char_ani(); });
}

void get_his_char_ani2() {
  as_him([] { get_char_ani2(); });
}

void get_his_char_long() {
  as_him([] { get_char_long(); });
}

void get_his_char_word() {
  as_him([] { get_char_word(); });
}

void get_his_a11_ani() {
  KeepRegs keep{rA9};
  // get_char_ani takes its number and leaves its script in rA9, so rA11 is passed through there
  // and my own rA9 is put back afterwards.
  rA9 = rA11;
  as_him([] { get_char_ani(); });
  rA11 = rA9;
  rA10 = his_object();
}

void stop_him() {
  as_him([] { call(a_stop_me); });
  rA10 = his_object();
}

void xfer_otherguy() {
  KeepRegs keep{rA0};
  rA0 = his_process();
  fastxfer();
}

void lift_him_to_ground() {
  as_him([] { lift_to_ground(); });
}

void lift_fighters_to_ground() {
  KeepRegs keep{rA8, rA13};
  for (const auto& [o, p] : {std::pair{&p1_obj, &p1_proc}, std::pair{&p2_obj, &p2_proc}}) {
    rA8 = o->get();
    rA13 = p->get();
    // A fighter needs both an object and a live process, as lift_to_ground runs in his context.
    if (rA8 && is_active_process(rA13)) lift_to_ground();
  }
}

// He is halted and cleaned up before the transfer, so his new routine starts with a neutral action
// word, his own palette and no slave object. rA7 must still hold that routine at the end. The
// taken-over flag stays until his back_to_normal.
void takeover_him() {
  stop_him();
  call(a_disable_his_buttons);
  as_him([] {
    me().paction = kActWalk;
    me().pflags = static_cast<i16>(me().pflags | kFlagTakenOver);
    call(a_player_normpal);
    delete_slave();
  });
  xfer_otherguy();
}

void takeover_him_with(u32 routine) {
  KeepRegs keep{rA7};
  takeover_him(routine);
}

void sans_repell() { f_norepell.set(64); }
void sans_repell_3() { f_norepell.set(3); }

void takeover_him_sr() {
  sans_repell();
  takeover_him();
}

// ---- waiting loops ----

// The stance loop of wait_for_start, until the round starts.
VZ_DECLARE(wait_for_start_loop);

VZ_ROUTINE(wait_for_start) {
  VZ_BEGIN(wait_for_start);
  call(a_stance_setup);
  VZ_JUMP(a_wait_for_start_loop);
}

VZ_ROUTINE(wait_for_start_loop) {
  VZ_BEGIN(wait_for_start_loop);
  // Sleeps before testing, so at least one tick passes even if the round has already started.
  do {
    VZ_SLEEP(1);
    next_anirate();
  } while (!f_start.get());
  VZ_RETS;
}

VZ_ROUTINE(choose_restart) {
  VZ_BEGIN(choose_restart);
  VZ_SLEEP(1);
  call(a_stance_setup);
  call(a_player_normpal);
  delete_slave();
  call(a_ground_ochar);
  // Has to follow ground_ochar, which sets the y recorded here; am_i_airborn compares against this
  // value.
  me().pground = static_cast<i16>(obj_y(obj(rA8)));
  VZ_JUMP(a_wait_for_start_loop);
}

VZ_ROUTINE(wait_for_landing) {
  VZ_BEGIN(wait_for_landing);
  for (;;) {
    VZ_SLEEP(1);
    get_his_action();
    // A frozen opponent ends the wait even in the air.
    if (rA1 == kActFrozen) break;
    is_he_airborn();
    if (!rC) break;
  }
  VZ_RETS;
}

VZ_ROUTINE(wait_for_his_dog) {
  VZ_BEGIN(wait_for_his_dog);
  for (;;) {
    VZ_SLEEP(1);
    get_his_dog();
    if (rA0 <= rA10) break;
  }
  VZ_RETS;
}

VZ_DEFINE_WAKE(wait_forever_wake);
// Each wake-up sleeps again, so this never returns; the process must be redirected from outside,
// for instance by xfer_otherguy.
VZ_ROUTINE(wait_forever) {
  VZ_BEGIN(wait_forever);
  VZ_WAKE(wait_forever_wake);
  VZ_SLEEP_TO(64, wait_forever_wake);
}

// ---- small values ----

void get_tsl() {
  // rA0 points at two 16-bit stamps, one per player, and 0 is reserved for never stamped.
  u32 stamp = rd16(rA0 + 2 * stamp_index(rA8));
  // Counted modulo 16 bits, so the answer stays right across a wrap of `tick`.
  rA1 = stamp == 0 ? kNeverStamped : ticks_since(stamp);
}

u32 ticks_since_stamp(u32 stamps) {
  KeepRegs keep{rA0, rA1};
  get_tsl(stamps);
  // The value is copied out before keep restores rA1.
  return rA1;
}

void update_tsl() { wr16(rA0 + 2 * stamp_index(rA8), static_cast<u16>(tick.get())); }

// From 0x00120034 player 1 gets 0x12 and player 2 gets 0x34.
void p1p2_pick() { rA0 = obj(rA8).oid == 2 ? (rA0 & 0xFFFF) : (rA0 >> 16); }

void randu_minimum() {
  u32 minimum = rA1;
  randu();
  // A draw of 1 yields the minimum itself: with minimum 10, a draw of 4 gives 13.
  rA0 = rA0 - 1 + minimum;
}

void double_compare() { rZ = (rA2 == rA0 || rA2 == rA1) ? 1 : 0; }

namespace {
// The shorter side's half (rA7's answer) and the length (rA14's).
std::pair<u32, u32> rough_sides(u32 dx, u32 dy) {
  // Widened to 64 bits because the most negative 32-bit value has no positive 32-bit counterpart.
  // For -30 and 40 the pair is 15 and 55, against a true length of 50.
  u32 a = static_cast<u32>(std::abs(static_cast<i64>(static_cast<i32>(dx))));
  u32 b = static_cast<u32>(std::abs(static_cast<i64>(static_cast<i32>(dy))));
  u32 big = a > b ? a : b, small = a > b ? b : a;
  return {small >> 1, big + (small >> 1)};
}
}  // namespace

void get_rough_hypotenuse() { std::tie(rA7, rA14) = rough_sides(rA7, rA14); }

i32 rough_hypotenuse(i32 dx, i32 dy) {
  return static_cast<i32>(rough_sides(static_cast<u32>(dx), static_cast<u32>(dy)).second);
}

// Wraps from 65535 to 0.
void inc_a0_word() { wr16(rA0, static_cast<u16>(rd16(rA0) + 1)); }

void set_gameflag() { f_gameflags.set(f_gameflags.get() | rA0); }
void test_gameflag() { rZ = (f_gameflags.get() & rA0) == 0 ? 1 : 0; }

void set_game_state() {
  if (gstate.get() == kStateAttract) return;
  gstate.set(static_cast<i16>(rA0));
}

bool facing_him() {
  KeepRegs keep{rC};
  am_i_facing_him();
  const bool f = rC;
  return f;
}

}  // namespace vz
