// The fighters of a fight: both players' objects and control processes, cross-linked, and the
// waiting partner of an endurance round or the two of a two-on-two.
#include "game/fighters/setup.h"

#include "game/data/vars.h"
#include "game/fighters/anitabs.h"
#include "game/fighters/characters.h"
#include "game/fighters/control.h"
#include "game/fighters/drone.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/regs.h"

namespace vz {

namespace {

constexpr i32 kStartOffset = 96, kBossStartOffset = 144, kViewSpan = 399;
constexpr i16 kBigBoss = 24, kLowBoss = 30;
constexpr i16 kDepthPlayer1 = 80, kDepthPlayer2 = 79;
constexpr u16 kQenLook = 0x2000;
constexpr i32 kEnduranceShift = 16;
constexpr u32 kEnduranceText = 208u << 16 | 160, kTwoOnTwoText = 128u << 16 | 160;

bool in_select_screen() { return f_inchoose.get() != 0; }

void no_object() {
  rB0 = kVzLockNoObject;
  report_vzlock();
}

// Writes `text` centred at `at` in the small font.
void show_text(const GameString& text, u32 at) {
  KeepRegs keep{rA1, rA3, rA4, rA6, rA8, rA9};
  lm_setup(tamsy_small_font.addr(), kAlignCentre, kTextId, 0, text.addr(), at);
}

const GameString endurance_text{"endurance_text", "ENDURANCE ROUND"};
const GameString two_on_two_text{"two_on_two_text", "TWO ON TWO ZELKOR"};

// Player `side`'s object: made from his character, numbered, at his depth and start x, showing
// his first frame (in the select screen his stance's, as his own bank is not loaded there);
// player 2's faces left.
void make_side_obj(u32 side) {
  const Player& pl = player(side);
  const i16 ch = (side ? p2_char : p1_char).get();
  rA0 = static_cast<u32>(static_cast<u16>(ch));
  call(a_make_player_obj);
  pl.obj.set(rA8);
  DispObj& o = obj(rA8);
  o.oid = static_cast<i16>(side + 1);
  o.ozval = side ? kDepthPlayer2 : (ch == kLowBoss ? kDepthPlayer2 : kDepthPlayer1);
  const i32 offset = o.ochar == kBigBoss ? kBossStartOffset : kStartOffset;
  const i32 left = worldtlx.get() >> 16;
  set_obj_x(o, side ? left + kViewSpan - offset : left + offset);
  if (f_inchoose.get()) {
    rA9 = static_cast<u32>(static_cast<u16>(ch));
    call(a_a9_ochar_frame_1);
    do_next_a9_frame();
  } else {
    rA9 = 0;
    do_first_a9_frame();
  }
  if (side) flip_single();
}

// Player `side`'s control process and palette.
void setup_side(u32 side) {
  const Player& pl = player(side);
  call(side ? a_make_player_2_obj : a_make_player_1_obj);
  const u32 o = rA8;
  rA1 = side + 1;
  rA7 = pl.state.get() == 1 ? a_joy_begin : a_drone_begin;
  rA9 = rA10 = rA11 = 0;
  getprc();
  if (!rA0) {
    rB0 = kVzLockNoProcess;
    report_vzlock();
  }
  const u32 p = rA0;
  pl.proc.set(p);
  clear_p_ram();
  FighterData& f = pdata<FighterData>(p);
  f.pflags = 0;
  f.pground = static_cast<i16>(obj_y(obj(o)));
  f.pswitch = side ? switch2.addr() : switch_word.addr();
  f.pswitch2 = f.pswitch;
  // Player 2 wears the alternate palette against his own double, except in the select screen.
  u32 table = character_palettes_1.addr();
  if (side && gstate.get() != 4) {
    call(a_q_nice_pal);
    if (!rC) {
      obj(o).oflags2 |= kPal2;
      table = character_palettes_2.addr();
    }
  }
  rA8 = o;
  get_player_palette(table);
  insobja8();
}

// A waiting partner on player `side`'s side: stands at his place and, outside the select screen,
// leaves after a while; in it he gets a control process of his own.
void make_partner(u32 side, i16 ch) {
  make_ochar_obj(static_cast<u32>(side ? kPartner2X : kPartner1X), static_cast<u32>(static_cast<u16>(ch)));
  const u32 o = rA8;
  obj(o).oid = static_cast<i16>(side + 1);
  if (side) flip_single();
  (side ? p4_obj : p3_obj).set(o);
  rA9 = rA10 = rA11 = 0;
  if (in_select_screen()) {
    rA1 = side ? kPartner2ControlId : kPartner1ControlId;
    rA7 = a_joy_begin;
  } else {
    rA1 = side ? kWings2Id : kWings1Id;
    rA7 = side ? a_wings2 : a_wings1;
  }
  getprc();
  if (!rA0) {
    rB0 = kVzLockNoProcess;
    report_vzlock();
  }
  if (in_select_screen()) {
    (side ? p4_proc : p3_proc).set(rA0);
    pdata<GameProcData>(rA0).endurance = 0;
  }
  rA8 = o;
}

}  // namespace

VZ_ROUTINE(make_player_obj) {
  VZ_BEGIN(make_player_obj);
  {
    const u32 s0 = rA0, s1 = rA1, s7 = rA7;
    rA9 = rA0;
    call(a_a9_ochar_frame_1);
    get_multi_obj(rd32(rA9), 0);
    if (!rA8) no_object();
    obj(rA8).ochar = static_cast<i16>(s0);
    if (f_qenmode.get() == 1) obj(rA8).oflags2 |= kQenLook;
    call(a_ochar_bank_bit);
    call(a_ground_ochar);
    // The palette is the set-up's to choose; the caller's process is no fighter's, so its data
    // is left alone.
    rA0 = s0, rA1 = s1, rA7 = s7;
  }
  VZ_END;
}

VZ_ROUTINE(make_player_1_obj) {
  VZ_BEGIN(make_player_1_obj);
  make_side_obj(0);
  VZ_END;
}

VZ_ROUTINE(make_player_2_obj) {
  VZ_BEGIN(make_player_2_obj);
  make_side_obj(1);
  VZ_END;
}

VZ_ROUTINE(setup_player_1) {
  VZ_BEGIN(setup_player_1);
  setup_side(0);
  VZ_END;
}

VZ_ROUTINE(setup_player_2) {
  VZ_BEGIN(setup_player_2);
  setup_side(1);
  VZ_END;
}

// rA9 character, rA1 x from the world's left edge -> rA8 his object, grounded and listed.
VZ_ROUTINE(make_ochar_obj) {
  VZ_BEGIN(make_ochar_obj);
  {
    const u32 ch = rA9;
    call(a_a9_ochar_frame_1);
    gmo_proc();
    if (!rA8) no_object();
    DispObj& o = obj(rA8);
    o.ochar = static_cast<i16>(ch);
    call(a_ground_ochar);
    set_obj_x(obj(rA8), (worldtlx.get() >> 16) + static_cast<i32>(rA1));
    // The palette by the pair's rules: normal, or the alternate one against his double. (Chosen
    // here: the caller's process, whose flags the fighters' palette routine keeps, is no
    // fighter's.)
    call(a_q_nice_pal);
    if (rC)
      obj(rA8).oflags2 &= ~kPal2;
    else
      obj(rA8).oflags2 |= kPal2;
    {
      KeepRegs keep{rA0};
      get_player_palette(rC ? character_palettes_1.addr() : character_palettes_2.addr());
    }
    insobja8();
    obj(rA8).oflags2 |= kQenLook;
  }
  VZ_END;
}

namespace {

// The modes of play: 0 one on one (an endurance partner for a lone human), 1 two on two, 2 none.
VZ_ROUTINE(setup_mode_0) {
  VZ_BEGIN(setup_mode_0);
  if (in_select_screen()) VZ_END;
  count_active_players();
  if (rA0 != 1) VZ_END;
  {
    const u32 human = p1_state.get() == 1 ? 0 : 1;
    {
      KeepRegs keep{rA11};
      is_endurance_possible(human);
    }
    if (!rC) VZ_END;
    const u32 entry = rA0 & ~0x80u;
    if (entry >= endurance_tables.count() || !endurance_tables.get(entry)) VZ_END;
    const u32 group = endurance_tables.get(entry);
    const i16 n = pdata<GameProcData>(rA13).endurance;
    const i16 partner = static_cast<i16>(rd16(group + 2 * static_cast<u32>(n + 1)));
    // A group that has no one after the current member has no partner to show.
    if (n < 0 || partner < 0) VZ_END;
    show_text(endurance_text, kEnduranceText);
    // The partner waits on the computer's side, which steps aside for him.
    const u32 side = human ^ 1;
    const u32 fighter_obj = player(side).obj.get();
    set_obj_x(obj(fighter_obj),
              obj_x(obj(fighter_obj)) + (side ? -kEnduranceShift : kEnduranceShift));
    make_partner(side, partner);
  }
  VZ_END;
}

VZ_ROUTINE(setup_mode_1) {
  VZ_BEGIN(setup_mode_1);
  if (!in_select_screen()) show_text(two_on_two_text, kTwoOnTwoText);
  make_partner(0, p3_char.get());
  make_partner(1, p4_char.get());
  VZ_END;
}

VZ_ROUTINE(setup_mode_2) {
  VZ_BEGIN(setup_mode_2);
  VZ_END;
}

const GameArray<u32, 3> setup_modes{"setup_modes", [](u32 a) {
                                      wr32(a, a_setup_mode_0.address());
                                      wr32(a + 4, a_setup_mode_1.address());
                                      wr32(a + 8, a_setup_mode_2.address());
                                    }};

}  // namespace

VZ_ROUTINE(setup_players) {
  VZ_BEGIN(setup_players);
  {
    const u32 caller = rA13;
    stuff_shad_adj(static_cast<u32>(p1_char.get()), p1_shadadj.addr());
    stuff_shad_adj(static_cast<u32>(p2_char.get()), p2_shadadj.addr());
    // The random state decides which process runs first.
    const bool one_first = static_cast<i32>(rand_state.get(0)) < 0;
    call(one_first ? a_setup_player_1 : a_setup_player_2);
    rA13 = caller;
    call(one_first ? a_setup_player_2 : a_setup_player_1);
    rA13 = caller;
    for (u32 s = 0; s < 2; ++s) {
      FighterData& f = pdata<FighterData>(player(s).proc.get());
      f.popp_obj = player(s ^ 1).obj.get();
      f.popp_proc = player(s ^ 1).proc.get();
    }
    // Modes above 2 play as 0. (A plain call: the set-up's caller carries on after it.)
    const u32 mode = static_cast<u16>(mode_of_play.get());
    call(setup_modes.get(mode > 2 ? 0 : mode));
    rA13 = caller;
  }
  VZ_END;
}

}  // namespace vz
