// The victory poses: one row routine per kind of pose, chosen by fighter id through
// ochar_victory_calls; the colour process of the colour-changing winner and the lightning of
// fighters 28 and 35. A row plays the fighter's victory animation part by part (in the select
// screen the screen's own victory script) and parks for good.
#include "content/roster.h"
#include "game/data/vars.h"
#include "game/fighters/characters.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/round_end.h"
#include "game/kernel/anim.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "host/machine/regs.h"

namespace vz {

namespace {
FighterData& me() { return fighter(rA13); }

// rA9 := the fighter's victory script: the select screen's own there, else animation 13.
void victory_script() {
  if (f_inchoose.get()) {
    rA9 = victory_table.get(static_cast<u16>(obj(rA8).ochar) % kCharacters);
    return;
  }
  get_char_ani(kAniVictory);
}

constexpr i32 kHoverUp = -0x4000, kHoverStep = 0x2000;  // gravity, 16.16 a tick a tick
constexpr u32 kHoverRise = 12, kHoverTurn = 13;
constexpr u32 kFlashes = 6;
constexpr i32 kBoltZ = 0x55;
}  // namespace

VZ_DECLARE(victory_whole_4);
VZ_DECLARE(victory_pause_12);
VZ_DECLARE(victory_three_parts);
VZ_DECLARE(victory_sound_frame);
VZ_DECLARE(victory_repeats);
VZ_DECLARE(victory_hover);
VZ_DECLARE(victory_lightning_pose);
VZ_DECLARE(victory_two_parts);
VZ_DECLARE(victory_whole_5);

const GameArray<u32, kCharacters> ochar_victory_calls{"ochar_victory_calls", [](u32 a) {
                                                        for (u32 ch = 0; ch < kCharacters; ++ch) {
                                                          u32 to = a_victory_whole_5;
                                                          switch (ch) {
                                                            case 0: to = a_victory_whole_4; break;
                                                            case 1: to = a_victory_pause_12; break;
                                                            case 2:
                                                              to = a_victory_three_parts;
                                                              break;
                                                            case 3:
                                                              to = a_victory_sound_frame;
                                                              break;
                                                            case 5: to = a_victory_repeats; break;
                                                            case 6: to = a_victory_hover; break;
                                                            case 28:
                                                            case 35:
                                                              to = a_victory_lightning_pose;
                                                              break;
                                                            case 29:
                                                              to = a_victory_two_parts;
                                                              break;
                                                            default: break;
                                                          }
                                                          wr32(a + 4 * ch, to);
                                                        }
                                                      }};

namespace {
// The fighter's row; an id outside 0..36 stops naming the table.
Flow victory_row() {
  const i16 ch = obj(rA8).ochar;
  if (ch < 0 || ch >= static_cast<i16>(kCharacters))
    return Flow::to(0, "ochar_victory_calls: no such fighter");
  return Flow::to(ochar_victory_calls.get(static_cast<u32>(ch)), "ochar_victory_calls");
}
}  // namespace

VZ_ROUTINE(victory_animation) {
  VZ_BEGIN(victory_animation);
  clear_inviso();
  set_shadow_bit();
  call(a_init_special);
  return victory_row();
}

// On the select screen: no special-move start; fighter 6 only shows his pose's second part.
VZ_ROUTINE(psel_victory_animation) {
  VZ_BEGIN(psel_victory_animation);
  me().pflags = static_cast<i16>(me().pflags & ~kFlagPalSwapped);
  // A pick in the tick a box shows its fighter overtakes choose_restart before it stands him on
  // his ground: he would pose on the ground of the fighter shown before him.
  call(a_ground_ochar);
  me().pground = static_cast<i16>(obj_y(obj(rA8)));
  if (obj(rA8).ochar != roster::vaelis) return victory_row();
  victory_script();
  find_part2();
  VZ_ANIMATE(4);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(victory_whole_4) {
  VZ_BEGIN(victory_whole_4);
  victory_script();
  VZ_ANIMATE(4);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(victory_pause_12) {
  VZ_BEGIN(victory_pause_12);
  victory_script();
  VZ_ANIMATE(5);
  VZ_SLEEP(12);
  VZ_ANIMATE(4);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(victory_three_parts) {
  VZ_BEGIN(victory_three_parts);
  victory_script();
  VZ_ANIMATE(6);
  VZ_JSRP(a_mframew);
  VZ_SLEEP(12);
  VZ_ANIMATE(6);
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(victory_sound_frame) {
  VZ_BEGIN(victory_sound_frame);
  victory_script();
  VZ_ANIMATE(5);
  VZ_SLEEP(8);
  ochar_sound(2);
  do_next_a9_frame();
  VZ_SLEEP(9);
  VZ_ANIMATE(6);
  VZ_JUMP(a_wait_forever);
}

// The pose's second part three times over (rA10 its start, rA11 the count), then his slave goes.
VZ_ROUTINE(victory_repeats) {
  VZ_BEGIN(victory_repeats);
  victory_script();
  VZ_ANIMATE(6);
  rA10 = rA9;
  for (rA11 = 3; rA11; --rA11) {
    VZ_SLEEP(6);
    rA9 = rA10;
    VZ_ANIMATE(2);
  }
  delete_slave();
  VZ_ANIMATE(6);
  VZ_JUMP(a_wait_forever);
}

// Free of the ground, he rises, then bobs up and down for ever.
VZ_ROUTINE(victory_hover) {
  VZ_BEGIN(victory_hover);
  set_ignore_y();
  victory_script();
  VZ_ANIMATE(4);
  obj(rA8).ograv = kHoverUp;
  VZ_SLEEP(kHoverRise);
  for (;;) {
    obj(rA8).ograv = kHoverStep;
    while (obj(rA8).oyvel <= 0) {
      VZ_SLEEP(1);
    }
    VZ_SLEEP(kHoverTurn);
    obj(rA8).ograv = -kHoverStep;
    while (obj(rA8).oyvel >= 0) {
      VZ_SLEEP(1);
    }
    VZ_SLEEP(kHoverTurn);
  }
}

// The pose's first part; outside the select screen the lightning and six flashes of his frozen palette (rA11).
VZ_ROUTINE(victory_lightning_pose) {
  VZ_BEGIN(victory_lightning_pose);
  victory_script();
  VZ_ANIMATE(6);
  if (f_inchoose.get()) VZ_JUMP(a_wait_forever);
  new_process(kLightningProcId, a_victory_lighting);
  if (rA0) {
    LightningData& d = pdata<LightningData>(rA0);
    d.popp_obj = d.popp_proc = d.pslave = d.pbolt1 = d.pbolt2 = 0;
  }
  VZ_SLEEP(2);
  ochar_sound(0);
  for (rA11 = kFlashes; rA11; --rA11) {
    call(a_player_froze_pal);
    VZ_SLEEP(4);
    call(a_player_normpal);
    VZ_SLEEP(4);
  }
  VZ_JUMP(a_wait_forever);
}

VZ_ROUTINE(victory_two_parts) {
  VZ_BEGIN(victory_two_parts);
  victory_script();
  VZ_ANIMATE(6);
  VZ_JSRP(a_mframew);
  VZ_JUMP(a_wait_forever);
}

// The colour-changing winner starts his colour process (one at a time) before his pose.
VZ_ROUTINE(victory_whole_5) {
  VZ_BEGIN(victory_whole_5);
  if (me().pflags & kFlagRarazerad) {
    kill_processes(kColourProcId);
    new_process(kColourProcId, a_rarazerad_colours);
    if (rA0) {
      ColourData& c = pdata<ColourData>(rA0);
      c.pflags = 0;
      c.pchanges = 0;
    }
  }
  victory_script();
  VZ_ANIMATE(5);
  VZ_JUMP(a_wait_forever);
}

// rA8 the winner's object: every 2 ticks another ninja's id and that ninja's palette.
VZ_ROUTINE(rarazerad_colours) {
  VZ_BEGIN(rarazerad_colours);
  for (;;) {
    call(a_get_rarazerad_id);
    obj(rA8).ochar = static_cast<i16>(rA0);
    call(a_player_froze_pal);
    call(a_player_normpal);
    pdata<ColourData>(rA13).pchanges = static_cast<u16>(pdata<ColourData>(rA13).pchanges + 1);
    VZ_SLEEP(2);
  }
}

// rA8 the fighter's object: two bolts from his second table's lightning, the second mirrored
// beside the first, played together once.
VZ_ROUTINE(victory_lighting) {
  VZ_BEGIN(victory_lighting);
  {
    LightningData& d = pdata<LightningData>(rA13);
    const u32 fighter_obj = rA8;
    const i16 ch = obj(fighter_obj).ochar;
    get_char_ani2(kAni2Lightning);
    const u32 script = rA9;
    for (u32 i = 0; i < 2; ++i) {
      get_multi_obj(rd32(script), 1);
      obj_required();
      obj(rA8).oid = obj(fighter_obj).oid;
      // In his colours, as his other pictures: its frame carries no palette of its own.
      obj(rA8).opal = obj(fighter_obj).opal;
      obj(rA8).ozval = kBoltZ;
      const u32 bolt = rA8;
      rA8 = fighter_obj;
      match_ani_points(bolt);
      rA8 = bolt;
      insobja8();
      (i ? d.pbolt2 : d.pbolt1) = bolt;
    }
    rA8 = d.pbolt2;
    flip_multi();
    multi_move(static_cast<u32>(ch == roster::zorrin ? -8 : -13), 0);
    rA8 = d.pbolt1;
    rA10 = d.pbolt2;
    rA9 = rA11 = script;
  }
  VZ_DOUBLE_MFRAMEW(4);
  delobj(pdata<LightningData>(rA13).pbolt1);
  delobj(pdata<LightningData>(rA13).pbolt2);
  VZ_SUCIDE;
}

}  // namespace vz
