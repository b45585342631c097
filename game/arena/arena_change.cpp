// The arena change and the pit cameras.
#include "game/arena/arena_change.h"

#include <cstdlib>

#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/arena/scenery.h"
#include "game/arena/scroll.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace sc = content::scenery;

// Saved copies of the live object lists and their horizontal cameras. swap_worlds moves the old
// world into them, so it can still be drawn while the new one is built in the live cells. The
// lists are emptied at the end of background_blast.
const GameVar<u32> baklst1_t{"baklst1_t"}, baklst2_t{"baklst2_t"}, baklst3_t{"baklst3_t"},
    baklst4_t{"baklst4_t"}, baklst5_t{"baklst5_t"}, baklst6_t{"baklst6_t"}, baklst7_t{"baklst7_t"},
    baklst8_t{"baklst8_t"}, objlst_t{"objlst_t"};
const GameVar<i32> worldtlx_t{"worldtlx_t"}, worldtlx1_t{"worldtlx1_t"}, worldtlx2_t{"worldtlx2_t"},
    worldtlx3_t{"worldtlx3_t"}, worldtlx4_t{"worldtlx4_t"}, worldtlx5_t{"worldtlx5_t"},
    worldtlx6_t{"worldtlx6_t"}, worldtlx7_t{"worldtlx7_t"}, worldtlx8_t{"worldtlx8_t"};

namespace {
// Runs from plane 8 down to plane 1 with objlst last, the same order as live_list and live_cam.
// The save table pairs them by index, so a change of order here must be made in all four.
const GameVar<u32>* const kSavedLists[9] = {&baklst8_t, &baklst7_t, &baklst6_t,
                                            &baklst5_t, &baklst4_t, &baklst3_t,
                                            &baklst2_t, &baklst1_t, &objlst_t};
const GameVar<i32>* const kSavedCams[9] = {&worldtlx8_t, &worldtlx7_t, &worldtlx6_t,
                                           &worldtlx5_t, &worldtlx4_t, &worldtlx3_t,
                                           &worldtlx2_t, &worldtlx1_t, &worldtlx_t};
u32 live_list(u32 i) { return i < 8 ? baklst_addr(8 - i) : objlst.addr(); }
u32 live_cam(u32 i) { return i < 8 ? worldtlx_addr(8 - i) : worldtlx.addr(); }

// The saved cell of a live list or camera cell, 0 when it has none.
u32 saved_of(u32 live) {
  // The table ends at a zero live cell, so a cell without a saved partner falls through to 0.
  for (u32 a = world_save_table.addr(); rd32(a); a += 8)
    if (rd32(a) == live) return rd32(a + 4);
  return 0;
}
}  // namespace

// 18 pairs of (live cell, saved cell), nine lists and then nine cameras, closed by one zero word:
// 2 * 18 + 1 = 37 words. The vertical camera is not in it; swap_worlds saves that by itself.
const GameArray<u32, 2 * 18 + 1> world_save_table{"world_save_table", [](u32 a) {
                                                    for (u32 i = 0; i < 9; ++i, a += 8) {
                                                      wr32(a, live_list(i));
                                                      wr32(a + 4, kSavedLists[i]->addr());
                                                    }
                                                    for (u32 i = 0; i < 9; ++i, a += 8) {
                                                      wr32(a, live_cam(i));
                                                      wr32(a + 4, kSavedCams[i]->addr());
                                                    }
                                                    wr32(a, 0);
                                                  }};

const GameArray<u32, kTransitionWords> dlists_subway_to_street{"dlists_subway_to_street"},
    dlists_hell_to_cave{"dlists_hell_to_cave"}, dlists_soul_to_tower{"dlists_soul_to_tower"},
    dlists_bank_to_roof{"dlists_bank_to_roof"};

namespace {

// Display-list marker kinds this code writes (0 and 1 are the floor and the shadows).
constexpr u32 kMarkerLive = 2, kMarkerSaved = 3, kMarkerOnlySaved = 4;
// Fields of an arena module record.
constexpr u32 kRecLeftEdge = 8, kRecRightEdge = 10, kRecDlists = 20;

i32 top() { return whole(worldtly.get()); }
void set_top(i32 t) { worldtly.set(with_whole(worldtly.get(), t)); }

// Writes the transition set at `set`: the set on screen now with every list and camera that has
// a saved copy swapped for it, between markers 3 and 4; marker 2; then `live` as it is.
void fill_transition(u32 set, u32 old, u32 live) {
  // The last word is set aside for the closing zero, so a pair is written only if it ends at or
  // before this address. A set that is cut short is therefore still terminated.
  const u32 end = set + 4 * (kTransitionWords - 1);
  auto put = [&](u32 first, u32 second) {
    if (set + 8 > end) return;  // a set longer than the room left is cut short
    wr32(set, first);
    wr32(set + 4, second);
    set += 8;
  };
  put(kDlistMarker, kMarkerSaved);
  for (u32 p = old; p && rd32(p); p += 8) {
    if (rd32(p) == kDlistMarker) continue;  // the floor and the shadows belong to the live world
    // Both the list and its camera need a saved cell; a pair lacking either is dropped from the
    // old world's part.
    const u32 list = saved_of(rd32(p)), cam = saved_of(rd32(p + 4));
    if (list && cam) put(list, cam);
  }
  put(kDlistMarker, kMarkerOnlySaved);
  put(kDlistMarker, kMarkerLive);
  for (u32 p = live; p && rd32(p); p += 8) put(rd32(p), rd32(p + 4));
  wr32(set, 0);
}

u32 make_piece(u32 ref, i32 x, i32 y, i32 depth) {
  const u32 o = new_frame_object(ref);
  if (!o) return 0;
  set_obj_x(obj(o), x);
  set_obj_y(obj(o), y);
  obj(o).ozval = with_whole(0, depth);
  return o;
}

// The row of ceiling pieces over the victim `v`, and its two hole edges kept in the cells.
void lay_ceiling(u32 v, BlastData& d) {
  // Nothing more is laid when the first piece cannot be made; the hole edges then keep the 0 that
  // blast_init gave them, and background_blast skips them.
  const CeilingPieces c = ceiling_pieces(curback.get());
  const i32 vx = picture_x(obj_x(obj(v))), cam = picture_x(whole(worldtlx.get()));
  const i32 y = ceiling_y.get() - 80;
  u32 first = make_piece(c.row, vx, y, 0);
  if (!first) return;
  const i32 w = obj(first).osizex;
  set_obj_x(obj(first), vx - w / 2);
  obj_insert(objlst.addr(), first);
  // Pieces are added to the left until one starts 16 or more pixels left of the screen, then to
  // the right until one starts at 399 or beyond. With pieces 64 wide, the camera at 0 and the
  // first at 168, the row goes 104, 40, -24 and then 232, 296, 360, 424.
  for (u32 prev = first; obj_x(obj(prev)) - cam > -16;) {
    const u32 o = make_piece(c.row, 0, y, 0);
    // A failed allocation ends this side of the row early; the pieces already inserted stay.
    if (!o) break;
    set_obj_x(obj(o), obj_x(obj(prev)) - obj(o).osizex);
    obj_insert(objlst.addr(), o);
    prev = o;
  }
  for (u32 prev = first; obj_x(obj(prev)) - cam < 399;) {
    const u32 o = make_piece(c.row, obj_x(obj(prev)) + w, y, 0);
    if (!o) break;
    obj_insert(objlst.addr(), o);
    prev = o;
  }
  // The hole edges are made here but not put in any list, so they stay undrawn until
  // background_blast inserts them when the victim gets there.
  d.hole_left = make_piece(c.left, 0, y, 1);
  if (d.hole_left) set_obj_x(obj(d.hole_left), vx - obj(d.hole_left).osizex);
  d.hole_right = make_piece(c.right, vx, y, 1);
}

// The operations take their fighter in rA5, so the caller's rA5 is put back afterwards. An absent
// fighter is skipped.
void both_fighters(void (*op)()) {
  const u32 s5 = rA5;
  for (u32 o : {p1_obj.get(), p2_obj.get()}) {
    if (!o) continue;
    rA5 = o;
    op();
  }
  rA5 = s5;
}

// The old world into the saved cells, the fighters alone in objlst, the new arena built.
void swap_worlds(const BlastData& d) {
  const u32 f1 = p1_obj.get(), f2 = p2_obj.get();
  // The fighters must leave objlst before its head is copied, or they would go into the saved
  // world with the rest. screen_a5 also has to run before the loop below zeroes the cameras; its
  // partner world_a5 runs once the new top is set.
  if (f1) obj_unlink(objlst.addr(), f1);
  if (f2) obj_unlink(objlst.addr(), f2);
  both_fighters(screen_a5);
  free_loose_scenery();
  // Taken before init_bakmods, since the set on screen now is needed for the old world's half of
  // the transition; dlists is read again below for the new half.
  const u32 old = dlists.get();
  for (u32 a = world_save_table.addr(); rd32(a); a += 8) {
    wr32(rd32(a + 4), rd32(rd32(a)));
    wr32(rd32(a), 0);
  }
  worldtly_t.set(worldtly.get());
  // Rebuilds objlst, emptied by the loop above, as f2, then f1, then 0. With one fighter missing,
  // the other stands alone in the list.
  if (f2) obj(f2).olink = f1;
  if (f1) obj(f1).olink = 0;
  objlst.set(f2 ? f2 : f1);

  {
    KeepRegs keep{rA0};
    init_bakmods(d.module);
  }
  no_edge_limits();
  {
    const RegisterFile saved = regs_save();
    host().DownloadFloor2();
    regs_load(saved);
  }
  f_only_t.set(1);
  fill_transition(d.dlists, old, dlists.get());
  dlists.set(d.dlists);
  multi_plane();
  set_top(top() + d.yoff);
  both_fighters(world_a5);
  f_only_t.set(0);
}

void start_proc_at(u16 id, u32 at) {
  KeepRegs keep{rA0, rA1, rA7};
  new_process(id, at);
}

void ignore_skip_off(u32) { Ignore_skip_cnt.set(0); }

// Keeps the victim `v` in the middle of the screen at 2 pixels a tick within the edges.
void centre_on(u32 v) {
  const i32 cam = whole(worldtlx.get());
  // 199 is the middle of the screen. With the camera at 100, a victim at 304 gives 5 and scrolling
  // stops, while one at 305 gives 6 and starts it. The dead band keeps the 2-pixel steps from
  // swinging back and forth around the middle.
  const i32 d = obj_x(obj(v)) - (cam + 199);
  if (std::abs(d) < 6) {
    stop_scrolling();
  } else if (d > 0) {
    if (cam >= right_edge.get())
      stop_scrolling();
    else
      call(a_ss_20000);
  } else {
    if (cam <= left_edge.get())
      stop_scrolling();
    else
      call(a_ss_20000_neg);
  }
}

void set_list_yvel(u32 head, i32 v) {
  for (u32 o = rd32(head); o; o = obj(o).olink) obj(o).oyvel = v;
}

}  // namespace

CeilingPieces ceiling_pieces(i16 n) {
  // Any arena number other than 12, 6 and 15 gets the subway pieces.
  sc::Set set = sc::Set::subway;
  if (n == 12)
    set = sc::Set::hell;
  else if (n == 6)
    set = sc::Set::soul;
  else if (n == 15)
    set = sc::Set::bank;
  return {scenery_frame(set, sc::Pic::ceiling_row), scenery_frame(set, sc::Pic::ceiling_left),
          scenery_frame(set, sc::Pic::ceiling_right)};
}

void arena_change_kinds() {
  declare_kind<BlastData>(kBlastProcId);
  declare_kind<PitWatch>(static_cast<u16>(kScrollProcId));
  // Killed halfway (a round ending under it), it must not leave the host drawing every frame.
  set_kill_hook(kBlastProcId, ignore_skip_off);
}

namespace {
// What an arena change spares from its mass kill: the opponent's process, the game process, the
// round processes and the multipart keepers; marked immune, or unmarked again.
void spare(u32 opp, u32 game, bool on) {
  for (u32 p : {opp, game}) {
    if (!p) continue;
    rA0 = p;
    on ? immune_a0() : unimmune_a0();
  }
  rA2 = kRoundProcId;
  on ? immune_pid() : unimmune_pid();
  on ? immune_mpp() : unimmune_mpp();
}
}  // namespace

void blast_init() {
  const u32 s2 = rA2;
  const u32 me = current_process();
  const u32 opp = me ? fighter(me).popp_proc : 0;
  rA0 = kGameProcId;
  exprc_er();
  exprc(kGameProcId);
  const u32 game = rA0;
  // The marks must be set before murder and are taken off at the end, so that later kills can
  // reach these processes again.
  spare(opp, game, true);
  murder();
  {
    // rA7 still holds the new arena's number, which is read after the process is made.
    KeepRegs keep{rA1, rA7};
    new_process(kBlastProcId, a_background_blast);
  }
  // new_process leaves the new process in rA0, or 0 on failure. Its record must be filled before
  // the second spare call, which overwrites rA0.
  if (rA0) {
    BlastData& d = pdata<BlastData>(rA0);
    d.yoff = static_cast<i16>(rA4);
    d.module = rA5;
    d.dlists = rA6;
    d.newback = static_cast<i16>(rA7);
    d.hole_left = d.hole_right = 0;
  }
  spare(opp, game, false);
  rA2 = s2;
}

// rA8 the victim; rA11 keeps it.
VZ_ROUTINE(background_blast) {
  VZ_BEGIN(background_blast);
  stop_scrolling();
  // No local variable lives across a sleep in this routine: the victim stays in rA11 and the rest
  // is fetched again from the process record.
  rA11 = rA8;
  lay_ceiling(rA11, pdata<BlastData>(rA13));
  Ignore_skip_cnt.set(1);
  scrolly.set(kBlastFastScroll);
  while (ceiling_y.get() - top() < skew_height.get()) VZ_SLEEP(1);
  kill_processes(0x117);
  dallobj();
  swap_worlds(pdata<BlastData>(rA13));
  kill_processes(kRepellId);
  kill_processes(kScrollProcId);
  while (obj_y(obj(rA11)) > kBlastTopLimit) VZ_SLEEP(1);
  {
    const BlastData& d = pdata<BlastData>(rA13);
    // The old world's objects are in objlst_t by now, so the edges join the ceiling row there
    // rather than in the new arena's objlst.
    if (d.hole_left) obj_insert(objlst_t.addr(), d.hole_left);
    if (d.hole_right) obj_insert(objlst_t.addr(), d.hole_right);
    rA8 = rA11;
    rA9 = rA11;
    create_fx(2);
  }
  while (top() > ceiling_y.get() + 63) VZ_SLEEP(1);
  {
    scrolly.set(0);
    const i32 d = ceiling_y.get() + 63 - top();
    set_top(top() - d);
    worldtly_t.set(with_whole(worldtly_t.get(), whole(worldtly_t.get()) - d));
    scrolly.set(kBlastSlowScroll);
  }
  while (top() > ceiling_y.get()) VZ_SLEEP(1);
  scrolly.set(0);
  Ignore_skip_cnt.set(0);
  // The last scroll step may have carried the top past the ceiling line, so it is set exactly.
  set_top(ceiling_y.get());
  start_proc_at(kRepellId, a_repell);
  start_proc_at(static_cast<u16>(kScrollProcId), a_scroller);
  start_proc_at(static_cast<u16>(kBackgroundProcId), a_vzbackground);
  start_proc_at(kFlashPmsgProcId, a_flash_pmsg);
  {
    // curback must be set first, as get_curback_mod leaves the record of the current arena in rA1.
    curback.set(pdata<BlastData>(rA13).newback);
    get_curback_mod();
    const u32 rec = rA1;
    left_edge.set(static_cast<i16>(rd16(rec + kRecLeftEdge)));
    right_edge.set(static_cast<i16>(rd16(rec + kRecRightEdge)));
    // From here the arena's own set replaces the transition set, which still referred to the saved
    // lists. That is why those lists are deleted after this and not before.
    dlists.set(rd32(rec + kRecDlists));
    KeepRegs keep{rA2};
    for (const GameVar<u32>* l : kSavedLists) {
      delete_list(l->addr());
    }
  }
  VZ_SLEEP(64);
  play_background_tune();
  VZ_SUCIDE;
}

VZ_DEFINE_WAKE(a_pit_scroll_stopped);

// rA11 the victim's object.
VZ_ROUTINE(pit_scroll_proc) {
  VZ_BEGIN(pit_scroll_proc);
  VZ_SLEEP(1);
  stop_scrolling();
  scrolly.set(0);
  VZ_JSRP(a_white_flash);
  {
    const u32 ref = scenery_frame(sc::Set::pit, sc::Pic::spikes);
    const u32 a = make_piece(ref, -18, 246, 0);
    if (a) {
      obj(a).oflags2 |= kNoScroll;
      obj_insert(baklst4.addr(), a);
      const u32 b = make_piece(ref, -18 + obj(a).osizex, 246, 0);
      if (b) {
        obj(b).oflags2 |= kNoScroll;
        obj(b).oflags = static_cast<i16>(obj(b).oflags ^ kFlipX);
        obj_insert(baklst4.addr(), b);
      }
    }
    // Planes 3 and 4 become pictures fixed to the screen, no longer rebuilt.
    const i32 ty = picture_y(top());
    for (u32 n : {3u, 4u}) {
      const i32 px = picture_x(whole(static_cast<i32>(rd32(worldtlx_addr(n)))));
      for (u32 o = rd32(baklst_addr(n)); o; o = obj(o).olink) {
        DispObj& d = obj(o);
        // This also passes over the spikes just inserted in plane 4, whose positions are already
        // screen positions and must not be shifted.
        if (d.oflags2 & kNoScroll) continue;
        // Each plane subtracts its own horizontal camera but the shared top: with the plane's
        // camera at 100, an object at 130 lands at 30.
        set_obj_x(d, obj_x(d) - px);
        set_obj_y(d, obj_y(d) - ty);
        d.oflags2 |= kNoScroll;
      }
    }
    bak3mods.set(1);
    bak4mods.set(1);
    exprc(static_cast<u32>(kBackgroundProcId));
    if (rA0) proc(rA0).pa10 = 1;
    PitWatch& w = pdata<PitWatch>(rA13);
    // Cleared after the flash, so a watched object must be set later than this. While it is 0 the
    // loop below has no end.
    w.watched = 0;
    w.countdown = 54;
  }
  for (;;) {
    centre_on(rA11);
    if (pdata<PitWatch>(rA13).countdown > 0) {
      // For 54 ticks the camera only centres sideways. Then planes 3 and 4 start to move up, and
      // from the next tick the vertical scroll follows the victim.
      if (--pdata<PitWatch>(rA13).countdown == 0) {
        set_list_yvel(baklst3.addr(), -0x10000);
        set_list_yvel(baklst4.addr(), -0x10000);
      }
    } else {
      const i32 v = obj(rA11).oyvel;
      // The camera moves at nine eighths of the victim's speed, 0x80000 giving 0x90000, so it
      // gains on a falling victim.
      scrolly.set(v + (v >> 3));
      const u32 w = pdata<PitWatch>(rA13).watched;
      // Ends when the watched object is 285 lines or less below the top. For one at 600 that is a
      // top of 315 or more, and the top is then set to exactly 315.
      if (w && obj_y(obj(w)) - 285 <= top()) break;
    }
    VZ_SLEEP(1);
  }
  scrolly.set(0);
  set_top(obj_y(obj(pdata<PitWatch>(rA13).watched)) - 285);
  stop_scrolling();
  set_list_yvel(baklst3.addr(), 0);
  set_list_yvel(baklst4.addr(), 0);
  VZ_WAKE(a_pit_scroll_stopped);
  // Resumes at the wake point above every 10 ticks, so the process stays alive with the camera at
  // rest until something kills it.
  VZ_SLEEP_TO(10, a_pit_scroll_stopped);
}

// rA11 the victim's object, rA9 the victim's process.
VZ_ROUTINE(vz1pit_scroll_proc) {
  VZ_BEGIN(vz1pit_scroll_proc);
  VZ_SLEEP(1);
  stop_scrolling();
  scrolly.set(0);
  exprc(static_cast<u32>(kBackgroundProcId));
  if (rA0) proc(rA0).pa10 = 1;
  // The first 64 passes only centre the view sideways; after them the camera takes the victim's
  // own vertical speed.
  pdata<PitWatch>(rA13).countdown = 64;
  for (;;) {
    centre_on(rA11);
    if (pdata<PitWatch>(rA13).countdown > 0) {
      --pdata<PitWatch>(rA13).countdown;
    } else {
      scrolly.set(obj(rA11).oyvel);
      // The victim's process must stay valid in rA9, since its pground is read on each pass once
      // the countdown is over.
      if (obj_y(obj(rA11)) >= fighter(rA9).pground) break;
    }
    VZ_SLEEP(1);
  }
  scrolly.set(0);
  stop_scrolling();
  for (;;) VZ_SLEEP(10);
}

}  // namespace vz
