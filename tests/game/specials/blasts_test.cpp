// The growing blasts, the puddle, the grenades, the fire trail, the growing fireballs, the skulls
// and the fire columns on two fighters, with scripted strike checks: each row's action word and
// end, the growth boxes and a strike in them, the grenades' order and fall, the trail's cadence,
// the columns' places and single hit, the skull's first test and the puddle's bosses and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/data/vars.h"
#include "game/flow/game_flow.h"
#include "game/kernel/players.h"
#include "game/kernel/proc.h"
#include "game/kernel/sound_req.h"
#include "game/specials/blasts.h"
#include "host/machine/regs.h"
#include "tests/game/specials/blast_duel.h"

namespace vz {
namespace blast_duel {

// One record shared by the scripted routines, which append to it, and the tests, which set its
// script and read its calls. fresh() assigns an empty record, so a script has to be set after
// fresh() and before the frames it should affect.
Checks& checks() {
  static Checks c;
  return c;
}
u32 thrown_row = 0;
bool thrower_back = false;

namespace {
// Stands in for a strike check. It reads its arguments from the registers the caller left: rA0 the
// strike, rA1 and rA2 the box words of a boxed check, rA8 the tested picture, rA13 the process
// whose opponent is the victim. The answer goes back in rC and rB2.
void answer(char kind) {
  Checks& s = checks();
  const u32 victim = fighter(rA13).popp_obj;
  // The call is recorded before the answer is worked out, because the count below has to include
  // it. Without a victim the character is stored as 0xFFFF.
  s.calls.push_back({kind, rA0, kind == 'b' ? u32{rA1} : 0u, kind == 'b' ? u32{rA2} : 0u,
                     obj_x(obj(rA8)), obj_y(obj(rA8)),
                     static_cast<u16>(victim ? obj(victim).ochar : -1), obj(rA8).oshape});
  bool hit = s.range >= 0 && victim && std::abs(obj_x(obj(rA8)) - obj_x(obj(victim))) <= s.range;
  if (kind == 'b' && s.hit_box >= 0) {
    u32 n = 0;
    for (const Check& c : s.calls) n += c.kind == 'b';
    // A scripted box number replaces the distance answer for boxed checks. With hit_box 3 the
    // first two boxed checks miss, however near the victim is, and the third connects.
    hit = static_cast<i32>(n) == s.hit_box;
  }
  rC = hit ? 1 : 0;
  // A block is reported only together with a contact, so setting blocked changes nothing on a
  // miss.
  rB2 = hit && s.blocked ? 1 : 0;
}
}  // namespace

VZ_ROUTINE(blast_duel_check) {
  VZ_BEGIN(blast_duel_check);
  answer('a');
  VZ_END;
}
VZ_ROUTINE(blast_duel_box) {
  VZ_BEGIN(blast_duel_box);
  answer('b');
  VZ_END;
}
// Runs the zap row as a subroutine in the thrower's own process, raises the flag the tests' loops
// wait for, then parks so that the process does not end when the throw does.
VZ_ROUTINE(blast_duel_thrower) {
  VZ_BEGIN(blast_duel_thrower);
  rA0 = thrown_row;
  VZ_JSRP(a_do_zap);
  thrower_back = true;
  VZ_JUMP(a_wait_forever);
}

}  // namespace blast_duel

namespace blasts_test {

using blast_duel::BlastDuel;
using blast_duel::checks;

constexpr u16 kPuddleP1 = 0x707, kTrailBlast = 0x10D;

class Blasts : public BlastDuel {};

// Counts the processes with the row's id after each frame and keeps the peak. The thrower and his
// pictures can end in either order, so the loop waits for both; the cap of 400 frames turns a
// throw that never ends into a failure, not a hang.
TEST_F(Blasts, EachRowTakesItsActionFiresItsPicturesAndEnds) {
  struct Case {
    u32 row;
    i16 ch, action;
    u16 id;    // the process its pictures run as
    u32 most;  // of them at once
  } const cases[] = {
      {12, 4, 0x1A, kProjIdP1, 1},  {42, 21, 0x1A, kProjIdP1, 1}, {43, 21, 0x26, kPuddleP1, 1},
      {25, 5, 0x18, kProjIdP1, 1},  {26, 5, 0x19, kProjIdP1, 1},  {61, 5, 0x18, kProjIdP1, 2},
      {62, 5, 0x18, kProjIdP1, 2},  {24, 11, 0x17, kProjIdP1, 1}, {22, 13, 0x13, kProjIdP1, 1},
      {23, 13, 0x14, kProjIdP1, 1}, {19, 12, 0x10, kProjIdP1, 1}, {20, 12, 0x11, kProjIdP1, 2},
      {21, 12, 0x12, kProjIdP1, 3}, {18, 12, 0x0F, kColumnId, 4}, {8, 4, 0x07, kProjIdP1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    fresh();
    throw_row(c.row, c.ch, 300);
    frame();
    EXPECT_EQ(fd(0).paction, c.action);
    u32 most = 0, n = 0;
    do {
      frame();
      most = std::max(most, count_id(c.id));
    } while ((!blast_duel::thrower_back || count_id(c.id)) && ++n < 400);
    EXPECT_TRUE(blast_duel::thrower_back);
    EXPECT_EQ(most, c.most);
    EXPECT_EQ(count_id(c.id), 0u) << "everything it made has ended";
  }
}

// Each case connects on one chosen growth box or on none. Row 12 with hit_box 3 must record three
// boxes and no applying check; with -1 it records its five boxes and then the checks of the
// flight.
TEST_F(Blasts, AStrikeInAGrowthStepSkipsTheFlightAndTheThrowerEndsAsUsual) {
  const u32 halvor[5][2] = {{0x002D0060, 0x00100028},
                            {0x002D0060, 0x00100028},
                            {0x002D0088, 0x00100050},
                            {0x002D00A4, 0x0010006C},
                            {0x002D00B5, 0x00100066}};
  const u32 wendo[4][2] = {{0x00090039, 0x00200029},
                           {0x000E0080, 0x00130071},
                           {0x001000A4, 0x0013005F},
                           {0x001000D0, 0x00130071}};
  struct Case {
    u32 row;
    i16 ch;
    i32 hit_box;  // -1: it grows without a hit and flies
  } const cases[] = {{12, 4, 1},  {12, 4, 3},  {12, 4, 5},  {12, 4, -1},
                     {22, 13, 1}, {23, 13, 4}, {22, 13, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " box " + std::to_string(c.hit_box));
    fresh();
    checks().hit_box = c.hit_box;
    throw_row(c.row, c.ch, 300);
    EXPECT_LT(until_back(), 400u);
    const u32 steps = c.ch == 4 ? 5 : 4;
    // Stops the case here on a wrong count, since the loop below uses the same index into the
    // tables of five and four steps.
    ASSERT_EQ(boxes(), c.hit_box > 0 ? static_cast<u32>(c.hit_box) : steps);
    for (u32 k = 0; k < boxes(); ++k) {
      // Indexing the whole call list works because the growth boxes are recorded before any check
      // made in flight.
      const blast_duel::Check& b = checks().calls[k];
      EXPECT_EQ(b.strike, c.ch == 4 ? 0x13u : 0x11u);
      EXPECT_EQ(b.box, c.ch == 4 ? halvor[k][0] : wendo[k][0]) << k;
      EXPECT_EQ(b.size, c.ch == 4 ? halvor[k][1] : wendo[k][1]) << k;
    }
    EXPECT_EQ(applied() > 0, c.hit_box < 0) << "only a flight tests as it goes";
    if (c.ch == 13) {
      // Wendo Pello's fireball grows in his hand: each step is tested on a picture of its own.
      std::set<u32> shapes;
      for (u32 k = 0; k < boxes(); ++k) shapes.insert(checks().calls[k].shape);
      EXPECT_EQ(shapes.size(), boxes());
    }
    // The thrower can be back while his shot is still flying, so it gets up to 200 more frames to
    // end.
    for (u32 n = 0; n < 200 && count_id(kProjIdP1); ++n) frame();
    EXPECT_EQ(count_id(kProjIdP1), 0u);
  }
}

// A strike in a growth step sounds twice, from the thrower and from the projectile that starts
// at its contact: each the fighter sound the check asks for, 4 on a hit and 3 when blocked,
// though the check ran in the thrower's process and not the projectile's.
TEST_F(Blasts, AStrikeInAGrowthStepSoundsAsTheCheckSaidInBothProcesses) {
  // Learns which host calls a fighter sound makes by asking for it 64 times and keeping the
  // distinct ones, so a sound that varies between requests can still be recognised. The registers
  // are loaded again each time, so no request depends on what the last one left in them.
  const auto words_of = [this](u32 sound) {
    fake_host.calls.clear();
    for (u32 k = 0; k < 64; ++k) {
      rA13 = p(0);
      rA8 = player(0).obj.get();
      ochar_sound_of(sound);
    }
    return std::set<std::string>(fake_host.calls.begin(), fake_host.calls.end());
  };
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "hit");
    fresh();
    // The character is set before sampling, as throw_row sets it too late for that.
    od(0).ochar = 4;
    const std::set<std::string> hit = words_of(4), block = words_of(3);
    // An empty set would let the expectation of zero sounds pass without proving anything.
    ASSERT_FALSE(hit.empty());
    ASSERT_FALSE(block.empty());
    checks().hit_box = 2;
    checks().blocked = blocked;
    // Drops the sampled calls, which would otherwise be counted as sounds of the throw.
    fake_host.calls.clear();
    throw_row(12, 4, 300);
    EXPECT_LT(until_back(), 400u);
    u32 hits = 0, blocks = 0;
    for (const std::string& call : fake_host.calls)
      hits += hit.count(call), blocks += block.count(call);
    EXPECT_EQ(hits, blocked ? 0u : 2u);
    EXPECT_EQ(blocks, blocked ? 2u : 0u);
  }
}

// Speeds are 16.16 fixed point and negative is upward, so -0x60000 climbs at 6 px/tick and
// -0x30000 at 3. The higher toss must come first in both double rows.
TEST_F(Blasts, TheDoubleTossThrowsTheHighGrenadeFirstAndTheyFallAlike) {
  struct Case {
    u32 row;
    std::vector<i32> first_yvel;  // each grenade's, in order
    u32 apart;                    // ticks between them
  } const cases[] = {{25, {-0x60000}, 0},
                     {26, {-0x30000}, 0},
                     {61, {-0x60000, -0x30000}, 1},
                     {62, {-0x60000, -0x30000}, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    fresh();
    throw_row(c.row, 5, 400);
    std::vector<u32> seen, at, pics;
    std::vector<i32> yvel;
    for (u32 n = 0; n < 60; ++n) {
      // The speeds before the frame are saved for the grenades known so far. New ones are added
      // after the comparison, so before and pics have the same length while they are compared.
      std::vector<i32> before;
      for (const u32 pic : pics) before.push_back(obj(pic).oyvel);
      frame();
      // Each grenade's fall is measured once, in the frame after it was found: -0x60000 must
      // become -0x5A000. With throws one tick apart the first is still the newest here, as the
      // second is added further down.
      for (size_t k = 0; k < pics.size(); ++k)
        if (std::find(seen.begin(), seen.end(), seen[k]) != seen.end() &&
            proc(seen[k]).pa8 == pics[k] && static_cast<u16>(proc(seen[k]).procid) == kProjIdP1 &&
            k + 1 == pics.size() && n == at[k] + 1) {
          EXPECT_EQ(obj(pics[k]).oyvel - before[k], 0x6000) << "gravity 0.375";
        }
      // A grenade counts from the frame its picture has sideways speed, so one still held is
      // passed over and the speed read is that of its launch.
      for (u32 q = active.get(); q; q = proc(q).plink)
        if (static_cast<u16>(proc(q).procid) == kProjIdP1 &&
            std::find(seen.begin(), seen.end(), q) == seen.end() && proc(q).pa8 &&
            obj(proc(q).pa8).oxvel) {
          seen.push_back(q);
          at.push_back(n);
          pics.push_back(proc(q).pa8);
          yvel.push_back(obj(proc(q).pa8).oyvel);
        }
    }
    ASSERT_EQ(yvel.size(), c.first_yvel.size());
    for (size_t k = 0; k < yvel.size(); ++k) EXPECT_EQ(yvel[k], c.first_yvel[k]) << k;
    if (at.size() == 2) {
      // One tick of slack either way: row 62 may throw its second grenade 9 to 11 ticks after the
      // first.
      EXPECT_NEAR(static_cast<double>(at[1] - at[0]), c.apart, 1.0);
    }
  }
}

// An explosion is new when its process was not there the frame before, so one that lasts several
// frames counts once. One every four ticks makes 6 in the 24 frames watched.
TEST_F(Blasts, TheFireTrailsInvisibleCarrierLeavesAnExplosionEveryFourTicks) {
  throw_row(24, 11, 400);
  u32 carrier = 0;
  for (u32 n = 0; n < 40 && !carrier; ++n) {
    frame();
    carrier = find_id(kProjIdP1);
  }
  ASSERT_NE(carrier, 0u);
  frames(2);
  EXPECT_EQ(proj(carrier).panirate, 0xFFF);
  EXPECT_EQ(proj(carrier).paction, 0x17);
  std::set<u32> last;
  u32 made = 0;
  for (u32 n = 0; n < 24; ++n) {
    frame();
    std::set<u32> now;
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (static_cast<u16>(proc(q).procid) == kTrailBlast) {
        now.insert(q);
        made += last.count(q) ? 0 : 1;
      }
    last = now;
  }
  EXPECT_EQ(made, 6u);
}

// Each explosion the trail leaves is drawn at depth 1 for its first two ticks, then at depth 0
// until it goes.
TEST_F(Blasts, TheFireTrailsExplosionsStandAtDepthOneForTwoTicksThenAtZero) {
  throw_row(24, 11, 400);
  // Each explosion's depth a frame, from its first frame to its last.
  std::map<u32, std::vector<i32>> living;  // by process record
  // Holds the depth lists of explosions that have gone. Those still alive after the last frame are
  // left out, since their final depth is not known yet.
  std::vector<std::vector<i32>> ended;
  for (u32 n = 0; n < 80; ++n) {
    frame();
    std::map<u32, std::vector<i32>> now;
    for (u32 q = active.get(); q; q = proc(q).plink)
      if (static_cast<u16>(proc(q).procid) == kTrailBlast && proc(q).pa8) {
        now[q] = living.count(q) ? living[q] : std::vector<i32>{};
        now[q].push_back(obj(proc(q).pa8).ozval);
      }
    for (const auto& [q, seen] : living)
      if (!now.count(q)) ended.push_back(seen);
    living = now;
  }
  // Without this minimum the loop below could pass with nothing to look at.
  ASSERT_GE(ended.size(), 3u);
  for (std::size_t i = 0; i < ended.size(); ++i) {
    const std::vector<i32>& seen = ended[i];
    ASSERT_GE(seen.size(), 4u) << "explosion " << i;
    EXPECT_EQ(seen[0], 1) << "explosion " << i;
    EXPECT_EQ(seen[1], 1) << "explosion " << i;
    EXPECT_EQ(seen[2], 0) << "explosion " << i;
    EXPECT_EQ(seen.back(), 0) << "explosion " << i;
  }
}

// The thrower stands at x 100 and the columns 96 px apart, at 387, 291 and 195, or mirrored when
// the opponent is on his left. Where nothing connects, the set folds a column's repeated checks
// into one place; where everything in range connects, the calls are counted, one for each of three
// columns.
TEST_F(Blasts, TheColumnsStandBeyondHimStepBackStrikeOnceAndNeverABoss) {
  struct Case {
    i32 gap;    // where the opponent stands from the thrower
    i16 ch;     // the opponent
    i32 range;  // -1: nothing connects
    std::set<i32> xs;
    u32 checks;
  } const cases[] = {
      {150, 5, -1, {100 + 287, 100 + 191, 100 + 95}, 0},
      {-150, 5, -1, {100 - 287, 100 - 191, 100 - 95}, 0},
      {150, 5, 1000, {100 + 287, 100 + 191, 100 + 95}, 3},
      {150, 24, 1000, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gap) + " " + std::to_string(c.ch));
    fresh();
    od(1).ochar = c.ch;
    checks().range = c.range;
    throw_row(18, 12, c.gap);
    od(1).ochar = c.ch;
    u32 n = 0;
    do frame();
    while ((!blast_duel::thrower_back || count_id(kColumnId)) && ++n < 400);
    EXPECT_EQ(count_id(kColumnId), 0u);
    std::set<i32> xs;
    u32 struck = 0;
    for (const blast_duel::Check& k : checks().calls) {
      EXPECT_EQ(k.strike, 0x12u);
      xs.insert(k.x);
      ++struck;
    }
    if (c.range < 0) {
      EXPECT_EQ(xs, c.xs);
    } else {
      EXPECT_EQ(struck, c.checks) << "one hit a column";
    }
  }
}

// The opponent's character and action are set before the first frame, and only the first recorded
// check is judged. An ordinary opponent gets the boxed check at once; character 24, or action
// 0x402, gets the applying check first.
TEST_F(Blasts, TheSkullTestsAtOnceUnlessTheOpponentTurnsProjectilesBack) {
  struct Case {
    i16 ch, action;
    char first;
  } const cases[] = {{5, 0, 'b'}, {24, 0, 'a'}, {5, 0x402, 'a'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    fresh();
    throw_row(19, 12, 300);
    od(1).ochar = c.ch;
    fd(1).paction = c.action;
    for (u32 n = 0; n < 60 && checks().calls.empty(); ++n) frame();
    ASSERT_FALSE(checks().calls.empty());
    EXPECT_EQ(checks().calls.front().kind, c.first);
    if (c.first == 'b') {
      EXPECT_EQ(checks().calls.front().box, 0x00150057u);
    }
  }
}

// The round's end and the contact are switched on once the puddle exists, so they act on the
// puddle and not on the throw. A finished round must end it within 20 ticks, untested, where an
// undisturbed one lasts 80 to 110.
TEST_F(Blasts, ThePuddleNeverTestsABossDissolvesAtTheRoundsEndAndGivesItsEdges) {
  struct Case {
    i16 ch;
    bool round_over, contact;
    bool tested;
    u32 lives_at_least, lives_at_most;  // ticks of the puddle process
  } const cases[] = {{5, false, false, true, 80, 110},
                     {24, false, false, false, 80, 110},
                     {5, true, false, false, 0, 20},
                     {5, false, true, true, 0, 110}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + (c.round_over ? " over" : "") +
                 (c.contact ? " contact" : ""));
    fresh();
    winner_status.set(0);
    throw_row(43, 21, 120);
    od(1).ochar = c.ch;
    u32 n = 0;
    while (!find_id(kPuddleP1) && n++ < 60) frame();
    ASSERT_TRUE(find_id(kPuddleP1));
    const u32 puddle = find_id(kPuddleP1);
    if (c.round_over) winner_status.set(1);
    if (c.contact) checks().range = 1000;
    u32 life = 0;
    // The cap of 200 lies above the longest life allowed, so a puddle that never ends fails the
    // upper bound.
    while (find_id(kPuddleP1) && life < 200) {
      frame();
      ++life;
    }
    EXPECT_GE(life, c.lives_at_least);
    EXPECT_LE(life, c.lives_at_most);
    bool tested = false;
    for (const blast_duel::Check& k : checks().calls) tested |= k.strike == 0x18;
    EXPECT_EQ(tested, c.tested);
    if (c.contact) {
      // The picture's left and right edge (the test's pictures have no width).
      EXPECT_NE(proc(p(1)).pa10, 0u);
      // Compared as signed numbers, since an edge can lie left of x 0.
      EXPECT_LE(static_cast<i32>(proc(p(1)).pa10), static_cast<i32>(proc(p(1)).pa11));
    }
    (void)puddle;
    // Cleared so that the next case or test does not begin with the round already over.
    winner_status.set(0);
  }
}

}  // namespace blasts_test
}  // namespace vz
