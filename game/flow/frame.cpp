/*
 * Runs the whole game from one blocking call. `warmset` sets the defaults, then alternates
 * `restart_point` and `mainlp` for as long as the loop answers Restart. `restart_point` clears the
 * flow flags, has `main_init` empty the pools, and only then makes the attract process, from which
 * the rest of the game grows. Each pass of `mainlp` runs the processes first, then the meters,
 * input and pause check, and draws last, so the picture shows what the processes did in that same
 * frame.
 */
#include "game/flow/frame.h"

#include "game/arena/arena_change.h"
#include "game/arena/arenas.h"
#include "game/arena/scenery.h"
#include "game/data/vars.h"
#include "game/effects/explode.h"
#include "game/flow/game_flow.h"
#include "game/flow/pause.h"
#include "game/kernel/effect_services.h"
#include "game/kernel/fades.h"
#include "game/kernel/frontend_services.h"
#include "game/kernel/game_state.h"
#include "game/kernel/lockup.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/palcycle.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/random.h"
#include "game/kernel/round_services.h"
#include "game/kernel/switches.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

const GameVar<i16> p1_bar_view{"p1_bar_view"}, p1_turbo_view{"p1_turbo_view"};
const GameVar<i16> p2_bar_view{"p2_bar_view"}, p2_turbo_view{"p2_turbo_view"};
const GameArray<i16, 2> reset_time_p1{"reset_time_p1"}, reset_time_p2{"reset_time_p2"};

namespace {

constexpr u32 kDefaultVolume = 27;
constexpr u8 kFullBrightness = 0x80;
constexpr i16 kTurboFull = 48;
constexpr i16 kMeterFloor = 3;

// The displayed value one frame closer to `value`: an empty meter drains to 0, a meter with
// anything in it moves one step towards its value and never shows less than 3.
i16 follow(i16 value, i16 shown) {
  // A negative value leaves the display where it is.
  if (value < 0) return shown;
  if (value == 0) {
    // Draining skips the range below the floor: shown 4 goes to 3, and the next frame 2 becomes 0.
    // At 0 it stays 0.
    i16 v = static_cast<i16>(shown - 1);
    return v < kMeterFloor ? 0 : v;
  }
  // The two comparisons add up to +1, 0 or -1. With value 10 and shown 0 the first step gives 1,
  // which is lifted to 3, and the next gives 4.
  i16 v = static_cast<i16>(shown + (value > shown) - (value < shown));
  return v < kMeterFloor ? kMeterFloor : v;
}

void step(FrameStep s) {
  if (frame_step_hook) frame_step_hook(s);
}

enum class LoopEnd { Quit, Restart };

LoopEnd mainlp() {
  for (;;) {
    // Tested at the top of the pass, so a flag raised by a process still lets that frame run
    // through to its display, unless the pause check restarts the game first.
    if (exit_to_dos.get() || bStartNetGame.get()) return LoopEnd::Quit;
    step(FrameStep::Dispatch);
    dispatch_checked();
    step(FrameStep::Meters);
    update_meters();
    step(FrameStep::UnstackSwitches);
    unstack_switches();
    step(FrameStep::Random);
    random();
    host().SpriteDriver();
    step(FrameStep::ButtonTranslator);
    button_translator();
    i16 state = gstate.get();
    if (state == kStateModeSelect || state == kStateAttract || state == kStateFighting) {
      step(FrameStep::StartButtons);
      rA13 = active.addr();
      call(a_check_start_buttons);
    }
    step(FrameStep::PauseCheck);
    // A restart leaves before the switch scan and the display, so the abandoned frame is not
    // drawn.
    if (pause_check() == PauseResult::Restart) return LoopEnd::Restart;
    step(FrameStep::Swscan);
    swscan();
    if (DoMATMessage.get()) {
      step(FrameStep::Message);
      // Cleared before the process is made, so one request makes one message box.
      DoMATMessage.set(0);
      rA13 = active.addr();
      new_process(kMessageProcId, a_show_MAT_msg);
    }
    step(FrameStep::Display);
    display();
  }
}

// Where the game starts and every restart lands: the options are kept, everything that ran
// inside the frame loop is gone.
void restart_point() {
  gstate.set(kStateWarmRestart);
  map_start.set(0);
  map_position.set(0);
  for (u32 i = 0; i < 2; ++i) {
    reset_time_p1.set(i, 0);
    reset_time_p2.set(i, 0);
  }
  p1_state.set(kPlayerOut);
  p2_state.set(kPlayerOut);
  f_game_paused.set(0);
  f_inchoose.set(0);
  f_inversus.set(0);
  f_qenmode.set(0);
  mode_of_play.set(0);
  call_every_tick.set(0);
  cSysRed.set(kFullBrightness);
  cSysGreen.set(kFullBrightness);
  cSysBlue.set(kFullBrightness);
  host().LoadFluffCode();
  // Must come before `new_process`: it empties the process pool, and an attract process made
  // earlier would be lost.
  main_init();
  rA13 = active.addr();
  rA8 = rA9 = rA10 = rA11 = 0;
  new_process(kAttractProcId, a_amode);
}

}  // namespace

void update_meters() {
  // Indexed by player, then 0 for the power bar and 1 for the run meter.
  const GameVar<i16>* views[2][2] = {{&p1_bar_view, &p1_turbo_view},
                                     {&p2_bar_view, &p2_turbo_view}};
  for (u32 p = 0; p < 2; ++p) {
    const Player& pl = player(p);
    views[p][0]->set(follow(pl.bar.get(), views[p][0]->get()));
    // While the delay is running, the run meter does not refill. A delay of 2 costs two frames,
    // and the third adds the first point; from empty, 48 further frames fill it.
    if (i16 delay = pl.dont_raise.get())
      pl.dont_raise.set(static_cast<i16>(delay - 1));
    else if (pl.turbo.get() < kTurboFull)
      pl.turbo.set(static_cast<i16>(pl.turbo.get() + 1));
    // Follows after the refill, so the display chases this frame's value.
    views[p][1]->set(follow(pl.turbo.get(), views[p][1]->get()));
  }
}

void main_init() {
  rand_seed();
  clear_switch_stack();
  pinit();
  // Each process id is tied here to the data struct its processes carry, before any process is
  // made. A new kind of process with its own data needs an entry in this list or in one of the
  // calls below.
  declare_kind<SwitchData>(kSwitchProcP1);
  declare_kind<SwitchData>(kSwitchProcP2);
  declare_kind<FighterData>(1);
  declare_kind<FighterData>(2);
  declare_kind<PalCycleData>(kPalCycleProcId);
  declare_kind<GameProcData>(kGameProcId);
  declare_kind<FadeData>(kFadeId);
  projectile_kinds();
  declare_effect_kinds();
  scenery_kinds();
  arena_change_kinds();
  frontend_kinds();
  check_arenas();
  check_hstd_cmos();
  oinit();
}

void warmset() {
  store_option_defaults();
  nFXVolume.set(kDefaultVolume);
  nMusicVolume.set(kDefaultVolume);
  host().AdjustSPUVolume();
  coll_boxes_on.set(0);
  if (b1Butt.get()) f_1buttfat.set(1);
  // The first start and each restart take the same path. The defaults above stay outside the loop,
  // which is why a restart keeps the options.
  do {
    restart_point();
  } while (mainlp() == LoopEnd::Restart);
}

VZ_ROUTINE(show_MAT_msg) {
  VZ_BEGIN(show_MAT_msg);
  // The packed word holds height 64 over width 288. Placed at x 16, the box spans 16 to 304, so
  // its middle is x 160, where the text is centred.
  make_solid_object(0x18, 64u << 16 | 288u);
  if (rA8) {
    DispObj& box = obj(rA8);
    set_obj_x(box, 16);
    set_obj_y(box, 80);
    box.oid = kMessageObjId;
    obj_insert(objlst2.addr(), rA8);
  }
  VZ_SLEEP(1);
  rA8 = MATMessage.get();
  if (rA8) {
    rA9 = 96u << 16 | 160u;
    rA4 = kMessageObjId;
    VZ_JSRP(a_p15_centered_oid);
  }
  VZ_SLEEP(180);
  // The box and the text carry the same object id, so this one call removes both.
  remove_objects(kMessageObjId);
  VZ_SUCIDE;
  VZ_END;
}

const char* frame_step_name(FrameStep s) {
  switch (s) {
    case FrameStep::Dispatch: return "prcdsp";
    case FrameStep::Meters: return "meters";
    case FrameStep::UnstackSwitches: return "unstack_switches";
    case FrameStep::Random: return "random";
    case FrameStep::ButtonTranslator: return "button_translator";
    case FrameStep::StartButtons: return "check_start_buttons";
    case FrameStep::PauseCheck: return "pause_check";
    case FrameStep::Swscan: return "swscan";
    case FrameStep::Message: return "show_MAT_msg";
    case FrameStep::Display: return "display";
  }
  return "?";
}

}  // namespace vz
