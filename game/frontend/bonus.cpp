// The messages after a decided round, shown by the game flow's own process between the round
// and the next one.
#include "game/frontend/bonus.h"

#include "content/roster.h"
#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/flow/round.h"
#include "game/kernel/fighter_state.h"
#include "game/kernel/fx_table.h"
#include "game/kernel/game_state.h"
#include "game/kernel/objects.h"
#include "game/kernel/objutil.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/proc_data.h"
#include "game/kernel/round_services.h"
#include "game/kernel/sound_req.h"
#include "game/kernel/text.h"
#include "host/machine/host.h"
#include "host/machine/regs.h"

namespace vz {

const GameString s_draw{"s_draw", "DRAW"};
const GameString s_spotless{"s_spotless", "SPOTLESS VICTORY"};
const GameString s_team_1_wins{"s_team_1_wins", "TEAM 1 WINS"};
const GameString s_team_2_wins{"s_team_2_wins", "TEAM 2 WINS"};

namespace {

// The strings go by name, not by fighter id, since several ids share one.
const GameString s_w_tavro{"s_w_tavro", "TAVRO WINS"}, s_w_quilla{"s_w_quilla", "QUILLA WINS"},
    s_w_morv{"s_w_morv", "MORV WINS"}, s_w_ashtel{"s_w_ashtel", "ASH TEL WINS"},
    s_w_halvor{"s_w_halvor", "HAL-VOR WINS"}, s_w_dunvar{"s_w_dunvar", "DUNVAR WINS"},
    s_w_vaelis{"s_w_vaelis", "VAELIS WINS"}, s_w_ferrox{"s_w_ferrox", "FERROX WINS"},
    s_w_belvane{"s_w_belvane", "BELVANE WINS"}, s_w_dorin{"s_w_dorin", "DORIN VEY WINS"},
    s_w_skarn{"s_w_skarn", "SKARN WINS"}, s_w_irrath{"s_w_irrath", "IRRATH WINS"},
    s_w_xerin{"s_w_xerin", "XERIN MORL WINS"}, s_w_wendo{"s_w_wendo", "WENDO PELLO WINS"},
    s_w_rodav{"s_w_rodav", "RODAV WINS"}, s_w_nessara{"s_w_nessara", "NESSARA WINS"},
    s_w_zare{"s_w_zare", "ZARE WINS"}, s_w_zophira{"s_w_zophira", "ZOPHIRA WINS"},
    s_w_redazaze{"s_w_redazaze", "REDAZAZE WINS"}, s_w_rozuviv{"s_w_rozuviv", "ROZUVIV WINS"},
    s_w_tulvek{"s_w_tulvek", "TULVEK WINS"}, s_w_grisk{"s_w_grisk", "GRISK HELVANE WINS"},
    s_w_drelmo{"s_w_drelmo", "DRELMO WINS"}, s_w_vetra{"s_w_vetra", "VETRA ORRUG WINS"},
    s_w_vezi{"s_w_vezi", "VEZI WINS"}, s_w_rarazerad{"s_w_rarazerad", "RARAZERAD WINS"},
    s_w_zorrin{"s_w_zorrin", "ZORRIN WINS"}, s_w_tyvask{"s_w_tyvask", "TYVASK WINS"},
    s_w_wepuru{"s_w_wepuru", "WEPURU WINS"}, s_w_bram{"s_w_bram", "BRAM ZAVO WINS"},
    s_w_vorth{"s_w_vorth", "VORTH WINS"};

// Indexed by finishing kind less one; kinds 1, 2 and 7 share effect 22.
constexpr i16 kCaptions[7] = {22, 22, 28, 42, 43, 60, 22};
// Ids that get_winner_ochar answers in place of the object's own. They must stay valid rows of
// winner_texts: 27 reads RARAZERAD WINS, 12 XERIN MORL WINS and 14 RODAV WINS.
constexpr i16 kColourChanger = 27, kShapeShifter = 12, kNoTeamObject = 14;

// The winning side: player 1 for winner_status 1, else player 2.
u32 winner_side() { return winner_status.get() == 1 ? 0 : 1; }

// The caption effect of finishing kind `kind`; a kind of 0 (or one no table row has) as 1.
i16 caption_of(i16 kind) { return kCaptions[(kind >= 1 && kind <= 7 ? kind : 1) - 1]; }

}  // namespace

const GameArray<u32, 37> winner_texts{
    "winner_texts", [](u32 a) {
      // The order is the fighter id. The later ids repeat earlier names: 21 reads as 4, 22 as 14,
      // 33 as 9, 34 as 2, 35 as 28 and 36 as 0.
      const GameString* rows[roster::kFighters] = {
          &s_w_tavro,    &s_w_quilla,  &s_w_morv,    &s_w_ashtel,    &s_w_halvor, &s_w_dunvar,
          &s_w_vaelis,   &s_w_ferrox,  &s_w_belvane, &s_w_dorin,     &s_w_skarn,  &s_w_irrath,
          &s_w_xerin,    &s_w_wendo,   &s_w_rodav,   &s_w_nessara,   &s_w_zare,   &s_w_zophira,
          &s_w_redazaze, &s_w_rozuviv, &s_w_tulvek,  &s_w_halvor,    &s_w_rodav,  &s_w_grisk,
          &s_w_drelmo,   &s_w_vetra,   &s_w_vezi,    &s_w_rarazerad, &s_w_zorrin, &s_w_tyvask,
          &s_w_wepuru,   &s_w_bram,    &s_w_vorth,   &s_w_dorin,     &s_w_morv,   &s_w_zorrin,
          &s_w_tavro};
      for (u32 i = 0; i < 37; ++i) wr32(a + 4 * i, rows[i]->addr());
    }};

// The same numbers caption_of reads, placed in machine memory; both come from kCaptions, so they
// can't drift apart.
const GameArray<i16, 7> final_act_captions{"final_act_captions", [](u32 a) {
                                             for (u32 i = 0; i < 7; ++i)
                                               wr16(a + 2 * i, static_cast<u16>(kCaptions[i]));
                                           }};

// Names the winner from the best source there is: the flags of his process first, then his
// object's ochar, then the character his side chose. Two on two looks at the object alone.
VZ_ROUTINE(get_winner_ochar) {
  VZ_BEGIN(get_winner_ochar);
  {
    u32 mode = static_cast<u16>(mode_of_play.get());
    // A negative mode has become a large unsigned number by the cast above, so it falls back to
    // normal play too.
    if (mode > static_cast<u32>(kModeTournament)) mode = kModeNormal;
    const u32 side = winner_side();
    const u32 o = player(side).obj.get();
    if (mode == static_cast<u32>(kModeTwoOnTwo)) {
      rA0 = static_cast<u32>(o ? obj(o).ochar : kNoTeamObject);
      VZ_END;
    }
    // This tests player 1's object whichever side won. Without it the chosen character is the
    // answer and the flags are not consulted.
    if (!p1_obj.get()) {
      rA0 = static_cast<u32>((side ? p2_char : p1_char).get());
      VZ_END;
    }
    const u32 p = player(side).proc.get();
    const u32 flags = p ? static_cast<u16>(fighter(p).pflags) : 0;
    i16 id = o ? obj(o).ochar : (side ? p2_char : p1_char).get();
    // The flags overrule the id on the object, so a flagged winner whose object carries another
    // fighter's ochar still gets his own name. With both flags set, 27 wins.
    if (flags & kFlagRarazerad)
      id = kColourChanger;
    else if (flags & kFlagShapeShifter)
      id = kShapeShifter;
    rA0 = static_cast<u32>(id);
  }
  VZ_END;
}

VZ_ROUTINE(get_winner_text) {
  VZ_BEGIN(get_winner_text);
  // Teams are answered before any fighter is looked up, so rA0 is not set on this path.
  if (mode_of_play.get() == kModeTwoOnTwo) {
    rA8 = (winner_status.get() == 1 ? s_team_1_wins : s_team_2_wins).addr();
    VZ_END;
  }
  call(a_get_winner_ochar);
  // The remainder keeps any id inside the table: 37 reads row 0, and -1, taken as 65535, reads row
  // 8.
  rA8 = winner_texts.get(static_cast<u16>(rA0) % winner_texts.count());
  VZ_END;
}

// The common pause: 211 to 390 ticks, the longer while the announcer or a track still plays.
// The count lives on the process stack; the caller's registers are kept.
VZ_ROUTINE(wait_for_bonusv) {
  VZ_BEGIN(wait_for_bonusv);
  push(0);
  VZ_SLEEP(kBonusPause);
  // The body runs before the test, so even in silence the pause is 211 ticks; with sound still
  // playing it ends at 210 + 180.
  do {
    VZ_SLEEP(1);
    // Replaces the top word in place, which is the word the loop's test reads.
    push(pop() + 1);
  } while ((bTrackPlaying.get() || bStreamPlaying.get()) && stack_word(rA13, 0) < kBonusStretch);
  // The count comes off before the return, leaving the stack as the caller had it.
  pop();
  VZ_RETS;
}

VZ_ROUTINE(bonus_count) {
  VZ_BEGIN(bonus_count);
  gstate.set(kStateBonus);
  // Equal bars make the draw, whatever winner_status holds.
  if (p1_bar.get() == p2_bar.get()) {
    VZ_PRINT(a_p15_centered, s_draw.addr(), kDrawAt);
    VZ_SLEEP(kDrawTicks);
  } else {
    VZ_SLEEP(kWinnerTextDelay);
    call(a_get_winner_text);
    rA9 = kWinnerTextAt;
    VZ_JSRP(a_p15_centered);
    // Kept when the later texts are removed.
    for (u32 q = objlst2.get(); q; q = obj(q).olink)
      if (static_cast<u16>(obj(q).oid) == kTextId) obj(q).oid = static_cast<i16>(kKeptTextId);
    // The winner is worked out again here rather than trusting rA0 across the print. Id 25 has a
    // call of its own; for the others winner_row turns the id into what triple_sound takes in rA0.
    call(a_get_winner_ochar);
    if (rA0 == kFinalBossChar) {
      rsnd_vo_bonus_win();
    } else {
      rA0 = content::winner_row(rA0);
      triple_sound();
    }
    VZ_SLEEP(kAnnouncerDelay);
    // The bars differ on this branch, so at most one of them can be full.
    if (p1_bar.get() == kBarFull || p2_bar.get() == kBarFull) {
      triple_sound(snd::kFullBar);
    }
    VZ_JSRP(a_wait_for_bonusv);
    // Only a winning side that is still in play marks the round: the loser's mark becomes -1, and
    // the winner's becomes 1 on a full bar. Otherwise the winner's mark keeps its earlier value.
    if (player(winner_side()).state.get() == kPlayerIn) {
      (winner_side() ? p1_perfect : p2_perfect).set(-1);
      if (player(winner_side()).bar.get() == kBarFull) {
        (winner_side() ? p2_perfect : p1_perfect).set(1);
        VZ_PRINT(a_pds_centered, s_spotless.addr(), kSpotlessAt);
        triple_sound(snd::kSpotless);
        VZ_JSRP(a_wait_for_bonusv);
      }
    }
    if (f_death.get() != 0) {
      remove_objects(kTextId);
      create_fx(static_cast<u32>(caption_of(f_final_act.get())));
      VZ_SLEEP(2);
      VZ_JSRP(a_wait_for_bonusv);
    }
  }
  // With neither side at two wins the match goes on, so the screen is cleared here: at 1 to 1 it
  // is emptied, at 2 to 0 it is left standing for the caller.
  if (p1_matchw.get() != 2 && p2_matchw.get() != 2) {
    murder();
    f_doscore.set(0);
    f_auto_erase.set(1);
    murder_myoinit_score();
  }
  VZ_RETS;
}

}  // namespace vz
