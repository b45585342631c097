// The animals of the animal finishing move, the one place they are written down: which animal
// each fighter turns into, where its pictures lie in his bank (after the body frames of its body
// group, kAnimalFrames each, in the order of the bank's fighters), and which picture each pose
// the animal scripts name (feralux_content.h) shows. The generator draws them (animal_art.cpp).
// Header-only constant data.
#pragma once

#include <array>
#include <cstdint>

#include "content/manifest.h"
#include "content/pose_content.h"

namespace vz::content::animals {

namespace mf = vz::data::manifest;
namespace po = vz::content::poses;

// clang-format off
enum class Kind : int {
  none,
  tiger, bear, wolf, panther, crocodile, boar, rhino, ram, lion, bull, skunk, turtle, anteater, elephant,  // four legs
  eagle, bat,         // wings
  serpent, eel,       // no legs
  scorpion, spider,   // eight legs
  monkey, gorilla,    // apes
};
// clang-format on

// The animal of fighter `ch`; none for the fighters without an animal finish.
constexpr Kind animal_of(int ch) {
  constexpr std::array<Kind, 37> kAnimals = {
      Kind::tiger,    Kind::eagle,   Kind::bear,     Kind::wolf,    Kind::panther, Kind::crocodile,
      Kind::serpent,  Kind::bat,     Kind::scorpion, Kind::boar,    Kind::rhino,   Kind::ram,
      Kind::spider,   Kind::lion,    Kind::bull,     Kind::panther, Kind::eagle,   Kind::skunk,
      Kind::scorpion, Kind::monkey,  Kind::eagle,    Kind::none,    Kind::turtle,  Kind::anteater,
      Kind::none,     Kind::none,    Kind::elephant, Kind::none,    Kind::eel,     Kind::eagle,
      Kind::none,     Kind::gorilla, Kind::none,     Kind::none,    Kind::none,    Kind::none,
      Kind::none};
  return ch >= 0 && ch < int(kAnimals.size()) ? kAnimals[size_t(ch)] : Kind::none;
}

// The animal's place among those of its bank (the bank's fighters in id order).
constexpr int animal_slot(int ch) {
  int n = 0;
  for (int c = 0; c < ch; ++c)
    if (animal_of(c) != Kind::none && mf::kIdTable[size_t(c)] == mf::kIdTable[size_t(ch)]) ++n;
  return n;
}

// The animal drawn in slot `slot` of bank `bank`, or none.
constexpr int fighter_in_slot(int bank, int slot) {
  for (int c = 0; c < 37; ++c)
    if (animal_of(c) != Kind::none && mf::kIdTable[size_t(c)] == bank && animal_slot(c) == slot)
      return c;
  return -1;
}

constexpr bool slots_fit() {
  for (int c = 0; c < 37; ++c)
    if (animal_of(c) != Kind::none && animal_slot(c) >= mf::kAnimals) return false;
  return true;
}
static_assert(slots_fit(), "a bank holds more animals than its body group has room for");

// The six pictures of an animal: forming (crouched, half made), standing, two steps, the attack,
// the leap (for the winged ones: folded, level, up, down, the dive, the glide). The skunk's leap
// is its spray's cloud and the anteater's attack and leap its reaching snout (shown on a second
// object over its body).
enum Frame : int { forming, standing, step_a, step_b, attack, leap };
static_assert(mf::kAnimalFrames == 6);

// The picture a pose of the animal scripts shows.
constexpr int frame_of(int ch, po::Pose p) {
  using P = po::Pose;
  if (animal_of(ch) == Kind::anteater && p == P::jab_half) return leap;
  if (animal_of(ch) == Kind::skunk && p == P::flip_over) return leap;
  switch (p) {
    case P::duck_half:
    case P::kneel: return forming;
    case P::duck:
    case P::duck_block:
    case P::kick_chamber:
    case P::turn:
    case P::stance: return standing;
    case P::sweep:
    case P::run:
    case P::flip_over:
    case P::jump_punch:
    case P::walk: return step_a;
    case P::duck_turn:
    case P::duck_kick_low:
    case P::duck_punch:
    case P::flip_kick:
    case P::jab_half:
    case P::knocked_air: return step_b;
    case P::jump_tuck:
    case P::flip_forward: return leap;
    default: return attack;
  }
}

// The body-group frame (counted in the group) of picture `k` of fighter `ch`'s animal.
constexpr int group_frame(int ch, int k) {
  return mf::kFirstAnimalFrame + animal_slot(ch) * mf::kAnimalFrames + k;
}

constexpr uint32_t frame_ref(int ch, po::Pose p) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], 2,
                             group_frame(ch, frame_of(ch, p)));
}

}  // namespace vz::content::animals
