#include "tools/datagen/strike_content_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>

#include "content/character_content.h"
#include "content/pose_content.h"
#include "content/poses.h"
#include "content/strike_content.h"

namespace vz::tools::datagen {

namespace {

namespace sc = content::strikes;
namespace cc = content::characters;

constexpr int kFrameW = 80, kFrameH = 112;
// World pixels of frame pixels, as the game measures a frame.
int across(int v) { return int((int64_t(v) * 0x14000) >> 16); }
int down(int v) { return int((int64_t(v) * 0x12D2D) >> 16); }

// The strike numbers the game's callers use, by character: every non-boss fighter strikes 0 to
// 0x20; the bosses' own moves and their close elbow (9 for 25 and 30, 15 for 24 and 32) name these.
int needed(int ch) {
  switch (ch) {
    case 24: return 16;
    case 25: return 11;
    case 30: return 10;
    case 32: return 16;
    default: return 33;
  }
}

// High kick, high punch, roundhouse; low kick, low punch, sweep, the crouching strikes.
constexpr int kHighStrikes[] = {0, 2, 13};
constexpr int kLowStrikes[] = {1, 3, 4, 5, 6, 7};

std::string where(int ch, int s) {
  return "character " + std::to_string(ch) + " strike " + std::to_string(s) + ": ";
}

// The victim box of character `ch` (relative to the ground line, x relative to his object), as
// the strike check measures his frame: top, bottom, half width.
struct Body {
  int top, bottom, half;
};
Body body(int ch, bool crouching) {
  const int ground = cc::kTable[size_t(ch)].ground;
  const int stand_rows = int((int64_t(ground) * 0x10000 + 0x12D2D / 2) / 0x12D2D);
  const int drop = crouching ? content::poses::drop_rows(content::poses::Pose::duck, kFrameH) : 0;
  const int yoff = kFrameH - stand_rows - drop;
  const int top = -ground - down(yoff);
  return Body{top, top + down(kFrameH), across(kFrameW) - across(kFrameW / 2)};
}

}  // namespace

Band connect_band(int ch, int strike, int victim, bool crouching) {
  const sc::Row r = sc::row_of(ch, strike);
  const int ground = cc::kTable[size_t(ch)].ground;
  const int top = -ground + r.yoff, bottom = top + r.height;
  const Body b = body(victim, crouching);
  if (!(b.top < bottom && b.bottom > top)) return {0, 0};
  int half = b.half;
  if (r.flags & sc::kSqueeze) {
    const int width = 2 * b.half;
    half -= (width >> 2) + (width >> 3);
  }
  // Victim box [d - half, d + half] against the attack box [reach - width, reach], strictly.
  return {r.reach - r.width - half, r.reach + half};
}

std::vector<std::string> check_strike_content() {
  std::vector<std::string> out;
  for (int ch = 0; ch < sc::kCharacters; ++ch) {
    const int owner = sc::list_owner(ch);
    if (sc::list_length(owner) < needed(ch))
      out.push_back(where(ch, needed(ch) - 1) +
                    "the list is shorter than the strikes the moves use");
    for (int s = 0; s < sc::list_length(owner); ++s) {
      const sc::Row r = sc::row_of(ch, s);
      const int hit = r.reactions >> 8, block = r.reactions & 0xFF;
      if (sc::empty_reaction(hit))
        out.push_back(where(ch, s) + "names reaction slot " + std::to_string(hit) +
                      ", which is empty");
      if (block >= sc::kBlockSlots)
        out.push_back(where(ch, s) + "names block slot " + std::to_string(block) +
                      ", beyond the table");
      if (r.width <= 0 || r.height <= 0)
        out.push_back(where(ch, s) + "a box of no width or height");
      // A basic strike's box holds the striking limb of the frame it is tested on.
      if (sc::strike_slot(s) < 0 || sc::boss(ch)) continue;
      const auto at = sc::strike_point_of(owner, s);
      if (!at) {
        out.push_back(where(ch, s) + "slot " + std::to_string(sc::strike_slot(s)) +
                      " has no striking frame");
        continue;
      }
      const int x = at->world.x, y = at->world.y;
      if (x < r.reach - r.width || x > r.reach || y < r.yoff || y > r.yoff + r.height)
        out.push_back(where(ch, s) + "the box misses the striking limb of its frame (" +
                      std::to_string(x) + ", " + std::to_string(y) + ")");
    }
  }
  for (int code = 0; code < 22; ++code)
    if (sc::empty_reaction(sc::combo_row(code).reactions >> 8))
      out.push_back("combo " + std::to_string(code) + ": names an empty reaction slot");
  // The close strikes reach a fighter standing anywhere up to 74 pixels away; the high strikes
  // pass over a crouching fighter of any size, the low ones and the sweep reach him.
  for (int ch = 0; ch < sc::kCharacters; ++ch) {
    if (sc::boss(ch) || sc::list_length(ch) <= 15) continue;
    for (int s : {14, 15}) {
      const Band b = connect_band(ch, s, ch, false);
      if (!(b.lo < 44 && b.hi > 74))
        out.push_back(where(ch, s) + "a close strike that misses within 74 pixels");
    }
    for (int victim = 0; victim < sc::kCharacters; ++victim) {
      if (sc::boss(victim)) continue;
      for (int s : kHighStrikes)
        if (connect_band(ch, s, victim, true).connects())
          out.push_back(where(ch, s) + "a high strike that hits character " +
                        std::to_string(victim) + " crouching");
      for (int s : kLowStrikes)
        if (!connect_band(ch, s, victim, true).connects())
          out.push_back(where(ch, s) + "a low strike that misses character " +
                        std::to_string(victim) + " crouching");
    }
  }
  return out;
}

std::string strike_band_report() {
  std::ostringstream out;
  std::set<int> grounds;
  for (int ch = 0; ch < sc::kCharacters; ++ch) grounds.insert(cc::kTable[size_t(ch)].ground);
  // One victim of each height: the first character standing at each ground offset.
  std::vector<int> victims;
  for (int g : grounds)
    for (int ch = 0; ch < sc::kCharacters; ++ch)
      if (cc::kTable[size_t(ch)].ground == g) {
        victims.push_back(ch);
        break;
      }
  out << "strike connect bands (victim x - attacker x), attacker 0, victims by height:";
  for (int v : victims) out << ' ' << v;
  out << '\n';
  for (int s = 0; s < sc::list_length(0); ++s) {
    out << "strike " << s << ':';
    for (bool crouching : {false, true}) {
      out << (crouching ? "  crouching" : "  standing");
      for (int v : victims) {
        const Band b = connect_band(0, s, v, crouching);
        if (b.connects())
          out << ' ' << b.lo + 1 << ".." << b.hi - 1;
        else
          out << " -";
      }
    }
    out << '\n';
  }
  return out.str();
}

}  // namespace vz::tools::datagen
