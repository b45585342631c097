/*
 * Carries a two-player game from the fighter choice to the loaded arena, with the versus screen
 * between them when it can be shown. vs_or_ladder loads the art, starts one process for each
 * moving piece and waits on f_selected, which versus_fighters sets when its time is up. The pieces
 * are objects made by versus_picture and changed by versus_show, both of which look up frame
 * headers, so the art must be loaded before the processes start. Code entry runs beside them,
 * writing the combo variables until the closing murder_myoinit.
 */
#include "game/frontend/versus.h"

#include "content/character_content.h"
#include "content/manifest.h"
#include "content/roster.h"
#include "content/versus_content.h"
#include "game/arena/arenas.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/hidden_codes.h"
#include "game/frontend/fighter_select.h"
#include "game/frontend/ladder.h"
#include "game/frontend/mode_select.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/frames.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/options.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/round_services.h"
#include "game/kernel/shake.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/switches.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

namespace vc = content::versus;
namespace cc = content::characters;
namespace mf = data::manifest;

VZ_DECLARE(emblem_play);

namespace {

constexpr u32 kPalCommand = 1, kPalPairCommand = 2;
// A battle with any of these ids goes without the versus screen.
constexpr i16 kBosses[] = {24, 25, 30, 32};
constexpr u32 kLetterDelay = 24, kLetterTicks = 2, kEmblemTicks = 4;
constexpr i32 kLetterZ = 0x1000000, kPanelZ = 0x80, kBoxZ = 0x81 | 2 << 16;
constexpr i32 kLeftRestX = 88, kRightRestX = 232, kRestY = 205;

// Every character with a versus picture: one part, its bank's picture.
bool has_record(u32 ch) {
  // A refused id gets 0 in versus_pictures, and vs_or_ladder then skips the whole screen.
  return ch < kVersusCharacters && ch != roster::drelmo && ch != roster::vetra_orrug &&
         ch != roster::rarazerad && ch != roster::wepuru && ch != roster::vorth;
}
// Four 16-bit coordinates, then seven words: the palette command with its two palettes, the part's
// pointer, the list's end, and the script's picture and end. That makes 36 bytes.
constexpr u32 kRecordBytes = 8 + 4 * 7;

const GameArray<u8, kVersusCharacters * kRecordBytes> versus_records{
    "versus_records", [](u32 a) {
      // Records are written for every id, even those has_record refuses; versus_pictures decides
      // which of them can be reached.
      for (u32 c = 0; c < kVersusCharacters; ++c) {
        const u32 r = a + c * kRecordBytes;
        wr16(r, kLeftRestX);
        wr16(r + 2, kRestY);
        wr16(r + 4, kRightRestX);
        wr16(r + 6, kRestY);
        // The fight's palettes: his normal one, the alternate for a mirror match's right side.
        wr32(r + 8, kPalPairCommand);
        wr32(r + 12, static_cast<u32>(cc::kTable[c].palette_1));
        wr32(r + 16, static_cast<u32>(cc::kTable[c].palette_2));
        // The script lies inside the same record, just past the 0 that ends the part list.
        wr32(r + 20, r + 28);  // the one part
        wr32(r + 24, 0);
        // The part's script: its picture, then the script's end.
        wr32(r + 28, mf::group_frame_ref(mf::kVersusArt, mf::kIdTable[c], 0, 0));
        wr32(r + 32, 0);
      }
    }};

// Filled by versus_code_entry. A 0 means that box has no object.
const GameArray<u32, 6> code_boxes{"code_boxes"};
const GameVar<i16>* const kCombo[6] = {&combo_1, &combo_2, &combo_3, &combo_4, &combo_5, &combo_6};

bool is_boss(i16 ch) {
  for (i16 b : kBosses)
    if (b == ch) return true;
  return false;
}

// One side's picture from the record: rA10 the character, `right` the side.
void build_huge(bool right) {
  const u32 ch = rA10;
  const u32 rec = ch < kVersusCharacters ? versus_pictures.get(ch) : 0;
  if (!rec) return;
  const i32 rest_x = sext16(rd16(rec + (right ? 4 : 0))),
            rest_y = sext16(rd16(rec + (right ? 6 : 2)));
  const bool mirror_match = p1_char.get() == p2_char.get();
  u32 pal = 0;
  const u32 s8 = rA8, s9 = rA9;
  // Walks the words up to the 0. Values 1 and 2 are palette commands and anything else is a
  // script's address; a palette holds for the parts after it until the next command.
  for (u32 at = rec + 8; u32 w = rd32(at);) {
    if (w == kPalCommand) {
      pal = rd32(at + 4);
      at += 8;
      continue;
    }
    if (w == kPalPairCommand) {
      // Only the right side of a mirror match takes the second palette, so that two equal fighters
      // can be told apart.
      pal = right && mirror_match ? rd32(at + 8) : rd32(at + 4);
      at += 12;
      continue;
    }
    rA9 = w;
    // Advanced before the tests below, so that a part left out is passed over and not read again
    // for ever.
    at += 4;
    if (!frame_header_addr(rd32(w))) continue;  // a picture not loaded leaves the part out
    gmo_proc();
    if (!rA8) continue;  // so does a full pool
    DispObj& o = obj(rA8);
    o.opal = static_cast<i16>(pal);
    // Speeds are 16.16 fixed point: 6 pixels a tick, towards the middle from either side.
    o.oxvel = (right ? -kSlideSpeed : kSlideSpeed) << 16;
    // With rest positions 88 and 232 the pictures start at x -88 and 408.
    set_obj_x(o, rest_x + (right ? kSlideFrom : -kSlideFrom));
    set_obj_y(o, rest_y);
    if (right) o.oflags = static_cast<i16>(o.oflags | kFlipX);
    set_noscroll();
    o.ozval &= 0xFFFF;
    o.oid = right ? 2 : 1;
    // Inserted last, when position, flags and depth are set.
    insobj(rA8);
  }
  // The parts used rA8 and rA9 as working registers; the caller gets its own back.
  rA8 = s8, rA9 = s9;
}

}  // namespace

const GameArray<u32, kVersusCharacters> versus_pictures{
    "versus_pictures", [](u32 a) {
      for (u32 c = 0; c < kVersusCharacters; ++c)
        wr32(a + 4 * c, has_record(c) ? versus_records.addr_of(c * kRecordBytes) : 0);
    }};

// Both players have the same three masks, because versus_code_entry first brings each player's
// half of the pad word down to the low 16 bits.
const GameArray<u16, 6> code_box_keys{"code_box_keys", [](u32 a) {
                                        const u16 keys[3] = {0x80, 0x50, 0x20};
                                        for (u32 i = 0; i < 6; ++i) wr16(a + 2 * i, keys[i % 3]);
                                      }};

// Switches read 0 while pressed, hence the inversion. The -1 is stored as a full 32-bit word and
// the caller narrows it to i16.
void setup_direction() { rA3 = (~rd32(rA2) & kSwUp) ? static_cast<u32>(-1) : 1; }

// Wraps to the far end and not by remainder, which is exact for the single steps used here.
i16 code_box_step(i16 value, i16 step) {
  i16 v = static_cast<i16>(value + step);
  if (v < 0) v = 9;
  if (v > 9) v = 0;
  return v;
}

// Leading zeros are dropped but inner ones kept: 105 gives 1, 0, 5 and 40 gives 4, 0. A count of 0
// or below still gives the single digit 0.
u32 counter_digits(i32 battles, u32 digits[3]) {
  const u32 n = static_cast<u32>(battles < 0                               ? 0
                                 : battles > static_cast<i32>(kMaxBattles) ? kMaxBattles
                                                                           : battles);
  const u32 h = n / 100, t = n / 10 % 10, u = n % 10;
  u32 k = 0;
  if (h) digits[k++] = h;
  if (h || t) digits[k++] = t;
  digits[k++] = u;
  return k;
}

u32 versus_picture(u32 ref, i32 x, i32 y, i32 z, u32 head) {
  // Without the art loaded (a full heap) the object is a blank one: the screen goes on.
  screen_picture(frame_header_addr(ref) ? ref : 0, x, y, z);
  const u32 o = rA8;
  // screen_picture has already put the object in objlst. For another list it is unlinked and its
  // link cleared before it is inserted again; with head 0 it stays unlinked and only the returned
  // address leads to it.
  if (!o || head == objlst.addr()) return o;
  obj_unlink(objlst.addr(), o);
  obj(o).olink = 0;
  if (head) obj_insert(head, o);
  return o;
}

void show_code_symbol(u32 box, i16 v) {
  if (!box) return;
  // v is not checked here: callers pass 0 or a result of code_box_step, both within 0 to 9.
  const u32 f = vc::kFirstSymbol + static_cast<u32>(v);
  versus_show(box, f);
  obj(box).ofiller = v;
  // A frame that is not loaded has no header to read, so the palette falls back to 0.
  const u32 hdr = frame_header_addr(vc::frame_ref(f));
  obj(box).opal = hdr ? static_cast<i16>(rd16(hdr + kHeaderPaletteOffset)) : 0;
}

void versus_show(u32 o, u32 frame) {
  if (!o) return;
  obj(o).oshape = vc::frame_ref(frame);
  // Without a loaded header only the shape reference changes and the object keeps the header data
  // it had.
  if (const u32 hdr = frame_header_addr(vc::frame_ref(frame))) take_header(obj(o), hdr);
}

void build_huge_left() { build_huge(false); }
void build_huge_right() { build_huge(true); }

// The emblems: each plays its animation and ends (rA8 the emblem, rA11 the frame).
VZ_ROUTINE(vz_bat_signal) {
  VZ_BEGIN(vz_bat_signal);
  rA8 = versus_picture(vc::frame_ref(vc::kFirstEmblem), 8, 16, 1, objlst2.addr());
  // rA8 carries the emblem across the jump into the shared animation.
  VZ_JUMP(a_emblem_play);
}
VZ_ROUTINE(vz_bat_signal_f) {
  VZ_BEGIN(vz_bat_signal_f);
  rA8 = versus_picture(vc::frame_ref(vc::kFirstEmblem), 248, 16, 1, objlst2.addr());
  if (rA8) obj(rA8).oflags = static_cast<i16>(obj(rA8).oflags | kFlipX);
  VZ_JUMP(a_emblem_play);
}
VZ_ROUTINE(emblem_play) {
  VZ_BEGIN(emblem_play);
  // With no object versus_show does nothing, so the process just runs its time out. At the end the
  // object is left showing the last frame.
  for (rA11 = 0; rA11 < vc::kEmblemFrames; ++rA11) {
    versus_show(rA8, vc::kFirstEmblem + rA11);
    VZ_SLEEP(kEmblemTicks);
  }
  VZ_SUCIDE;
}

namespace {
// The battle the card announces: in the tournament its own, one more than the matches decided
// (the game's battle count stays as it was, for the hidden game), else the game's.
i32 battle_shown() {
  // Every decided match has a nonzero winner, so with four of them decided this gives 5.
  if (mode_of_play.get() != kModeTournament) return battle_num.get();
  i32 n = 1;
  for (u32 i = 0; i < kTournamentMatches; ++i) n += twinners.get(i) != 0 ? 1 : 0;
  return n;
}
}  // namespace

VZ_ROUTINE(versus_counter) {
  VZ_BEGIN(versus_counter);
  {
    versus_picture(vc::frame_ref(vc::kCounterLabel), kCounterLabelX, kCounterLabelY, 1,
                   objlst2.addr());
    u32 digits[3];
    const u32 n = counter_digits(battle_shown(), digits);
    // The digits differ in width, so the total is taken first and the row centred on x 160. Two
    // digits 16 wide, for example, would start at 144 and 160.
    i32 width = 0;
    for (u32 i = 0; i < n; ++i) width += vc::place(vc::kFirstDigit + digits[i]).w;
    i32 x = 160 - width / 2;
    for (u32 i = 0; i < n; ++i) {
      versus_picture(vc::frame_ref(vc::kFirstDigit + digits[i]), x, kCounterY, 1, objlst2.addr());
      x += vc::place(vc::kFirstDigit + digits[i]).w;
    }
  }
  VZ_SUCIDE;
}

// The VS letters one after the other, each played to its end (rA8 the letter, rA10 its first
// frame, rA11 the frame).
VZ_ROUTINE(versus_letters) {
  VZ_BEGIN(versus_letters);
  VZ_SLEEP(kLetterDelay);
  // Relies on the S frames starting exactly kLetterFrames after the V frames: the loop runs once
  // for each letter. The S gets a new object, so the V stays on its last frame.
  for (rA10 = vc::kFirstLetterV; rA10 <= vc::kFirstLetterS; rA10 += vc::kLetterFrames) {
    {
      const bool s = rA10 == vc::kFirstLetterS;
      rA8 =
          versus_picture(vc::frame_ref(rA10), s ? 152 : 136, s ? 82 : 80, kLetterZ, objlst2.addr());
      if (rA8) obj(rA8).oid = static_cast<i16>(kLadderObjId);
    }
    for (rA11 = 0; rA11 < vc::kLetterFrames; ++rA11) {
      versus_show(rA8, rA10 + rA11);
      VZ_SLEEP(kLetterTicks);
    }
  }
  VZ_SUCIDE;
}

VZ_ROUTINE(versus_code_entry) {
  VZ_BEGIN(versus_code_entry);
  versus_picture(vc::frame_ref(vc::kPanel), kPanelX, kPanelY, kPanelZ, objlst2.addr());
  for (u32 b = 0; b < 6; ++b) {
    // Boxes stand at x 102, 122 and so on to 202, two pixels inside the panel.
    const u32 o = versus_picture(vc::frame_ref(vc::kFirstSymbol),
                                 kPanelX + 2 + kBoxStep * static_cast<i32>(b), kPanelY + 2, kBoxZ,
                                 objlst2.addr());
    code_boxes.set(b, o);
    show_code_symbol(o, 0);
  }
  // The attract mode shows the panel and boxes but takes no entry.
  if (gstate.get() == kStateAttract) VZ_SUCIDE;
  f_novel.set(0);
  // This loop has no exit of its own; it runs until the process is killed at the screen's end.
  for (;;) {
    VZ_SLEEP(1);
    for (u32 side = 0; side < 2; ++side) {
      rA2 = side ? switch2.addr() : switch_word.addr();
      // Reads the switch word rA2 points at, so each player's Up, as held at the moment of the
      // press, gives the direction for his own three boxes.
      setup_direction();
      const i16 step = static_cast<i16>(rA3);
      // Player 1's new presses are in the low half, player 2's in the high half.
      const u32 newly = side ? PadDataDebounce.get() >> 16 : PadDataDebounce.get() & 0xFFFF;
      for (u32 b = 3 * side; b < 3 * side + 3; ++b) {
        if (!(newly & code_box_keys.get(b))) continue;
        const u32 o = code_boxes.get(b);
        // The box object holds the current value. When the pool had no object for it the combo
        // variable is stepped instead, so a code can be entered even without its picture.
        const i16 v = code_box_step(o ? obj(o).ofiller : kCombo[b]->get(), step);
        kCombo[b]->set(v);
        show_code_symbol(o, v);
      }
    }
  }
}

VZ_ROUTINE(versus_fighters) {
  VZ_BEGIN(versus_fighters);
  screen_sound(snd::kVersusMeet);
  // f_novel is 1 while both pictures are built, 0 for the slide and 1 again while they are shown.
  // The pictures' speed is not cleared here, so the slide is bounded by these ticks and not by a
  // test of position.
  f_novel.set(1);
  rA10 = static_cast<u32>(p1_char.get());
  build_huge_left();
  rA10 = static_cast<u32>(p2_char.get());
  build_huge_right();
  f_novel.set(0);
  VZ_SLEEP(kSlideTicks);
  f_novel.set(1);
  VZ_SLEEP(kShowTicks);
  // Releases the wait in vs_or_ladder.
  f_selected.set(1);
  VZ_SUCIDE;
}

VZ_ROUTINE(vs_or_ladder) {
  VZ_BEGIN(vs_or_ladder);
  // Cleared before anything starts, so that a value left from earlier cannot end the wait below at
  // once.
  f_selected.set(0);
  count_active_players();
  // The count comes back in rA0. The ladder is jumped to, not called, so nothing below runs for
  // one player.
  if (rA0 == 1) {
    f_inchoose.set(0);
    VZ_JUMP(a_vz_ladder);
  }
  f_inversus.set(1);
  irqskye.set(0);
  f_start.set(0);
  {
    // Skipped without the screen option, for a boss and for any character without a record.
    const i16 one = p1_char.get(), two = p2_char.get();
    // The range tests come first and stop the expression, so a negative or too large id never
    // reaches the table.
    const bool pictures = one >= 0 && two >= 0 && static_cast<u32>(one) < kVersusCharacters &&
                          static_cast<u32>(two) < kVersusCharacters &&
                          versus_pictures.get(static_cast<u32>(one)) &&
                          versus_pictures.get(static_cast<u32>(two));
    // The decision to skip is kept in rA11 because it is needed again after the loading.
    rA11 = !f_vs_scr.get() || is_boss(one) || is_boss(two) || !pictures;
  }
  if (!rA11) {
    murder_myoinit();
    call_every_tick.set(0);
    screen_loads(true);
    load_art(vc::kSlot, kVersusArtFile);
    // The character is passed in rA2, so it is set anew before each call.
    rA2 = static_cast<u32>(p1_char.get());
    host().LoadVSFighter();
    rA2 = static_cast<u32>(p2_char.get());
    host().LoadVSFighter();
  }
  // A third or fourth fighter switches the arena to its two-on-two counterpart. This must precede
  // both branches below, as each loads whatever curback then holds; the bounds keep the index
  // inside the table.
  if (!(fighter_ids.get(2) == -1 && fighter_ids.get(3) == -1) && curback.get() >= 0 &&
      curback.get() < static_cast<i16>(bgnd_2on2_mod_xref.count()))
    curback.set(bgnd_2on2_mod_xref.get(static_cast<u32>(curback.get())));
  if (rA11) {
    f_inchoose.set(0);
    host_reset_all();
    rA2 = static_cast<u32>(curback.get());
    host().LoadBackgroundNoProcess();
  } else {
    rA2 = static_cast<u32>(curback.get());
    // The arena is requested before the versus screen is built, and the screen then runs while
    // curback stays unchanged.
    host().LoadBackgroundAsync();
    f_inchoose.set(0);
    set_game_state(kStateVersus);
    oinit();
    bogus_dlist();
    new_process(kVersusProcId, a_vz_bat_signal);
    new_process(kVersusProcId, a_vz_bat_signal_f);
    new_process(kVersusProcId, a_versus_counter);
    new_process(kVersusProcId, a_versus_letters);
    new_process(kCodeEntryId, a_versus_code_entry);
    new_process(kVersusProcId, a_versus_fighters);
    // Four quarters make up the backdrop: 0 at (0, 0), 1 at (160, 0), 2 at (0, 120) and 3 at (160,
    // 120). They stay in objlst, while the processes put their pieces in objlst2.
    for (u32 q = 0; q < vc::kQuarters; ++q)
      versus_picture(vc::frame_ref(vc::kFirstQuarter + q), q % 2 ? 160 : 0, q / 2 ? 120 : 0, 0,
                     objlst.addr());
    nosounds();
    while (!f_selected.get()) VZ_SLEEP(1);
    VZ_SLEEP(kEndTicks);
  }
  // Reached with or without the screen. It ends the code entry, which would otherwise go on
  // changing the combo variables into the battle.
  murder_myoinit();
  f_inversus.set(0);
  VZ_RETS;
}

}  // namespace vz
