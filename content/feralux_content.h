// The animal finishing move's scripts, the one place they are written down: the palette-morph
// scripts of fighters 0 to 14, the animal animations of the others, the fixed-frame walking loops
// and strike, the spray particle and the pieces. Frames are poses of the fighter's own bank or the
// change-of-form frames of its body group (the first of which carries the animal's palette); the
// rows below say what part structure each script must have, and check() proves it. Header-only
// constant data; the game writes the scripts into game memory from it.
#pragma once

#include <array>
#include <cstdint>

#include "content/pose_content.h"
#include "content/roster.h"

namespace vz::content::feralux {

namespace po = vz::content::poses;
using P = po::Pose;

inline constexpr int kCharacters = roster::kFighters;

// Script items: a pose of the fighter's bank (0 and up), or one of these. kMove takes two items
// (dx, dy), kNoWait and kSlave and kSlani one frame item, kLoopTo the item index the part loops
// back to (the loop closes the part instead of an end word).
inline constexpr int16_t kEnd = -1, kMove = -2, kNoWait = -3, kStab = -4, kLoopTo = -5,
                         kPalNext = -6, kSlave = -7, kSlani = -8;
// Change-of-form frame k (0 to 4) of the bank's body group: a 12-byte header with a palette.
inline constexpr int16_t kForm0 = -20;
constexpr int16_t form(int k) { return int16_t(kForm0 - k); }
constexpr bool is_form(int16_t item) { return item <= kForm0 && item > kForm0 - 5; }
constexpr int16_t pz(P p) { return int16_t(p); }

inline constexpr int kMaxItems = 72;
struct Script {
  std::array<int16_t, kMaxItems> items;
  int count;
};
namespace detail {
template <typename... T>
constexpr Script def(T... items) {
  return {{int16_t(items)...}, int(sizeof...(items))};
}
}  // namespace detail

// What a part must hold: frames shown, the frames its loop repeats (0: it ends in an end word),
// and the commands counted in it.
struct PartNeed {
  int frames, loop_frames = 0, moves = 0, nowaits = 0, stabs = 0, palettes = 0, slaves = 0,
              slanis = 0;
};
inline constexpr int kMaxParts = 5;
struct Need {
  int parts;
  std::array<PartNeed, kMaxParts> part;
};

// The scripts by name.
// clang-format off
enum class Anim : int {
  morph0, morph1, morph2, morph3, morph4, morph5, morph6, morph7, morph8, morph9, morph10, morph11, morph12,
  morph13, morph14,
  nessara, zare, zophira, tulvek, derod, grisk, dido, zorrin, tyvask, bram,
  dizoroda_walk, dizoroda_strike, zavivar_walk,
};
// clang-format on
inline constexpr int kAnims = 28;

// The morph script of fighter ch (0 to 14).
constexpr Anim morph_of(int ch) { return Anim(ch); }

// Part 1 of every morph: the animal forming out of the fighter, five frames (six for 13).
#define VZ_FERALUX_MORPH \
  form(0), pz(P::duck_half), pz(P::duck), pz(P::jump_tuck), pz(P::flip_forward)

constexpr Script script(Anim a) {
  using detail::def;
  constexpr int16_t E = kEnd, M = kMove, N = kNoWait, L = kLoopTo;
  switch (a) {
    case Anim::morph0:
      return def(VZ_FERALUX_MORPH, E,  //
                 M, 20, -10, pz(P::sweep), M, 20, -10, pz(P::duck_kick_low), M, 20, -10,
                 pz(P::duck_punch), E, M, -20, 10, pz(P::duck_punch), M, -20, 10,
                 pz(P::duck_kick_low), M, -20, 10, pz(P::sweep), pz(P::flip_forward), E,  //
                 pz(P::jump_tuck), pz(P::duck), pz(P::duck_half), form(0), E);
    case Anim::morph1:
      return def(VZ_FERALUX_MORPH, E, pz(P::jump_tuck), pz(P::flip_over), pz(P::jump_kick),
                 pz(P::flip_kick), pz(P::jump_punch), pz(P::knocked_air), L, 6);
    case Anim::morph2:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), E, pz(P::duck_kick_high),
                 pz(P::duck_kick_low), pz(P::duck_punch), pz(P::sweep), pz(P::duck_block),
                 pz(P::duck_turn), L, 12);
    case Anim::morph3:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), pz(P::duck_kick_low), E,
                 pz(P::duck_kick_high), pz(P::duck_punch), pz(P::sweep), pz(P::duck_block), L, 11,
                 pz(P::duck), E);
    case Anim::morph4:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), pz(P::duck_kick_low), E,
                 pz(P::duck_kick_high), M, 0, 8, pz(P::duck_punch), M, 0, 8, pz(P::sweep),
                 pz(P::duck_block), pz(P::duck_turn), L, 18);
    case Anim::morph5:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), E, pz(P::duck_kick_low), E);
    case Anim::morph6:
      return def(VZ_FERALUX_MORPH, E, pz(P::duck_turn), pz(P::duck_block), L, 6, pz(P::duck_punch),
                 pz(P::duck_kick_high), pz(P::duck_kick_low), kStab, pz(P::sweep), L, 10);
    case Anim::morph7:  // the bat: its wings beating
      return def(VZ_FERALUX_MORPH, E, pz(P::jump_tuck), pz(P::flip_kick), pz(P::knocked_air),
                 pz(P::jump_kick), pz(P::flip_over), pz(P::jump_punch), pz(P::knocked_air), L, 7);
    case Anim::morph8:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), pz(P::duck_kick_high),
                 pz(P::duck_kick_low), pz(P::duck_turn), E, pz(P::duck_kick_low),
                 pz(P::duck_kick_high), pz(P::duck_punch), pz(P::sweep), pz(P::duck), E);
    case Anim::morph9:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), E, pz(P::duck_kick_high),
                 pz(P::duck_kick_low), E, pz(P::duck_punch), pz(P::sweep), pz(P::duck_block), L, 12,
                 pz(P::duck), E);
    case Anim::morph10:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), pz(P::duck_kick_low), N,
                 pz(P::duck_kick_high), E, pz(P::duck_turn), pz(P::duck), E);
    case Anim::morph11:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), pz(P::duck_kick_high), E);
    case Anim::morph12:
      return def(VZ_FERALUX_MORPH, E, pz(P::sweep), pz(P::duck_punch), pz(P::duck_kick_high),
                 pz(P::duck_kick_low), E, pz(P::duck_kick_low), pz(P::duck_kick_high),
                 pz(P::duck_punch), pz(P::sweep), E);
    case Anim::morph13:
      return def(VZ_FERALUX_MORPH, pz(P::sweep), E, pz(P::duck_punch), pz(P::duck_kick_high),
                 pz(P::duck_kick_low), E, pz(P::duck_turn), pz(P::duck), E);
    case Anim::morph14:
      return def(VZ_FERALUX_MORPH, E, pz(P::run), pz(P::sweep), pz(P::duck_punch),
                 pz(P::duck_kick_low), pz(P::duck_kick_high), pz(P::duck_turn), pz(P::duck), L, 6);
    // Animations of the transform style (the fighter's own object or a separate animal).
    case Anim::nessara:  // 9/2: the animal rising, the leap, the ride
      return def(pz(P::duck), pz(P::duck_half), pz(P::duck), pz(P::duck_block), pz(P::duck_turn),
                 pz(P::duck), pz(P::duck_half), pz(P::jump_tuck), pz(P::duck), pz(P::duck_block),
                 pz(P::duck_turn), pz(P::duck), pz(P::duck_half), pz(P::jump_tuck), pz(P::duck),
                 pz(P::duck_block), pz(P::duck_turn), E, pz(P::jump_tuck), pz(P::flip_forward), E,
                 pz(P::jump_kick), pz(P::jump_punch), L, 21);
    case Anim::zare:  // 12/2: the spinning animal
      return def(pz(P::turn), pz(P::duck_turn), pz(P::flip_over), pz(P::flip_forward), pz(P::turn),
                 pz(P::duck_turn), pz(P::flip_over), pz(P::flip_forward), pz(P::turn),
                 pz(P::duck_turn), pz(P::flip_over), E, pz(P::roundhouse), pz(P::flip_kick),
                 pz(P::roundhouse), pz(P::flip_kick), pz(P::roundhouse), pz(P::flip_kick), E,
                 pz(P::jump_kick), pz(P::flip_over), pz(P::jump_kick), pz(P::flip_over),
                 pz(P::jump_kick), pz(P::flip_over), E, pz(P::turn), pz(P::duck_turn), pz(P::duck),
                 E);
    case Anim::zophira:  // 25/2: the skunk, then the spray's drops
      return def(pz(P::duck), pz(P::duck_half), pz(P::duck_turn), pz(P::duck_block),
                 pz(P::duck_turn), pz(P::duck_half), pz(P::duck), E, pz(P::jump_tuck),
                 pz(P::flip_over), pz(P::jump_tuck), pz(P::flip_over), pz(P::jump_tuck), E);
    case Anim::tulvek:  // 34/2: hovering, the dive, the climb back
      return def(pz(P::jump_tuck), pz(P::jump_kick), E, pz(P::flip_forward), pz(P::flip_over),
                 pz(P::flip_kick), pz(P::jump_kick), pz(P::flip_forward), pz(P::flip_over),
                 pz(P::jump_punch), E, pz(P::jump_punch), pz(P::flip_over), pz(P::flip_forward),
                 pz(P::jump_kick), pz(P::flip_kick), pz(P::flip_over), pz(P::jump_tuck), E);
    case Anim::derod:  // 35/2: the cannon-animal settling, then firing
      return def(pz(P::duck), pz(P::duck_half), pz(P::duck), pz(P::duck_block), pz(P::duck_punch),
                 pz(P::duck), E, pz(P::push), pz(P::punch_low), pz(P::push), pz(P::punch_low),
                 pz(P::push), E);
    case Anim::grisk:  // 36/2: the anteater, its snout on a slave object
      return def(kSlave, pz(P::grab), kPalNext, form(0), E,  //
                 kSlani, pz(P::jab_half), pz(P::duck), kSlani, pz(P::punch_low), pz(P::duck_punch),
                 kSlani, pz(P::grab), pz(P::duck), kSlani, pz(P::push), pz(P::duck_punch), E,  //
                 kSlani, pz(P::grab), pz(P::duck_block), kSlani, pz(P::push), pz(P::duck_turn),
                 kSlani, pz(P::grab), pz(P::duck_block), E,  //
                 kSlani, pz(P::jab_half), pz(P::duck), kSlani, pz(P::grab), pz(P::duck_half),
                 kSlani, pz(P::push), pz(P::duck), kSlani, pz(P::grab), pz(P::duck_half), kSlani,
                 pz(P::jab_half), pz(P::duck), E);
    case Anim::dido:  // 37/2: the elephant rearing, then stamping
      return def(kPalNext, form(0), pz(P::kick_chamber), pz(P::knee), E, pz(P::kick_low),
                 pz(P::duck), E);
    case Anim::zorrin:  // 7/2: the eel coiling, the lunge, the wrap
      return def(kPalNext, form(0), pz(P::duck_turn), pz(P::duck_block), L, 2, pz(P::flip_forward),
                 pz(P::jump_kick), E, pz(P::flip_over), pz(P::knocked_air), pz(P::flip_over),
                 pz(P::knocked_air), L, 11);
    case Anim::tyvask:  // 6/2: the winged animal beating its wings
      return def(kPalNext, form(0), pz(P::jump_tuck), pz(P::flip_kick), pz(P::knocked_air),
                 pz(P::jump_kick), pz(P::jump_punch), L, 1);
    case Anim::bram:  // 4/2: the animal rising, the blow
      return def(kPalNext, form(0), pz(P::duck), pz(P::duck_half), pz(P::kick_chamber),
                 pz(P::kneel), E, pz(P::knee), pz(P::kick_high), pz(P::kick_low),
                 pz(P::kick_chamber), E);
    case Anim::dizoroda_walk:
      return def(pz(P::sweep), pz(P::duck_kick_low), pz(P::duck_punch), L, 0);
    case Anim::dizoroda_strike:
      return def(pz(P::duck_kick_high), pz(P::sweep), pz(P::duck_kick_high), pz(P::sweep),
                 pz(P::duck_kick_high), pz(P::sweep), pz(P::duck_kick_high), pz(P::sweep),
                 pz(P::duck_kick_high), pz(P::sweep), pz(P::duck_kick_high), pz(P::sweep), E);
    case Anim::zavivar_walk:  // the monkey
      return def(pz(P::duck_half), pz(P::jump_tuck), pz(P::duck), pz(P::duck_turn),
                 pz(P::duck_block), L, 0);
  }
  return {};
}
#undef VZ_FERALUX_MORPH

// The fighter whose bank an animation's frames come from.
constexpr int owner_of(Anim a) {
  constexpr std::array<int, kAnims> kOwners = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                               10, 11, 12, 13, 14, 15, 16, 17, 20, 22,
                                               23, 26, 28, 29, 31, 18, 18, 19};
  return kOwners[size_t(a)];
}

// Part structure every script must have.
constexpr Need need_of(Anim a) {
  using PN = PartNeed;
  switch (a) {
    case Anim::morph0: return {4, {{PN{5}, PN{3, 0, 3}, PN{4, 0, 3}, PN{4}}}};
    case Anim::morph1: return {2, {{PN{5}, PN{6, 6}}}};
    case Anim::morph2: return {3, {{PN{5}, PN{2}, PN{6, 3}}}};
    case Anim::morph3: return {4, {{PN{5}, PN{3}, PN{4, 3}, PN{1}}}};
    case Anim::morph4: return {3, {{PN{5}, PN{3}, PN{5, 3, 2}}}};
    case Anim::morph5: return {3, {{PN{5}, PN{2}, PN{1}}}};
    case Anim::morph6: return {3, {{PN{5}, PN{2, 2}, PN{4, 4, 0, 0, 1}}}};
    case Anim::morph7: return {2, {{PN{5}, PN{7, 6}}}};
    case Anim::morph8: return {3, {{PN{5}, PN{5}, PN{5}}}};
    case Anim::morph9: return {5, {{PN{5}, PN{2}, PN{2}, PN{3, 3}, PN{1}}}};
    case Anim::morph10: return {3, {{PN{5}, PN{4, 0, 0, 1}, PN{2}}}};
    case Anim::morph11: return {2, {{PN{5}, PN{3}}}};
    case Anim::morph12: return {3, {{PN{5}, PN{4}, PN{4}}}};
    case Anim::morph13: return {3, {{PN{6}, PN{3}, PN{2}}}};
    case Anim::morph14: return {2, {{PN{5}, PN{7, 7}}}};
    case Anim::nessara: return {3, {{PN{17}, PN{2}, PN{2, 2}}}};
    case Anim::zare: return {4, {{PN{11}, PN{6}, PN{6}, PN{3}}}};
    case Anim::zophira: return {2, {{PN{7}, PN{5}}}};
    case Anim::tulvek: return {3, {{PN{2}, PN{7}, PN{7}}}};
    case Anim::derod: return {2, {{PN{6}, PN{5}}}};
    case Anim::grisk:
      return {4,
              {{PN{1, 0, 0, 0, 0, 1, 1}, PN{4, 0, 0, 0, 0, 0, 0, 4}, PN{3, 0, 0, 0, 0, 0, 0, 3},
                PN{5, 0, 0, 0, 0, 0, 0, 5}}}};
    case Anim::dido: return {2, {{PN{3, 0, 0, 0, 0, 1}, PN{2}}}};
    case Anim::zorrin: return {3, {{PN{3, 2, 0, 0, 0, 1}, PN{2}, PN{4, 2}}}};
    case Anim::tyvask: return {1, {{PN{6, 6, 0, 0, 0, 1}}}};
    case Anim::bram: return {2, {{PN{5, 0, 0, 0, 0, 1}, PN{4}}}};
    case Anim::dizoroda_walk: return {1, {{PN{3, 3}}}};
    case Anim::dizoroda_strike: return {1, {{PN{12}}}};
    case Anim::zavivar_walk: return {1, {{PN{5, 5}}}};
  }
  return {};
}

// What a script holds, part by part, as the check counts it.
struct Shape {
  int parts = 0;
  std::array<PartNeed, kMaxParts> part{};
  bool bad_item = false;  // an item no rule knows, or a command missing its operand
  bool bad_loop = false;  // a loop that goes back outside its own part
  bool first_has_pal =
      false;  // the script's first frame carries a palette (a change-of-form frame)
};
constexpr bool is_frame(int16_t item) { return item >= 0 || is_form(item); }
constexpr Shape shape_of(const Script& s) {
  Shape sh;
  int part_start = 0, first_frame = -1;
  PartNeed cur{};
  auto close = [&](PartNeed p) {
    if (sh.parts < kMaxParts) sh.part[size_t(sh.parts)] = p;
    ++sh.parts;
  };
  for (int i = 0; i < s.count; ++i) {
    const int16_t it = s.items[size_t(i)];
    auto next_frame = [&](int k) { return k < s.count && is_frame(s.items[size_t(k)]); };
    if (is_frame(it)) {
      if (first_frame < 0) first_frame = i;
      ++cur.frames;
    } else if (it == kEnd) {
      close(cur);
      cur = {};
      part_start = i + 1;
    } else if (it == kMove) {
      if (i + 2 >= s.count) sh.bad_item = true;
      ++cur.moves;
      i += 2;
    } else if (it == kNoWait || it == kSlave || it == kSlani) {
      if (!next_frame(i + 1)) sh.bad_item = true;
      if (first_frame < 0 && it == kNoWait) first_frame = i + 1;
      ++(it == kNoWait ? cur.nowaits : it == kSlave ? cur.slaves : cur.slanis);
      if (it != kNoWait)
        ++i;  // the slave's frame is not one of the main object's
      else
        ++cur.frames, ++i;
    } else if (it == kStab) {
      ++cur.stabs;
    } else if (it == kPalNext) {
      if (!next_frame(i + 1)) sh.bad_item = true;
      ++cur.palettes;
    } else if (it == kLoopTo) {
      if (i + 1 >= s.count) {
        sh.bad_item = true;
        break;
      }
      const int to = s.items[size_t(i + 1)];
      if (to < part_start || to >= i) sh.bad_loop = true;
      int looped = 0;
      for (int k = to; k < i; ++k) {
        const int16_t t = s.items[size_t(k)];
        if (t == kMove)
          k += 2;
        else if (t == kSlave || t == kSlani)
          ++k;
        else if (t == kNoWait)
          ++looped, ++k;
        else if (is_frame(t))
          ++looped;
      }
      cur.loop_frames = looped;
      close(cur);
      cur = {};
      ++i;
      part_start = i + 1;
    } else {
      sh.bad_item = true;
    }
  }
  if (cur.frames || cur.moves || cur.slanis) sh.bad_item = true;  // a part left open
  sh.first_has_pal = first_frame >= 0 && is_form(s.items[size_t(first_frame)]);
  return sh;
}

constexpr bool same(const PartNeed& a, const PartNeed& b) {
  return a.frames == b.frames && a.loop_frames == b.loop_frames && a.moves == b.moves &&
         a.nowaits == b.nowaits && a.stabs == b.stabs && a.palettes == b.palettes &&
         a.slaves == b.slaves && a.slanis == b.slanis;
}

// The first rule a script breaks: the fighter, the part (0 for the whole script) and why; an
// empty why when it is sound.
struct Fault {
  int fighter = -1, part = 0;
  const char* why = nullptr;
  constexpr bool ok() const { return why == nullptr; }
};
constexpr bool is_morph(Anim a) { return int(a) <= int(Anim::morph14); }
constexpr Fault check(Anim a, const Script& s, const Need& n) {
  const int who = owner_of(a);
  const Shape sh = shape_of(s);
  if (sh.bad_item)
    return {who, 0, "an unknown item, a command without its operand or a part left open"};
  if (sh.bad_loop) return {who, 0, "a loop that leaves its part"};
  if (is_morph(a) && !sh.first_has_pal) return {who, 1, "the first frame carries no palette"};
  if (sh.parts != n.parts) return {who, 0, "wrong number of parts"};
  for (int k = 0; k < n.parts && k < kMaxParts; ++k)
    if (!same(sh.part[size_t(k)], n.part[size_t(k)]))
      return {who, k + 1, "frames, loop or commands differ"};
  return {};
}
constexpr Fault check(Anim a) { return check(a, script(a), need_of(a)); }
constexpr Fault check_all() {
  for (int a = 0; a < kAnims; ++a)
    if (const Fault f = check(Anim(a)); !f.ok()) return f;
  return {};
}
static_assert(check_all().ok(), "every animal script has its part structure");

// The spray drops' palette (the frozen look's 0x1B: a generated bank holds 30 palettes, not 48),
// and the pose Derod's pieces and the skunk's drops show.
inline constexpr int kSprayPalette = 0x1B;
inline constexpr P kDerodPiece = P::jab_half;

}  // namespace vz::content::feralux
