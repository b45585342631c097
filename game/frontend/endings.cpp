/*
 * Lays the ending, credits and cast texts out in game memory, then runs the processes that show
 * them after a tournament. One walk over the content, each_text, fixes the order of the texts; the
 * sizes, the string pool and the pointer lists are all computed from that same walk, so their
 * addresses agree. The boss's death plays first and jumps to the tournament's end. The winner's
 * ending reads its pointer list word by word, as a picture with captions or a portrait with rising
 * text, and leaves by a jump to the closing sequence, which runs cast and credits. Processes carry
 * their state across sleeps in the rA registers, so a helper that changes one must restore it.
 */
#include "game/frontend/endings.h"

#include <string_view>

#include "content/ending_content.h"
#include "game/arena/arenas.h"
#include "game/arena/background.h"
#include "game/data/vars.h"
#include "game/effects/fx_art.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/frontend/attract.h"
#include "game/frontend/bios.h"
#include "game/frontend/bonus.h"
#include "game/frontend/mode_select.h"
#include "game/frontend/versus.h"
#include "game/kernel/anim.h"
#include "game/kernel/fades.h"
#include "game/kernel/fighter_services.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace es = content::endings;

// ---- the texts ----

namespace {

// Groups of texts, in the order they lie in the pool.
enum TextGroup : int {
  // Groups 0 up to here are the characters' stories, numbered by story index, so this value must
  // directly follow them: is_list_group tests for both kinds with one comparison.
  kGroupCredits = es::kCharacters,
  kGroupNames,
  kGroupLines,
  kGroupCard,
  kGroupBoss,
  kGroupTitle,
  kGroupCast,
  kGroups
};

// Calls f(group, line) for every text and page end, in pool order.
template <typename F>
constexpr void each_text(F&& f) {
  // This order is the memory layout. The stories and credits must come first, because ending_lists
  // counts addresses from the pool's start and passes over the other groups.
  for (int s = 0; s < es::kCharacters; ++s)
    es::for_each_line(es::kStories[size_t(s)], [&](std::string_view l) { f(s, l); });
  es::for_each_line(es::kCredits, [&](std::string_view l) { f(int(kGroupCredits), l); });
  for (const auto& t : es::kTreasureNames) f(int(kGroupNames), t);
  for (const auto& t : es::kTreasureLines) f(int(kGroupLines), t);
  for (const auto& t : es::kRarazeradCard) f(int(kGroupCard), t);
  for (const auto& t : es::kBossDeathTexts) f(int(kGroupBoss), t);
  for (const auto& t : es::kCastTitle) f(int(kGroupTitle), t);
  for (const es::CastPage& p : es::kCast)
    for (const es::CastBlock& b : p.blocks)
      if (b.x)
        for (const auto& l : b.lines)
          if (!l.empty()) f(int(kGroupCast), l);
}

// True for the groups read through a list of words, where a page end is a mark in the list and not
// a string.
constexpr bool is_list_group(int g) { return g <= kGroupCredits; }

// Each string takes its length plus a closing 0, while page ends take nothing. The sum is rounded
// up to a multiple of 4: 10 bytes give (10 + 3) & ~3 = 12.
constexpr u32 pool_bytes() {
  u32 n = 0;
  each_text([&](int g, std::string_view l) {
    if (!(is_list_group(g) && es::is_page_end(l))) n += static_cast<u32>(l.size()) + 1;
  });
  return (n + 3) & ~3u;
}
// Words of the story and credits lists: a word a line or page end, a list end each.
constexpr u32 list_words() {
  u32 n = 0;
  // A story without lines is never seen by the walk, so it gets no list end either; counting one
  // would make the array longer than what ending_lists writes.
  for (int s = 0; s < es::kCharacters; ++s)
    if (!es::kStories[size_t(s)].empty()) ++n;
  each_text([&](int g, std::string_view) { n += is_list_group(g); });
  return n + 1;  // the credits' list end
}
// The word offset of group g's list.
constexpr u32 list_start(int group) {
  u32 n = 0;
  int last = -1;
  u32 found = 0;
  bool done = false;
  each_text([&](int g, std::string_view) {
    if (!is_list_group(g) || done) return;
    // The end mark is counted when the next group begins, before the offset is taken, so the
    // offset points past it.
    if (g != last && last >= 0) ++n;  // the previous list's end
    if (g == group && !done) found = n, done = true;
    last = g;
    ++n;
  });
  return found;
}
// Cast block line lists: words (a reference a line, 0 after each block).
constexpr u32 cast_line_words() {
  u32 n = 0;
  for (const es::CastPage& p : es::kCast)
    for (const es::CastBlock& b : p.blocks)
      if (b.x) {
        for (const auto& l : b.lines) n += !l.empty();
        ++n;
      }
  return n;
}

constexpr u32 kPoolBytes = pool_bytes(), kListWords = list_words(),
              kCastLineWords = cast_line_words();

const GameArray<u8, kPoolBytes> ending_pool{"ending_pool", [](u32 a) {
                                              each_text([&](int g, std::string_view l) {
                                                // The same test as in pool_bytes and text_addr; all
                                                // three must skip alike or later addresses shift.
                                                if (is_list_group(g) && es::is_page_end(l)) return;
                                                for (char c : l) wr8(a++, static_cast<u8>(c));
                                                wr8(a++, 0);
                                              });
                                            }};

// Address of the n-th text of a group in the pool (page ends not counted).
u32 text_addr(int group, u32 n) {
  u32 at = ending_pool.addr(), k = 0, found = 0;
  each_text([&](int g, std::string_view l) {
    if (is_list_group(g) && es::is_page_end(l)) return;
    // k counts up just for texts of the wanted group, since the right side of && is not evaluated
    // for others.
    if (g == group && k++ == n && !found) found = at;
    at += static_cast<u32>(l.size()) + 1;
  });
  return found;
}

const GameArray<u32, kListWords> ending_lists{"ending_lists", [](u32 a) {
                                                // Follows the pool address in step with the strings:
                                                // after a 4-letter line the next line's address is 5
                                                // higher, while a page end leaves it unchanged.
                                                u32 at = ending_pool.addr();
                                                int last = -1;
                                                each_text([&](int g, std::string_view l) {
                                                  if (!is_list_group(g)) return;
                                                  if (g != last && last >= 0)
                                                    wr32(a, kListEnd), a += 4;
                                                  last = g;
                                                  if (es::is_page_end(l)) {
                                                    wr32(a, kPageEnd);
                                                  } else {
                                                    wr32(a, at);
                                                    at += static_cast<u32>(l.size()) + 1;
                                                  }
                                                  a += 4;
                                                });
                                                // The loop closes a list when the next group starts;
                                                // nothing follows the credits, so their end is
                                                // written here.
                                                wr32(a, kListEnd);
                                              }};

template <u32 N>
void fill_refs(u32 a, int group) {
  for (u32 i = 0; i < N; ++i) wr32(a + 4 * i, text_addr(group, i));
}

}  // namespace

// A negative source leaves 0, which do_normal_ending takes as no ending and goes straight to the
// closing sequence. Characters with the same source share one list.
const GameArray<u32, kEndingCharacters> ending_texts{
    "ending_texts", [](u32 a) {
      for (u32 c = 0; c < kEndingCharacters; ++c) {
        const int from = es::kEndings[c].from;
        wr32(a + 4 * c, from < 0 ? 0 : ending_lists.addr_of(list_start(from)));
      }
    }};
// A 0 here selects the portrait form of the ending; any other value is the art file to load.
const GameArray<i16, kEndingCharacters> ending_pictures{
    "ending_pictures", [](u32 a) {
      for (u32 c = 0; c < kEndingCharacters; ++c)
        wr16(a + 2 * c, static_cast<u16>(es::kEndings[c].picture));
    }};
// The two frames of the picture file, in the ending art bank.
const GameArray<u32, 2 * kEndingCharacters> ending_images{
    "ending_images", [](u32 a) {
      // Frame f of character c is entry 2 * c + f: character 3 has entries 6 and 7, at byte
      // offsets 24 and 28.
      for (u32 c = 0; c < kEndingCharacters; ++c)
        for (u32 f = 0; f < 2; ++f)
          wr32(a + 8 * c + 4 * f,
               es::kEndings[c].picture ? es::picture_frame_ref(kEndingArtSlot, f) : 0);
    }};
const GameArray<u32, 1> credits_list{
    "credits_list", [](u32 a) { wr32(a, ending_lists.addr_of(list_start(kGroupCredits))); }};
const GameArray<u32, kTreasures> treasure_names{
    "treasure_names", [](u32 a) { fill_refs<kTreasures>(a, kGroupNames); }};
const GameArray<u32, 3> treasure_lines{"treasure_lines",
                                       [](u32 a) { fill_refs<3>(a, kGroupLines); }};
const GameArray<u32, 3> rarazerad_card{"rarazerad_card",
                                       [](u32 a) { fill_refs<3>(a, kGroupCard); }};
const GameArray<u32, 3> boss_death_texts{"boss_death_texts",
                                         [](u32 a) { fill_refs<3>(a, kGroupBoss); }};
const GameArray<u32, 4> cast_title{"cast_title", [](u32 a) { fill_refs<4>(a, kGroupTitle); }};

namespace {

// The cast pages: per page its blocks (u32 line list, u32 y << 16 | x), u32 0; the fighters
// (i16 id, i16 x) until an id 0 that is not the first; i16 sound; u32 the next page (0: last).
constexpr u32 cast_page_bytes(const es::CastPage& p) {
  u32 n = 4;
  for (const es::CastBlock& b : p.blocks) n += b.x ? 8 : 0;
  for (const es::CastFighter& f : p.fighters) n += f.ch >= 0 ? 4 : 0;
  return n + 2 + 2 + 4;  // the fighters' end, the sound, the next page
}
constexpr u32 cast_bytes() {
  u32 n = 0;
  for (const es::CastPage& p : es::kCast) n += cast_page_bytes(p);
  return n;
}

// k numbers the cast texts across all pages in the order each_text gives them, so it must advance
// for exactly the lines that walk reports.
const GameArray<u32, kCastLineWords> cast_lines{"cast_lines", [](u32 a) {
                                                  u32 k = 0;
                                                  for (const es::CastPage& p : es::kCast)
                                                    for (const es::CastBlock& b : p.blocks)
                                                      if (b.x) {
                                                        for (const auto& l : b.lines)
                                                          if (!l.empty())
                                                            wr32(a, text_addr(kGroupCast, k++)),
                                                                a += 4;
                                                        wr32(a, 0), a += 4;
                                                      }
                                                }};

// The reader, vz3_cast_o_characters, takes the first fighter without testing its id, so each page
// needs one, and character 0 can stand only in first place.
const GameArray<u8, cast_bytes()> cast_table{
    "cast_table", [](u32 a) {
      u32 line = cast_lines.addr();
      for (u32 i = 0; i < es::kCast.size(); ++i) {
        const es::CastPage& p = es::kCast[i];
        // Taken before a moves on, while it still marks the page's start.
        const u32 next = a + cast_page_bytes(p);
        for (const es::CastBlock& b : p.blocks) {
          if (!b.x) continue;
          wr32(a, line);
          wr32(a + 4, static_cast<u32>(b.y) << 16 | static_cast<u16>(b.x));
          a += 8;
          // Steps over the block's references and the 0 that closes them, to land on the next
          // block's list in cast_lines.
          for (const auto& l : b.lines) line += l.empty() ? 0 : 4;
          line += 4;
        }
        wr32(a, 0), a += 4;
        for (const es::CastFighter& f : p.fighters)
          if (f.ch >= 0)
            wr16(a, static_cast<u16>(f.ch)), wr16(a + 2, static_cast<u16>(f.x)), a += 4;
        wr16(a, 0), a += 2;
        wr16(a, static_cast<u16>(p.sound)), a += 2;
        wr32(a, i + 1 < es::kCast.size() ? next : 0), a += 4;
      }
    }};

}  // namespace

const GameArray<u32, 1> cast_pages{"cast_pages", [](u32 a) { wr32(a, cast_table.addr()); }};

// ---- the final boss's death ----

namespace {

constexpr u16 kProtect = 0x8000;
constexpr u16 kConstFlags = 0x8008;
constexpr u16 kWhite = 0x7FFF;
constexpr u32 kFlashes = 7;
constexpr i32 kBossPoseX = 199;
constexpr u32 kBossAni = 6;
constexpr i32 kCityAnimX = 488, kCityAnimY = 32;
constexpr u32 kTextRise = 8;

// Takes side 1 whenever player 1 is not the boss, so one of the two must be him for the answer to
// hold.
u32 boss_side() { return p1_char.get() == kFinalBoss ? 0 : 1; }
// Can be 0 when the side has no object; the callers test for it.
u32 fighter_obj(u32 side) { return player(side).obj.get(); }

void both_fighters(void (*f)(DispObj&)) {
  for (u32 s = 0; s < 2; ++s)
    if (const u32 o = fighter_obj(s)) f(obj(o));
}

void fighters_colour(u16 colour) {
  for (u32 s = 0; s < 2; ++s)
    if (const u32 o = fighter_obj(s)) obj(o).oconst = static_cast<i16>(colour);
}

u32 baklst_cell(u32 n) { return baklst_addr(n); }

// The seven background lists' heads, kept in game memory while the flashes run.
const GameArray<u32, 7> saved_bak{"saved_bak"};

// Saves just the list heads: the objects stay linked behind them but can't be reached through the
// emptied cells. restore_bak overwrites whatever head was set in between.
void save_and_empty_bak() {
  for (u32 n = 1; n <= 7; ++n) {
    saved_bak.set(n - 1, rd32(baklst_cell(n)));
    wr32(baklst_cell(n), 0);
  }
}
void restore_bak() {
  for (u32 n = 1; n <= 7; ++n) wr32(baklst_cell(n), saved_bak.get(n - 1));
}

void sound(u32 row) { screen_sound(row); }

void two_rumbles() {
  sound(snd::kRumble);
  sound(snd::kRumbleLow);
}

// The caller's rA11 stays: the death scene counts its scenes in it across the shakes.
void shake(u32 amplitude, u32 swings) {
  KeepRegs keep{rA11};
  shake_a11(amplitude << 16 | swings);
}

// A switch of arena: everything unprotected goes, then the arena and its planes are built.
void switch_arena(const char* module) {
  murder_myoinit_score();
  set_up_planes(arena_mod(module));
}

// The scenes in order: pit or city, shake amplitude, wait; 0 amplitude: the two rumbles.
struct Scene {
  u8 pit, amplitude, wait;
};
// The waits shrink from 48 to 8 ticks, so the cuts speed up; they add up to 256 ticks. The sixth
// row has no picture and no wait, so its rumbles fall together with the start of the seventh.
constexpr Scene kScenes[] = {{1, 6, 48}, {0, 6, 32}, {1, 8, 32}, {0, 6, 24}, {1, 8, 24}, {0, 0, 0},
                             {0, 6, 16}, {1, 8, 16}, {0, 6, 8},  {1, 8, 8},  {0, 6, 8},  {1, 8, 8},
                             {0, 6, 8},  {1, 8, 8},  {0, 6, 8},  {1, 8, 8}};
constexpr u32 kSceneCount = sizeof(kScenes) / sizeof(kScenes[0]);

// Moves every letter of the second list up by `dy`.
void raise_texts(i32 dy) {
  for (u32 q = objlst2.get(); q; q = obj(q).olink)
    if (static_cast<u16>(obj(q).oid) == kTextId) set_obj_y(obj(q), obj_y(obj(q)) - dy);
}
// Letters that have risen stay where they are: they join the main list.
void settle_texts() {
  move_object_list(objlst2.addr(), objlst.addr());
}

}  // namespace

VZ_DECLARE(orrug_death_pose);
VZ_DECLARE(orrug_city_anim);
VZ_DECLARE(orrug_pit_scene);
VZ_DECLARE(orrug_rise_texts);

VZ_ROUTINE(vetra_orrug_death_fx) {
  VZ_BEGIN(vetra_orrug_death_fx);
  // Only the two fighters and the boss's process survive.
  both_fighters([](DispObj& o) { o.oid = static_cast<i16>(o.oid | kProtect); });
  rA0 = 0;
  rA1 = kProtect;
  kill_ocp();
  both_fighters([](DispObj& o) { o.oid = static_cast<i16>(o.oid & ~kProtect); });
  rA10 = player(boss_side()).proc.get();
  rA0 = rA10;
  // The boss's process is made immune so that it outlives murder, then loses the immunity and is
  // sent to wait_forever. It stays parked there until it is handed orrug_death_pose.
  immune_a0();
  murder();
  if (rA10) {
    rA0 = rA10;
    unimmune_a0();
    rA7 = a_wait_forever;
    fastxfer();
  }
  scrolly.set(0);
  stop_scrolling();
  for (u32 s = 0; s < 2; ++s)
    if (const u32 o = fighter_obj(s)) {
      // The fighters must hold still for the flashes, and the constant-colour flags let
      // fighters_colour repaint them through oconst.
      obj(o).oxvel = obj(o).oyvel = 0;
      obj(o).oflags = static_cast<i16>(obj(o).oflags | kConstFlags);
      obj(o).oconst = 0;
    }
  save_and_empty_bak();
  dont_show_scores();
  // Each round swaps figure and ground: white fighters on sky 0 for 4 ticks, then colour 0 on the
  // white sky for 4. Seven rounds last 56 ticks.
  for (rA11 = kFlashes; rA11 != 0; --rA11) {
    sound(snd::kFlash);
    irqskye.set(0);
    fighters_colour(kWhite);
    VZ_SLEEP(4);
    irqskye.set(kSkyWhite);
    fighters_colour(0);
    VZ_SLEEP(4);
  }
  // The boss's opponent disappears first; the boss himself follows with the blast one tick later
  // and is made visible again in orrug_death_pose.
  if (const u32 o = fighter_obj(boss_side() ^ 1)) obj(o).oflags2 |= kInviso;
  nosounds();
  VZ_SLEEP(1);
  sound(snd::kBlast);
  sound(snd::kBoom);
  if (const u32 o = fighter_obj(boss_side())) obj(o).oflags2 |= kInviso;
  VZ_SLEEP(4);
  irqskye.set(0);
  restore_bak();
  both_fighters([](DispObj& o) { o.oflags = static_cast<i16>(o.oflags & ~kConstFlags); });
  // Read again from the player, since rA10 has to hold the process for the transfer; without one
  // the pose is left out.
  rA10 = player(boss_side()).proc.get();
  if (rA10) {
    transfer_process(rA10, a_orrug_death_pose);
  }
  shake(3, 64);
  two_rumbles();
  VZ_SLEEP(80);
  switch_arena("vocity_mod");
  shake(3, 64);
  VZ_SLEEP(64);
  two_rumbles();
  // rA11 is the scene index and lives across the sleep, which is why shake keeps it.
  for (rA11 = 0; rA11 < kSceneCount; ++rA11) {
    {
      const Scene& s = kScenes[rA11];
      if (!s.amplitude) {
        two_rumbles();
        continue;
      }
      switch_arena(s.pit ? "pitcity_mod" : "vocity_mod");
      // Started after switch_arena, whose clearing would otherwise take the new process away too.
      new_process(kSceneProcId, s.pit ? a_orrug_pit_scene : a_orrug_city_anim);
      shake(s.amplitude, 64);
      // The wait moves to rA10 because s ends with this block, before the sleep.
      rA10 = s.wait;
    }
    VZ_SLEEP(rA10);
  }
  switch_arena("vocity_mod");
  for (rA11 = 3; rA11 != 0; --rA11) {
    sound(snd::kBlast);
    sound(snd::kBoom);
    VZ_JSRP(a_white_flash);
    VZ_SLEEP(8);
  }
  irqskye.set(0x7C21);
  // Emptied without saving this time: the arena is not shown again, and the sky colour alone fills
  // the picture for the fade.
  for (u32 n = 1; n <= 7; ++n) wr32(baklst_cell(n), 0);
  VZ_SLEEP(3);
  irqskye.set(kWhite);
  VZ_FADEOUT_JSRP(32);
  VZ_SLEEP(80);
  music(kMusicChampion);
  murder_myoinit_score();
  bogus_dlist();
  VZ_JSRP(a_orrug_rise_texts);
  send_request(0x21);
  murder_myoinit_score();
  VZ_SLEEP(8);
  VZ_JUMP(a_end_of_tournament);
}

// The boss's last pose, in his own process: animation 6, then its next part, then parked.
VZ_ROUTINE(orrug_death_pose) {
  VZ_BEGIN(orrug_death_pose);
  rA8 = fighter_obj(boss_side());
  if (!rA8) VZ_JUMP(a_wait_forever);
  // Undoes the hiding done during the blast.
  obj(rA8).oflags2 &= ~kInviso;
  set_obj_x(obj(rA8), (worldtlx.get() >> 16) + kBossPoseX);
  call(a_ground_ochar);
  VZ_ANIMATE_A9(5u << 16 | kBossAni);
  find_ani_part_a14(kBossAni, 2);
  VZ_ANIMATE(5);
  VZ_JUMP(a_wait_forever);
}

// The burning city: a picture of the resident set looping at 4 ticks a frame.
VZ_ROUTINE(orrug_city_anim) {
  VZ_BEGIN(orrug_city_anim);
  gso_dmawnz(rd32(a_ground_explode.addr()));
  if (!rA8) VZ_SUCIDE;
  set_obj_x(obj(rA8), (worldtlx.get() >> 16) + kCityAnimX);
  set_obj_y(obj(rA8), kCityAnimY);
  insobja8();
  // Never ends by itself; the clearing in the next switch_arena removes it.
  for (;;) {
    rA9 = a_ground_explode.addr();
    VZ_ANIMATE(4);
  }
}

// The pit: the boss re-made, falling in part 3 of his animation 6.
VZ_ROUTINE(orrug_pit_scene) {
  VZ_BEGIN(orrug_pit_scene);
  kill_processes(1);
  kill_processes(2);
  make_ochar_obj(kBossPoseX, kFinalBoss);
  if (!rA8) VZ_SUCIDE;
  find_ani_part_a14(kBossAni, 3);
  VZ_ANIMATE(5);
  VZ_JUMP(a_wait_forever);
}

// The victory texts rise 8 pixels a tick and stop: the winner's to y 56, the boss's end to 104,
// the title's two lines to 128 and 144.
VZ_ROUTINE(orrug_rise_texts) {
  VZ_BEGIN(orrug_rise_texts);
  call(a_get_winner_text);
  rA9 = 256u << 16 | 160u;
  rA4 = kTextId;
  VZ_JSRP(a_p15_centered_oid);
  // 25 steps of 8 pixels are 200, from y 256 to 56.
  for (rA10 = 25; rA10 != 0; --rA10) {
    raise_texts(kTextRise);
    VZ_SLEEP(1);
  }
  settle_texts();
  VZ_SLEEP(160);
  rA4 = kTextId;
  VZ_PRINT(a_p15_centered_oid, boss_death_texts.get(0), 256u << 16 | 160u);
  // 19 steps of 8 are 152: 256 becomes 104.
  for (rA10 = 19; rA10 != 0; --rA10) {
    raise_texts(kTextRise);
    VZ_SLEEP(1);
  }
  settle_texts();
  VZ_SLEEP(160);
  rA4 = kTextId;
  VZ_PRINT(a_p15_centered_oid, boss_death_texts.get(1), 240u << 16 | 160u);
  VZ_PRINT(a_p15_centered_oid, boss_death_texts.get(2), screen_xy(160, 256));
  // 14 steps of 8 are 112, so the two lines printed at 240 and 256 stop at 128 and 144, still 16
  // apart.
  for (rA10 = 14; rA10 != 0; --rA10) {
    raise_texts(kTextRise);
    VZ_SLEEP(1);
  }
  settle_texts();
  VZ_SLEEP(240);
  VZ_RETS;
}

// ---- the tournament's end ----

VZ_ROUTINE(end_of_tournament) {
  VZ_BEGIN(end_of_tournament);
  VZ_JSRP(a_select_yer_ending);
  VZ_JSRP(a_vz3_cast_o_characters);
  VZ_JUMP(a_game_over);
}

// ---- the closing sequence ----

VZ_ROUTINE(closing_sequence) {
  VZ_BEGIN(closing_sequence);
  murder_myoinit_score();
  host().ResetHeap();
  host().ResetDisplaySystem();
  host().ResetCodeBase();
  host().LoadFluffCode();
  map_start.set(0);
  map_position.set(0);
  VZ_JSRP(a_vz3_cast_o_characters);
  VZ_JSRP(a_game_credits);
  // This routine can be entered by a jump from an ending, so return places of earlier callers may
  // still lie on the process stack; they are dropped because game_over is not meant to go back.
  reset_proc_stack();
  VZ_JUMP(a_game_over);
}

// ---- the winner's ending ----

namespace {

constexpr i32 kPictureLeftX = 40, kPictureRightX = 180, kPictureY = 24;
constexpr u32 kPictureTextY = 166, kPictureLineStep = 11;
constexpr u32 kPortraitTextX = 64, kPortraitTextY = 256, kPortraitLineStep = 18;
constexpr u32 kPageShow = 220, kPictureHold = 720, kPortraitHold = 300;
constexpr u32 kEndingBackground = 43, kPortraitBackground = 32;

// The endings set this for the time a page is to be read and clear it to go on.
void freeze(bool on) { f_novel.set(on ? 1 : 0); }

// One of the picture's images as a background object that does not scroll.
void ending_image(u32 ref, i32 x) {
  gso_dmawnz(ref);
  if (!rA8) return;
  DispObj& o = obj(rA8);
  set_obj_x(o, x);
  set_obj_y(o, kPictureY);
  o.opal = 0;  // the picture's headers carry no palette word: both images use the file's first
  set_noscroll();
  obj_insert(baklst2.addr(), rA8);
}

}  // namespace

// rA10 the winner, rA11 the next text word, rA9 the next line's position.
VZ_ROUTINE(do_normal_ending) {
  VZ_BEGIN(do_normal_ending);
  murder_myoinit_score();
  call(a_get_winner_ochar);
  rA10 = rA0 < kEndingCharacters ? rA0 : 0;
  rA11 = rA0 < kEndingCharacters ? ending_texts.get(rA0) : 0;
  if (!rA11) VZ_JUMP(a_closing_sequence);
  host_reset_all();
  if (ending_pictures.get(rA10)) {
    load_art(kEndingArtSlot, static_cast<u32>(ending_pictures.get(rA10)));
    load_art(0, kMiscArtFile);
    host().LoadText();
    load_background(kEndingBackground);
    music(kMusicEnding);
    set_up_planes(endstone_mod());
    ending_image(ending_images.get(2 * rA10), kPictureLeftX);
    ending_image(ending_images.get(2 * rA10 + 1), kPictureRightX);
    VZ_SLEEP(1);
    freeze(true);
    rA9 = kPictureTextY << 16 | 160u;
    for (;;) {
      // The end is tested before anything is drawn. Waiting happens at page ends, so a last page
      // without its page mark would go to the fade with no time to read it.
      if (rA11 && rd32(rA11) == kListEnd) break;
      if (rd32(rA11) == kPageEnd) {
        rA11 += 4;
        VZ_SLEEP(kPageShow);
        freeze(true);
        VZ_SLEEP(kPictureHold);
        // The captions stand still, so the old page has to be removed before the next starts again
        // at y 166; its lines then follow at 177, 188 and so on.
        remove_objects(kTextId);
        freeze(false);
        rA9 = kPictureTextY << 16 | 160u;
        continue;
      }
      rA8 = rd32(rA11);
      rA11 += 4;
      VZ_JSRP(a_p7_centered);
      rA9 += kPictureLineStep << 16;
    }
    freeze(true);
    VZ_FADEOUT_JSRP(32);
    murder_myoinit_score();
    VZ_JUMP(a_closing_sequence);
  }
  bogus_dlist();
  load_art(0, kMiscArtFile);
  host().LoadText();
  load_background(kPortraitBackground);
  rA2 = rA10;
  host().LoadVSFighter();
  f_inversus.set(1);
  music(kMusicEnding);
  rA0 = rA10;
  VZ_JSRP(a_slide_in_left);
  // Both lists are stopped before they are moved: these loops walk objlst and objlst2 and would
  // miss objects already in baklst3.
  for (u32 q = objlst.get(); q; q = obj(q).olink) obj(q).oxvel = 0;
  for (u32 q = objlst2.get(); q; q = obj(q).olink) obj(q).oxvel = 0;
  move_object_list(objlst.addr(), baklst3.addr());
  move_object_list(objlst2.addr(), baklst3.addr());
  VZ_SLEEP(2);
  new_process(kWordsProcId, a_death_to_words);
  freeze(false);
  rA9 = kPortraitTextY << 16 | kPortraitTextX;
  // Lines are placed from y 256 downwards, 18 apart (256, 274, 292), and rise by their own
  // velocity. A page rises for 220 ticks, is held for 300 and then moves on; unlike the captions,
  // it is not removed here.
  for (;;) {
    if (rd32(rA11) == kListEnd) break;
    if (rd32(rA11) == kPageEnd) {
      rA11 += 4;
      VZ_SLEEP(kPageShow);
      freeze(true);
      VZ_SLEEP(kPortraitHold);
      freeze(false);
      rA9 = kPortraitTextY << 16 | kPortraitTextX;
      continue;
    }
    rA8 = rd32(rA11);
    rA11 += 4;
    VZ_JSRP(a_pds_left_vel);
    rA9 += kPortraitLineStep << 16;
  }
  freeze(true);
  murder_myoinit_score();
  VZ_JUMP(a_closing_sequence);
}

}  // namespace vz
