// Finishing content of Tavro, Quilla, Morv, Ashtel, Halvor, Dunvar, Vaelis, Ferrox and Belvane,
// and of the building blocks they share: where a launched victim is dropped, where Tavro's
// victims stand and what they show, Dunvar's electrocution offsets, every fighter's
// electrocution loop, the remains Quilla and Ferrox leave, Morv's fixed frame and Ferrox's chest
// pieces. Scripts are lists of poses of a bank, parts closed by kEnd. Header-only constant data;
// the game builds its tables in game memory from it.
#pragma once

#include <array>
#include <cstdint>

#include "content/pose_content.h"
#include "content/roster.h"

namespace vz::content::grimtides {

namespace po = vz::content::poses;
using P = po::Pose;

inline constexpr int kCharacters = roster::kFighters;
inline constexpr int kEnd = -1;
inline constexpr int kMaxItems = 12;

struct PoseScript {
  std::array<int, kMaxItems> items;
  int count;
};

constexpr int pi(P p) { return int(p); }

// The launched-and-dropped victim's x offset on the attacker: the slim fighters closer.
constexpr int16_t drop_xoff(int ch) {
  switch (ch) {
    case 1:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12:
    case 15:
    case 16:
    case 17: return -42;
    default: return -58;
  }
}

// Tavro's first: the victim's place on him (x, y), the slim fighters closer.
struct Offset {
  int16_t x, y;
};
constexpr Offset tavro_victim_offset(int ch) {
  switch (ch) {
    case 1:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12:
    case 15:
    case 16:
    case 17: return {-46, -6};
    case 24:
    case 25:
    case 30:
    case 32: return {-64, 0};
    default: return {-52, -4};
  }
}

// Tavro's second: his own script (two parts: the grip, the throw-down) and each victim's side
// (his own bank's poses, the same two parts; thrown down, he lies dead).
inline constexpr PoseScript kTavroWinner = {
    {pi(P::grab), pi(P::grab), pi(P::push), pi(P::push), kEnd, pi(P::knee), pi(P::elbow),
     pi(P::uppercut), kEnd},
    9};
inline constexpr PoseScript kTavroVictim = {
    {pi(P::hit), pi(P::hit_low), pi(P::hit), pi(P::hit_low), kEnd, pi(P::knocked_air), pi(P::hit),
     pi(P::lying_dead), kEnd},
    9};

// Dunvar's first: the electrocuted victim's x offset on his animation points.
constexpr int16_t dunvar_victim_xoff(int ch) {
  switch (ch) {
    case 1:
    case 6:
    case 7:
    case 8:
    case 11:
    case 12:
    case 15:
    case 16:
    case 17: return -96;
    default: return -104;
  }
}

// Every fighter's electrocution loop: lit through to the bones, thrown about, lit through again.
inline constexpr PoseScript kElectrocuted = {
    {pi(P::electrocuted), pi(P::knocked_air), pi(P::electrocuted), kEnd}, 4};

// The remains: four parts as the remains process plays them (the fall, the heap three times,
// the settling, the last twitch), drawn from the bank of the fighter who leaves them.
inline constexpr PoseScript kRemains = {
    {pi(P::hit_low), pi(P::kneel), kEnd, pi(P::melting), kEnd, pi(P::crushed), pi(P::melting), kEnd,
     pi(P::crushed), kEnd},
    10};

// The remains a flame leaves (Dizoroda's second): burning where he stood, burning down, the
// bones falling in and lying there; the same parts and frame counts as the others.
inline constexpr PoseScript kBurntRemains = {
    {pi(P::burning), pi(P::burning), kEnd, pi(P::burning), kEnd, pi(P::burning), pi(P::skeleton),
     kEnd, pi(P::skeleton), kEnd},
    10};

// Morv's second shows one frame of his own bank, unflipped, while he grows into a giant: the
// stomp he comes down with.
inline constexpr P kMorvVictimFrame = P::stomp;

// Ferrox's chest pieces: the crusher's rod (the middle piece), then its base and its head (the
// lower and upper piece), each two frames.
inline constexpr std::array<P, 5> kFerroxPieces = {P::crusher_rod, P::crusher_base, P::crusher_base,
                                                   P::crusher_head, P::crusher_head};

// ---- fighters 9 to 19 ----

// Wendo Pello's second drops a curled-up copy of himself on the victim; his first leaves the
// victim's remains (the common remains).
inline constexpr P kWendoFallingFrame = P::ball_a;

// Xerin Morl's first lays down a frame of his own bank before him, on the floor where it stays:
// the block of stone the victim is struck down beside.
inline constexpr P kXerinLaidFrame = P::stone_block;

// Zare's first shakes the victim into a blur of three frames of the victim's own bank (the second
// shown again between the third and the first): shaken to pieces.
inline constexpr std::array<P, 3> kZareShakeFrames = {P::hit, P::falling_apart, P::hit_low};

// Irrath's second leaves the victim's skeleton: a normal one, and another for the shape-shifter;
// each shows its last frame.
inline constexpr PoseScript kIrNormalSkel = {{pi(P::hit), pi(P::hit_low), pi(P::skeleton), kEnd},
                                             4};
inline constexpr PoseScript kIrIrSkel = {{pi(P::hit_low), pi(P::kneel), pi(P::skeleton), kEnd}, 4};
inline constexpr int kSkeletonBank = 11;

// Derod's second drops a heavy block on the victim: a frame of his own bank.
inline constexpr P kDerodFallingFrame = P::stone_block;

// Every fighter's pose script (none for the bosses): the scripts show words from the third or
// fourth on: the sagging, the flattened heap, the last twitch.
inline constexpr PoseScript kPoseScript = {
    {pi(P::stance), pi(P::hit), pi(P::hit_low), pi(P::kneel), pi(P::crushed), pi(P::crushed), kEnd},
    7};
constexpr bool has_pose_script(int ch) { return !(ch == 24 || ch == 25 || ch == 30 || ch == 32); }

// ---- fighters 14 (first) and 17 to 36 ----

// Derod's earth: two pictures of his bank's round projectile, the second under its own palette.
inline constexpr int kEarthBank = 14;
inline constexpr std::array<int, 2> kEarthZapFrames = {0, 2};

// ---- what the finishing moves that pick their victim's frames in code show him as ----

// Each stands in for the animation of his own the move would otherwise step him through, with as
// many frames, so the move's timings hold.
enum class Look : int {
  frozen_stiff,    // Halvor's first: frozen where he stands, for as long as a collapse lasts
  frozen,          // the old Zorrin's first: frozen before him, flashing
  impaled_lifted,  // Tyvask's second: on the blade, for the four steps he is lifted by
  impaled,         // launched and dropped back onto a spike (Zare's second, the classic Halvor's)
  headless,        // Skarn's first: his body, while his head floats off
  blown_up,        // bursting, as every victim who explodes shows before he is gone
  inflated,        // Derod's first: blown up like a balloon, one frame the move scales
  hoisted,         // Ferrox's first: gripped by the crusher's head and hoisted, a frame a step
  stamped,         // crushed flat, three frames: under Morv's giant foot, in Ferrox's crusher
  levitated,       // Xerin Morl's second: floated up limp, one frame held while he hovers
  sinking,         // Irrath's first: driven down into the floor, one frame the move cuts short
  carried,         // Quilla's animal: hanging from its talons as it carries him up
  flayed,          // Irrath's second: held while his flesh is torn off, his bones showing through
};
inline constexpr int kLooks = int(Look::flayed) + 1;
inline constexpr std::array<PoseScript, kLooks> kLookScripts = {{
    {{pi(P::frozen), pi(P::frozen), pi(P::frozen), kEnd}, 4},
    {{pi(P::frozen), kEnd}, 2},
    {{pi(P::impaled), pi(P::impaled), pi(P::impaled), pi(P::impaled), kEnd}, 5},
    {{pi(P::impaled), kEnd}, 2},
    {{pi(P::headless), kEnd}, 2},
    {{pi(P::blown_up), kEnd}, 2},
    {{pi(P::inflated), kEnd}, 2},
    {{pi(P::lifted), pi(P::lifted), pi(P::lifted), kEnd}, 4},
    {{pi(P::hit_low), pi(P::kneel), pi(P::crushed), kEnd}, 4},
    {{pi(P::levitated), kEnd}, 2},
    {{pi(P::sinking), kEnd}, 2},
    {{pi(P::lifted), kEnd}, 2},
    {{pi(P::electrocuted), kEnd}, 2},
}};
constexpr const PoseScript& look_script(Look l) { return kLookScripts[size_t(l)]; }

// Every script of his own bank a finishing move shows its victim, each with the picture of what is
// left of him its last frame must be: the generator's check reads it, the game builds its victims'
// scripts from the same content.
struct VictimScript {
  const char* what;
  const PoseScript* frames;
  P left_as;
};
inline constexpr VictimScript kVictimScripts[] = {
    {"Tavro's second: thrown down", &kTavroVictim, P::lying_dead},
    {"electrocuted", &kElectrocuted, P::electrocuted},
    {"the remains", &kRemains, P::crushed},
    {"the remains a flame leaves", &kBurntRemains, P::skeleton},
    {"Irrath's skeleton", &kIrNormalSkel, P::skeleton},
    {"Irrath's skeleton of a shape-shifter", &kIrIrSkel, P::skeleton},
    {"flattened under the block", &kPoseScript, P::crushed},
    {"Halvor's first: frozen stiff", &kLookScripts[size_t(Look::frozen_stiff)], P::frozen},
    {"the old Zorrin's first: frozen", &kLookScripts[size_t(Look::frozen)], P::frozen},
    {"Tyvask's second: impaled and lifted", &kLookScripts[size_t(Look::impaled_lifted)],
     P::impaled},
    {"dropped onto the spike", &kLookScripts[size_t(Look::impaled)], P::impaled},
    {"Skarn's first: his body without its head", &kLookScripts[size_t(Look::headless)],
     P::headless},
    {"exploding", &kLookScripts[size_t(Look::blown_up)], P::blown_up},
    {"Derod's first: blown up", &kLookScripts[size_t(Look::inflated)], P::inflated},
    {"Ferrox's first: hoisted in the crusher", &kLookScripts[size_t(Look::hoisted)], P::lifted},
    {"Morv's second: stamped flat", &kLookScripts[size_t(Look::stamped)], P::crushed},
    {"Xerin Morl's second: floated up", &kLookScripts[size_t(Look::levitated)], P::levitated},
    {"Irrath's first: driven into the floor", &kLookScripts[size_t(Look::sinking)], P::sinking},
    {"Quilla's animal: carried off", &kLookScripts[size_t(Look::carried)], P::lifted},
    {"Irrath's second: flayed", &kLookScripts[size_t(Look::flayed)], P::electrocuted},
};

// What a finishing move that changes its victim's shape or lifts him (blows him up, hoists him,
// stamps him flat, floats him up, drives him into the floor, carries him off, tears his flesh off)
// shows him as while it does: a first-table slot of his own bank (kByLook: none), else a
// look. The game takes the pictures from here; the generator's check reads the same rows.
inline constexpr int kByLook = -1;
struct Shown {
  int slot;
  Look look;
};
inline constexpr Shown kDerodInflated = {kByLook, Look::inflated};
inline constexpr Shown kFerroxHoisted = {kByLook, Look::hoisted};
inline constexpr Shown kMorvStamped = {kByLook, Look::stamped};
inline constexpr Shown kFerroxCrushed = {kByLook, Look::stamped};
inline constexpr Shown kXerinLevitated = {kByLook, Look::levitated};
inline constexpr Shown kIrrathSinking = {kByLook, Look::sinking};
inline constexpr Shown kQuillaCarried = {kByLook, Look::carried};
inline constexpr Shown kIrrathFlayed = {kByLook, Look::flayed};
struct Transforming {
  const char* what;
  const Shown* shown;
  P left_as;  // the picture he ends on while the move works on him
};
inline constexpr Transforming kTransforming[] = {
    {"Derod's first: blown up three times, wider and taller", &kDerodInflated, P::inflated},
    {"Ferrox's first: hoisted by the crusher's head", &kFerroxHoisted, P::lifted},
    {"Ferrox's first: crushed flat where the crusher shut on him", &kFerroxCrushed, P::crushed},
    {"Morv's second: stamped flat by the giant", &kMorvStamped, P::crushed},
    {"Xerin Morl's second: floated up and held hovering", &kXerinLevitated, P::levitated},
    {"Irrath's first: driven down into the floor", &kIrrathSinking, P::sinking},
    {"Quilla's animal: carried up in its talons", &kQuillaCarried, P::lifted},
    {"Irrath's second: held while his flesh is torn off", &kIrrathFlayed, P::electrocuted},
};

}  // namespace vz::content::grimtides
