// The fighters' animation tables, the one place they are written down: which characters share
// one set of tables, how many slots each table has, which slots a fighter lacks, which slots
// play another slot's script, and the script every slot plays. The game builds its tables and
// scripts in game memory from this header; a table or script that breaks the rules below does
// not compile, and the data generator refuses it naming the fighter, table and slot (check()).
// Header-only constant data.
//
// A script is a run of parts, each closed by an end word; a looping one closes with a jump back
// to its start. Its frames are poses of the owner's bank (content/pose_content.h) or his
// lying frame. Each second-table entry some routine plays has a script of the kind it is played
// with (kEntryNeeds); the entries no code plays show the stance.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "content/manifest.h"
#include "content/mouth_content.h"
#include "content/move_art_content.h"
#include "content/pose_content.h"
#include "content/roster.h"

namespace vz::content::anims {

namespace mf = vz::data::manifest;
namespace po = vz::content::poses;

inline constexpr int kCharacters = roster::kFighters;

// The character whose tables serve `ch`: characters that share art share tables.
constexpr int set_owner(int ch) {
  if (ch == 8 || ch == 14) return 7;
  if (ch == 16 || ch == 17) return 15;
  if ((ch >= 19 && ch <= 23) || ch == 26 || ch == 27) return 18;
  return ch;
}
constexpr bool is_boss(int ch) { return ch == 24 || ch == 25 || ch == 30 || ch == 32; }
constexpr bool is_ninja(int ch) { return set_owner(ch) == 18; }
constexpr bool is_old_version(int ch) { return ch >= 33 && ch <= 36; }

// Slots of the first table (40 or 41 for the bosses, 80 for everyone else).
constexpr int first_slots(int ch) {
  switch (set_owner(ch)) {
    case 24: return 41;
    case 25:
    case 30:
    case 32: return 40;
    default: return 80;
  }
}

// Slots of the second table; 0: the character has none (a lookup in it is refused). Id 25's
// first table serves as both.
constexpr int second_slots(int ch) {
  constexpr std::array<int, kCharacters> kSlots = {
      5,  6,  6,  9,  7,  10, 12, 17, 17, 7, 8, 6, 28, 7, 17, 28, 28, 28, 47,
      47, 47, 47, 47, 47, 0,  40, 47, 47, 8, 7, 0, 7,  0, 5,  8,  11, 2};
  return kSlots[size_t(ch)];
}
constexpr bool second_is_first(int ch) { return ch == 25; }

// The scripts a set holds.
enum class Script : int {
  none = -1,  // an empty slot: the fighter has no such animation
  stance,
  walk,
  turn,
  duck,
  duck_turn,
  duck_block,
  block,
  duck_punch,
  duck_kick_high,
  duck_kick_low,
  uppercut,
  victory,
  punch_high,
  punch_low,
  elbow,
  kick_high,
  kick_low,
  knee,
  sweep,
  roundhouse,
  jump_up,
  jump_kick,
  jump_punch,
  flip_kick,
  angle_jump,
  flip,
  hit_high,
  hit_low,
  knocked_up,
  hit,
  get_up,
  get_up_swept,
  crouch_hit,
  swept,
  grab,
  push,
  dizzy,
  run,
  frightened,
  // Projectiles: the picture's launch, flight and burst, and the throws that make one.
  zap,            // launch, flight, burst
  zap_fly,        // flight
  zap_burst,      // burst
  zap_fly_burst,  // flight, burst
  zap_throw,      // thrown standing, thrown in the air, the air throw's end
  boss_throw,     // the wind-up, the follow-through, then the fireball's own flight
  collapse,
  thrown_back,
  lifted,
  // The standing special moves of the second tables: the wind-up to the move's frame, the move
  // held, the recovery.
  special_move,
  special_low,  // the same crouched: the sub-bosses' duck and ducking block (three frames down first)
  grab_punch,  // the grab, two placing frames, five punches, the release
  // Thrown: laid on the thrower frame by frame while he throws (the paired part), then flying.
  thrown,
  // The leaps of the second tables: the take-off, the move in the air, the landing.
  leap_flying,  // crouch and spring, kicks out level and down, tucks and lands
  leap_grab,    // crouch and spring, hands reaching and closing, tucks and lands
  leap_pounce,  // tucked, rolling over, feet first down; the crouch that lands; bouncing on him
  // A finishing move of the second table: wind-up, blow, follow-through, recovery.
  finishing,
  // Tyvask's impaling: the wind-up, the stab rising into the lift, then the victim held high on
  // his blades to the end.
  impale_lift,
  // The boss Drelmo's own moves (his grab and lift, teleport, punch, kick, tail sweep, leap).
  drelmo_grab,
  drelmo_tele,
  drelmo_punch,
  drelmo_kick,
  drelmo_sweep,
  drelmo_leap,
  // The body-propelled teleports and rushes of the second tables: a dash (the run into the
  // strike, the recovery), a slide along the floor, the rise off the top and up out of the floor,
  // the melting copy, and the limb burst (the burst, then one picture per flying part 2..8).
  dash_rush,
  slide_rush,
  tele_rise,
  melt_copy,
  limb_burst,
  // The final boss's own moves and the sub-bosses' psycho leap.
  vetra_laugh,       // doubled over and back up, over and over: twelve frames
  vetra_taunt,       // the fist raised, the beckoning push, the fist again and back to the stance
  vetra_charge,      // the run with the fist out; the stop
  vetra_air_charge,  // the spring, the flying kick; the drop onto the feet
  vetra_hammer,      // both fists raised high and brought down; the recovery
  subboss_psycho,    // the crouch and spring into the tumble
  // The thrown shots: the throw (release, a second release), the shot's flight and burst; and
  // Halvor's ice: the arm raised, held, lowered, then the ice falling and shattering.
  shot_throw,
  ice_drop,
  // Zavivar's spit and orbs: the wind-up, the recovery, the shot reaching out and flying, its burst.
  ninja_shot,
  // Zare's: the throw, and the boomerang spinning (its flight, then its trail's images).
  boomerang_throw,
  boomerang,
  // Nessara's fan: thrown standing (wind-up, release, recovery, then the fan spinning); a throw in
  // the air (Nessara's, Skarn's).
  fan_throw,
  air_throw,
  // Vaelis's throw (the wind-up, then her fireball flying) and her fireball (four forming frames,
  // then the flight's end and the burst).
  vaelis_throw,
  vaelis_zap,
  // The growing blast: the throw, the blast growing then flying, its burst, the recovery.
  blast_throw,
  // The puddle: the crouch, the puddle laid, forming, drying up.
  puddle,
  // The grenade toss: the wind-up, the grenade tumbling, the recovery.
  grenade_toss,
  // The growing fireball: the wind-up, the hand held out while it grows, the recovery; the same in
  // the air.
  grow_throw,
  air_grow_throw,
  // The fire columns: the call, the hands held up, the recovery; a column's base flaring, dying
  // down, then the flame rising.
  column_call,
  fire_column,
  // The chest plate opening (closed by playing it backwards); the rocket in its eight directions
  // (steep to level, then the same falling); the net flying, held, falling off.
  chest,
  rocket,
  net,
  // The hat: the wind-up, the release, the recovery, the hat spinning out, then flying off.
  hat_throw,
  // The spear on a rope: the cast, the pull, the spear (its third frame shown in the victim), the
  // rope behind it.
  spear_throw,
  // Grisk's ghost: the throw, its end, the ghost flying, held on the victim, fading.
  ghost_throw,
  // Dido's throw, its end, the projectile's five reaching frames and flight, its burst.
  steer_throw,
  // Zorrin's projectile: the launch, the first flight, the flight, the impact that follows him.
  zap_impact,
  // The old Zorrin's throw: the three reaching frames, the release, the end, the projectile's
  // flight and its impact.
  oldzorr_throw,
  // Zavo's arcing shot: in hand, its flight's first frame, the six trail frames, the burst.
  arc_zap,
  // A finishing move whose recovery is played on and on: its last part jumps back to its start.
  finishing_loop,
  // Vaelis's float: the rise, then the hover played on and on (from its second part); the fast
  // flights and their slowing down; her throw in the air (wind-up, release, recovery).
  float_hover,
  float_fly,
  vaelis_air_throw,
  // The friendly finishing moves: an act of three parts (its first four frames: a wave and a
  // jump for joy; a bow; a kiss blown from the lips), the bubbles' blow (its first part starts them by name;
  // then a bubble's flight and burst), the present given, a flower
  // coming up and opening, and an act whose second part is the present it sends up.
  amicade_act,
  amicade_bubbles,
  amicade_present,
  amicade_flower,
  amicade_send,
  // Grisk's bowling ball rolling on, a toy block tumbling.
  amicade_ball,
  amicade_block,
  // The repeated slam's grab (a paired part of five frames the slams step back into) and its
  // victim's side (five placed frames, then the flight as in `thrown`); the back-breaker's catch
  // in the air and the drop onto one knee.
  slam_grab,
  thrown_slammed,
  back_breaker,
  // Pictures of their own played on and on: the bomb tumbling, the homing missile's marker, the
  // hat's trail, the ninja's blast flying, Skarn's ground blade.
  bomb,
  marker,
  hat_trail,
  ninja_blast,
  ground_blade,
  // Xerin Morl's skull fireball: its launch, flight and burst.
  skull,
  // Wendo Pello's fireball: growing in his hand a step a frame, flying, bursting.
  grow_zap,
  // A victory's lightning: the bolt striking and forking by turns, then its afterimage.
  lightning,
  // Vezi's bolt: striking, forking, striking again, then its afterimage (the three parts its
  // players step through).
  bolt_strike,
  // Dunvar's victory: the fist up with a grenade in it (his slave), the grenade tossed and caught
  // (the part played over and over), the fist held.
  victory_juggle,
  // The standing special moves that show their own move (wind-up, the move held, recovery; two
  // frames a part as `special_move`, so their timings are the same): the scream, the rising axe,
  // the reflecting stance, the grabs, the pounds, the vanishing turn, the gun, the lightning call
  // and the flurries.
  special_scream,
  special_axe,
  special_guard,
  special_grab,
  special_pound,
  special_vanish,
  special_gun,
  special_lightning,
  special_flurry,
  // The whirlwinds the old Dorin Vey's flurry sends out either side of him, whirling while they
  // last.
  flurry_whirl,
  // The victories whose first part calls the fighters' own routines (after two standing frames,
  // which the code measures): Morv's shot made in his hand, Vaelis's rate and counters, the
  // robots' flicker, Xerin Morl's voice, Nessara's fan held out before her.
  morv_victory,
  vaelis_victory,
  robo_victory,
  xerin_victory,
  nessara_victory,
  // Effects that play a fighter's pictures: a glob's flight and splash (a raining drop flies in
  // the second part and splashes in the third), and the freeze burst (played to its end).
  glob,
  freeze_burst,
  // The sinking uppercut's rise: down, springing up with the fist high, held; the landing.
  rising_uppercut,
  // A fighter's shadow copy, flickering as it follows him.
  shadow_copy,
  // Caught from behind and heaved up over the back-breaker's head: the grab, the lift, held high,
  // flung over; played paired with the breaker's lift, it ends where his lift does.
  broken_back,
  // A body frozen in a block of ice, as the freezing finishing moves lay it on their victim.
  frozen_body,
  // A body caught in Ferrox's crusher as its plates shut: struck, buckling, pressed flat, and left
  // lying there.
  crushed_body,
  // A breath of fire: flaring where it leaves the mouth, then two frames it is carried on by and
  // its last flickers.
  flame_breath,
  // Breathing it: gathering and throwing the head back; then the fire at the mouth, which a
  // picture of its own carries.
  fire_breath_call,
  // Zavivar's tongue: half out of his mouth, then all out, held; the way back. Its tip before it,
  // curling open, then closed round what it grabs, held.
  tongue_out,
  tongue_grab,
  // The ninjas' throw of a projectile (zap_throw) whose third part is the ninja Halvor's blast
  // bursting, laid short of its victim as Halvor's is.
  ninja_zap_throw,
  // Zavivar's great mouth: its jaws rising round his victim, wide open, closing, shut over him;
  // then swallowing, sinking into the floor, the bones it leaves.
  mouth_engulf,
};
inline constexpr int kScripts = int(Script::mouth_engulf) + 1;

// A script's items: a pose's number, the end word closing a part, the lying frame, the command
// that mirrors the fighter (a turn-around faces the other way once it has played it), or a frame
// of the fighter's projectile (kZap - k is its frame k: flight a, flight b, burst a, burst b).
inline constexpr int8_t kEndPart = -1, kLying = -2, kTurnOver = -3, kZap = -10;
// A pose shown ahead of the point it is placed by (the bank's frames ahead of their anchor,
// manifest AheadFrames): kAhead - k is pose kAheadPoses[k], Grisk's ghost's poses.
inline constexpr int8_t kAhead = -14;
inline constexpr std::array<po::Pose, 6> kAheadPoses = {po::Pose::throw_release, po::Pose::run,
                                                        po::Pose::grab,          po::Pose::push,
                                                        po::Pose::frightened,    po::Pose::stance};
// A thrown fighter's place on his thrower: the command that places him (kPlaceOn), then its
// operand, the offset kPlace - k of kThrowPlaces (each item one script word, as the others).
inline constexpr int8_t kPlaceOn = -4, kPlace = -20;
static_assert(kAhead < kZap - 3 && kAhead - int(kAheadPoses.size()) + 1 > kPlace);
// The item of pose `p` ahead of its anchor (a pose kAheadPoses lacks does not compile).
constexpr int8_t ahead_item(po::Pose p) {
  for (size_t k = 0; k < kAheadPoses.size(); ++k)
    if (kAheadPoses[k] == p) return int8_t(kAhead - int(k));
  throw "no pose of that kind ahead of its anchor";
}
struct ThrowPlace {
  int16_t dx, dy;
};
// Lifted from before the thrower (a negative x is in front of him) up over his head to behind
// him. None is (0, 0): the operand word must not read as an end word or a command.
inline constexpr std::array<ThrowPlace, 3> kThrowPlaces = {{{-44, -8}, {-16, -48}, {28, -60}}};
// The paired bodies meet: the thrown one's anchor within this of the thrower's.
inline constexpr int kThrowReach = 64;
// The script word of the command that places a fighter on his partner.
inline constexpr uint32_t kPlaceCommand = 10;
// The script word of the mirroring command.
inline constexpr uint32_t kFlipCommand = 2;
// A call of a routine by name: the command (kCallOn), then its operand, the index kCall - k of
// kScriptRoutines; the game links the names to code addresses when it writes the tables.
inline constexpr int8_t kCallOn = -5, kCall = -30;
inline constexpr uint32_t kCallCommand = 6;
// Index 0 names none: an operand of 0 would read as an end word to the part searches.
inline constexpr std::string_view kScriptRoutines[] = {
    "", "spawn_bubble",
    // The fighters' own small calls: Morv's slave to his hand, Dunvar's common sound, Vaelis's
    // rate and counters, the flicker of 7, 8 and 14 and its end, Xerin Morl's voice, the slave
    // before Nessara and her sisters; the robots' slow rate, their loads of rA10 (the opponent's
    // object, the slave) and their own sounds 0x1C and 0x1A.
    "slave_to_hand", "triple_sound_2", "anirate_6_count_0", "count_8_to_1", "flicker_step",
    "flicker_restore", "ochar_sound_5", "slave_to_front", "anirate_6", "a10_opponent", "a10_slave",
    "ochar_sound_1c", "ochar_sound_1a"};
// A slave object beside the fighter: kSlaveOn makes it (the command, then its first frame, the
// next item); kSlaveStep shows the next item's frame on it in the same tick as his own next frame.
inline constexpr int8_t kSlaveOn = -6, kSlaveStep = -7;
inline constexpr uint32_t kSlaveCommand = 11, kSlaveStepCommand = 12;
// A special move's own picture: kPic - p shows picture p (move_art_content.h) of the owner's bank.
inline constexpr int8_t kPic = -46;
// A picture of the great mouth: kMouth + k shows its picture k (mouth_content.h), above the
// poses' numbers.
inline constexpr int8_t kMouth = 121;
static_assert(po::kScriptPoses <= kMouth && kMouth + mouth::kFrames - 1 <= 127);
// A picture of Zavivar's tongue stretched out to grab: kGrab + k shows its picture k
// (move_art::kGrabReach), between the poses' numbers and the mouth's.
inline constexpr int8_t kGrab = int8_t(po::kScriptPoses);
static_assert(po::kScriptPoses <= kGrab && kGrab + mf::kGrabFrames <= kMouth);
static_assert(kPic - move_art::kPics + 1 >= -128 && kCall - int(std::size(kScriptRoutines)) > kPic);
// The call operand item of the routine named `name` (kScriptRoutines); an unknown name does
// not compile.
constexpr int8_t call_of(std::string_view name) {
  for (size_t k = 1; k < std::size(kScriptRoutines); ++k)
    if (kScriptRoutines[k] == name) return int8_t(kCall - int(k));
  throw "no script routine of that name";
}
inline constexpr int kMaxScriptItems = 32;
struct ScriptDef {
  std::array<int8_t, kMaxScriptItems> items;
  int count;
  bool loops;
  // A script played on and on part by part rather than as one loop: its last part is closed by
  // an end word like the others, then a jump goes back to this part (0: no such jump).
  int back_to_part = 0;
  int back_to_item = 0;  // the item that part starts at
};

namespace detail {
template <typename... T>
constexpr ScriptDef def(bool loops, T... items) {
  return {{int8_t(items)...}, int(sizeof...(items)), loops};
}
// A loop that goes back to item `item` rather than to its start (the start shown only once).
template <typename... T>
constexpr ScriptDef def_loop_from(int item, T... items) {
  ScriptDef d = def(true, items...);
  d.back_to_item = item;
  return d;
}
template <typename... T>
constexpr ScriptDef def_back(int part, T... items) {
  ScriptDef d{{int8_t(items)...}, int(sizeof...(items)), false, part};
  for (int i = 0, k = 1; i < d.count && k < part; ++i)
    if (d.items[size_t(i)] == kEndPart && ++k == part) d.back_to_item = i + 1;
  return d;
}
}  // namespace detail

// The frames of every script. Strikes: the first part winds up to the frame the strike is tested
// on, the rest retracts. The punches' seven parts are the chain's steps: 1 and 3 the front fist, 2
// the back one, 4 and 5 the retractions after a front and a back fist, 6 and 7 the other height's
// back and front fist. A long chain goes on from part 7 at part 2, so it never leaves the script
// and the fists keep alternating with the steps.
constexpr ScriptDef script_def_of(Script s) {
  using P = po::Pose;
  using detail::def;
  using detail::def_back;
  using detail::def_loop_from;
  constexpr int8_t E = kEndPart, L = kLying, Z0 = kZap, Z1 = kZap - 1, Z2 = kZap - 2, Z3 = kZap - 3;
  auto p = [](P pose) {
    return int(pose) < po::kScriptPoses ? int8_t(pose) : throw "no script names the acts' things";
  };
  auto g = [](P pose) { return ahead_item(pose); };
  using Pc = move_art::Pic;
  auto q = [](Pc pic) { return int8_t(kPic - int(pic)); };
  switch (s) {
    case Script::none: break;
    case Script::stance: return def(true, p(P::stance));
    case Script::walk: return def(true, p(P::walk), p(P::stance));
    case Script::turn: return def(false, p(P::turn), kTurnOver, p(P::turn));
    // Played backwards to stand up; from its third frame on the fighter is short enough to duck
    // under a high strike.
    case Script::duck: return def(false, p(P::duck_half), p(P::duck), p(P::duck));
    case Script::duck_turn: return def(false, p(P::duck_turn), kTurnOver, p(P::duck));
    // A blocked strike rocks the block from its second frame: the guard and the pose it came
    // from in turn. Blocking plays it through to the guard; un-blocking from its last frame.
    case Script::duck_block: return def(false, p(P::duck_block), p(P::duck), p(P::duck_block));
    case Script::block: return def(false, p(P::block), p(P::block_raise), p(P::block));
    case Script::duck_punch: return def(false, p(P::duck), p(P::duck_punch), E, p(P::duck));
    case Script::duck_kick_high: return def(false, p(P::duck), p(P::duck_kick_high), E, p(P::duck));
    case Script::duck_kick_low: return def(false, p(P::duck), p(P::duck_kick_low), E, p(P::duck));
    // Its first two frames shown a tick each, the strike from the third; the second part rises
    // again (a stage finisher plays it), the third comes down.
    case Script::uppercut:
      return def(false, p(P::duck), p(P::uppercut_rise), p(P::uppercut), E, p(P::uppercut), E,
                 p(P::uppercut_rise), p(P::stance));
    // Three parts: the fist goes up; some fighters punch the air and strike it again, or hold it.
    case Script::victory:
      return def(false, p(P::block_raise), p(P::victory), E, p(P::uppercut), p(P::victory), E,
                 p(P::victory));
    case Script::punch_high:
      return def_back(2, p(P::jab_half), p(P::strike), E, p(P::punch_high_back), E, p(P::strike), E,
                      p(P::jab_half), p(P::stance), E, p(P::jab_half), p(P::stance), E,
                      p(P::punch_low_back), E, p(P::punch_low));
    case Script::punch_low:
      return def_back(2, p(P::jab_half), p(P::punch_low), E, p(P::punch_low_back), E,
                      p(P::punch_low), E, p(P::jab_half), p(P::stance), E, p(P::jab_half),
                      p(P::stance), E, p(P::punch_high_back), E, p(P::strike));
    // Parts 3 and 4: a low elbow and its retraction, a combo's follow-up.
    case Script::elbow:
      return def(false, p(P::jab_half), p(P::elbow), E, p(P::jab_half), p(P::stance), E,
                 p(P::duck_half), p(P::elbow), E, p(P::duck_half), p(P::stance));
    case Script::kick_high:
      return def(false, p(P::kick_chamber), p(P::kick_high), E, p(P::kick_chamber), p(P::stance));
    case Script::kick_low:
      return def(false, p(P::kick_chamber), p(P::kick_low), E, p(P::kick_chamber), p(P::stance));
    case Script::knee:
      return def(false, p(P::kick_chamber), p(P::knee), E, p(P::kick_chamber), p(P::stance));
    case Script::sweep: return def(false, p(P::duck), p(P::sweep), E, p(P::duck), p(P::duck_half));
    case Script::roundhouse:
      return def(false, p(P::turn), p(P::roundhouse), E, p(P::turn), p(P::stance));
    // Its first two frames are the landing too: the jump starts from the second.
    case Script::jump_up: return def(false, p(P::duck), p(P::duck_half), p(P::jump_tuck));
    case Script::jump_kick: return def(false, p(P::jump_tuck), p(P::jump_kick), E, p(P::jump_tuck));
    case Script::jump_punch:
      return def(false, p(P::jump_tuck), p(P::jump_punch), E, p(P::jump_tuck));
    // The third part: the sink and drop's bounce off a contact.
    case Script::flip_kick:
      return def(false, p(P::flip_over), p(P::flip_kick), E, p(P::jump_tuck), E, p(P::flip_over));
    // The angled jump springs from a half crouch, then rolls over and over curled in a ball (the
    // rolling and bouncing balls play it from its second frame); its landing shows the first frame.
    case Script::angle_jump:
      return def_loop_from(1, p(P::duck_half), p(P::jump_tuck), p(P::ball_a), p(P::ball_b));
    // The flip jump takes its start and its last frame.
    case Script::flip:
      return def(false, p(P::jump_tuck), p(P::flip_forward), p(P::flip_over), p(P::jump_tuck));
    // Its second frame on is played again after a knock-back; a heavy blow poses the fourth.
    case Script::hit_high:
      return def(false, p(P::hit), p(P::hit), p(P::hit_low), p(P::hit), E, p(P::stance));
    case Script::hit_low: return def(false, p(P::hit_low), E, p(P::stance));
    // Thrown up into the air, then flat on the floor.
    case Script::knocked_up: return def(false, p(P::hit), p(P::knocked_air), E, L);
    case Script::hit: return def(false, p(P::hit_low), p(P::hit_low), E, p(P::stance));
    // From flat on the back to the duck's last frame.
    case Script::get_up: return def(false, L, p(P::sit_up), p(P::kneel), p(P::duck_half));
    // Up from the sweep: over a knee without sitting up first.
    case Script::get_up_swept: return def(false, L, p(P::kneel), p(P::duck_half));
    case Script::crouch_hit: return def(false, p(P::duck_turn), p(P::duck), E, p(P::duck));
    // Legs taken away: falling back, then flat on the floor.
    case Script::swept: return def(false, p(P::hit_low), p(P::knocked_air), E, L, L);
    // Reach and grab; the paired part lifts and heaves (as many frames as the thrown part); the rest;
    // the repeated slam's and the bosses' letting go.
    case Script::grab:
      return def(false, p(P::jab_half), p(P::grab), E, p(P::grab), p(P::push), p(P::push), E,
                 p(P::jab_half), p(P::stance), E, p(P::push), p(P::stance));
    case Script::slam_grab:
      return def(false, p(P::jab_half), p(P::grab), E, p(P::grab), p(P::push), p(P::block_raise),
                 p(P::uppercut), p(P::push), E, p(P::jab_half), p(P::stance), E, p(P::push),
                 p(P::stance));
    case Script::back_breaker: return def(false, p(P::air_grab), p(P::kneel));
    case Script::push:
      return def(false, p(P::throw_windup), p(P::throw_release), E, p(P::throw_release), E,
                 p(P::stance));
    case Script::dizzy:
      return def(true, p(P::dizzy_left), p(P::stance), p(P::dizzy_right), p(P::stance));
    case Script::run: return def(true, p(P::run), p(P::walk), p(P::run), p(P::dash_lean));
    case Script::frightened: return def(false, p(P::frightened));
    // The projectile's frames: a flight that pulses between its two frames, a two-frame burst.
    case Script::zap:
      return def(false, Z0, Z1, E, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1,
                 E, Z2, Z3);
    case Script::zap_fly:
      return def(false, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1);
    case Script::zap_burst: return def(false, Z2, Z3);
    case Script::zap_fly_burst:
      return def(false, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, E, Z2, Z3);
    case Script::zap_throw:
      return def(false, p(P::throw_windup), p(P::swing_throw), p(P::throw_release), E,
                 p(P::jump_tuck), p(P::air_grab), p(P::air_grab), E, p(P::jump_tuck), E,
                 p(P::throw_release), p(P::stance));
    case Script::ninja_zap_throw:
      return def(false, p(P::throw_windup), p(P::swing_throw), p(P::throw_release), E,
                 p(P::jump_tuck), p(P::air_grab), p(P::air_grab), E, q(Pc::blast_burst_a),
                 q(Pc::blast_burst_b), E, p(P::throw_release), p(P::stance));
    case Script::shot_throw: {
      const int8_t A = q(Pc::shot_a), B = q(Pc::shot_b);
      return def(false, p(P::throw_windup), p(P::swing_throw), p(P::throw_release), E,
                 p(P::throw_windup), p(P::swing_throw), p(P::throw_release), p(P::stance), E, A, B,
                 A, B, A, B, A, B, A, B, E, q(Pc::shot_hit_a), q(Pc::shot_hit_b));
    }
    case Script::ice_drop:
      return def(false, p(P::charge), p(P::rise_cast), p(P::cast), E, p(P::cast), E, p(P::charge),
                 p(P::stance), E, q(Pc::ice_block), q(Pc::ice_shatter_a), q(Pc::ice_shatter_b));
    case Script::ninja_shot: {
      const int8_t A = q(Pc::glob_a), B = q(Pc::glob_b);
      return def(false, p(P::charge), p(P::roar), E, p(P::roar), p(P::stance), E, A, B, A, B, A, B,
                 A, B, A, B, A, B, E, q(Pc::glob_splash_a), q(Pc::glob_splash_b));
    }
    case Script::boomerang_throw:
      return def(false, p(P::throw_windup), p(P::swing_throw), p(P::throw_release), E,
                 p(P::throw_release), p(P::stance));
    case Script::boomerang: {
      const int8_t A = q(Pc::boomerang_a), B = q(Pc::boomerang_b);
      return def(false, A, B, A, B, A, B, A, B, A, B, A, B, A, B, A, B, E, B, A, B);
    }
    case Script::fan_throw:
      return def(false, p(P::throw_windup), p(P::throw_release), E, p(P::throw_release), E,
                 p(P::throw_release), p(P::stance), E, q(Pc::fan_a), q(Pc::fan_b));
    case Script::air_throw:
      return def(false, p(P::jump_tuck), p(P::air_grab), E, p(P::air_grab), p(P::jump_tuck));
    case Script::vaelis_throw: {
      const int8_t A = q(Pc::orb_a), B = q(Pc::orb_b);
      return def(false, p(P::charge), p(P::throw_release), p(P::throw_release), E, A, B, A, B, A, B,
                 A, B, A, B, A, B, A, B, A, B);
    }
    case Script::vaelis_zap:
      return def(false, q(Pc::orb_form_1), q(Pc::orb_form_2), q(Pc::orb_form_3), q(Pc::orb_form_4),
                 E, q(Pc::orb_a), q(Pc::orb_b), q(Pc::orb_a), q(Pc::orb_burst_a),
                 q(Pc::orb_burst_b));
    case Script::bomb:
    case Script::ninja_blast:
    case Script::ground_blade: {
      const int8_t A = q(s == Script::bomb          ? Pc::bomb_a
                         : s == Script::ninja_blast ? Pc::blast_a
                                                    : Pc::blade_a);
      const int8_t B = q(s == Script::bomb          ? Pc::bomb_b
                         : s == Script::ninja_blast ? Pc::blast_b
                                                    : Pc::blade_b);
      return def(false, A, B, A, B, A, B, A, B, A, B, A, B, A, B, A, B);
    }
    case Script::marker: return def(false, q(Pc::marker_a), q(Pc::marker_b));
    case Script::lightning:
      return def(false, q(Pc::bolt_a), q(Pc::bolt_b), q(Pc::bolt_a), q(Pc::bolt_b),
                 q(Pc::bolt_fade));
    case Script::bolt_strike:
      return def(false, q(Pc::bolt_a), q(Pc::bolt_b), E, q(Pc::bolt_a), q(Pc::bolt_b), E,
                 q(Pc::bolt_fade));
    case Script::victory_juggle: {
      constexpr int8_t S = kSlaveStep;
      return def(false, p(P::block_raise), p(P::victory), kSlaveOn, q(Pc::grenade_a), p(P::victory),
                 E, S, q(Pc::grenade_b), kCallOn, call_of("triple_sound_2"), p(P::uppercut), S,
                 q(Pc::grenade_a), p(P::victory), E, p(P::victory));
    }
    // The slave is made where the fighter stands and the call puts it in place.
    case Script::morv_victory:
      return def(false, p(P::block_raise), p(P::victory), kSlaveOn, q(Pc::shot_a), kCallOn,
                 call_of("slave_to_hand"), p(P::victory), E, p(P::uppercut), p(P::victory), E,
                 p(P::victory));
    case Script::nessara_victory:
      return def(false, p(P::block_raise), p(P::victory), kSlaveOn, q(Pc::fan_a), kCallOn,
                 call_of("slave_to_front"), p(P::victory), E, p(P::uppercut), p(P::victory), E,
                 p(P::victory));
    case Script::vaelis_victory:
      return def(false, p(P::block_raise), p(P::victory), kCallOn, call_of("anirate_6_count_0"),
                 p(P::victory), E, kCallOn, call_of("count_8_to_1"), p(P::uppercut), p(P::victory),
                 E, p(P::victory));
    case Script::xerin_victory:
      return def(false, p(P::block_raise), p(P::victory), kCallOn, call_of("ochar_sound_5"),
                 p(P::victory), E, p(P::uppercut), p(P::victory), E, p(P::victory));
    // Each flicker step skips its frame and the restoring call (three words) while its count runs.
    // After the second the pose slows, the robot calls out twice, and rA10 is loaded with the
    // opponent's object and then the slave for a caller that steps either.
    case Script::robo_victory: {
      constexpr int8_t F = kCallOn;
      const int8_t step = call_of("flicker_step"), restore = call_of("flicker_restore");
      return def(false, p(P::block_raise), p(P::victory), F, step, p(P::victory), F, restore,
                 p(P::uppercut), F, step, p(P::victory), F, restore, F, call_of("anirate_6"), F,
                 call_of("ochar_sound_1c"), F, call_of("a10_opponent"), p(P::victory), F,
                 call_of("ochar_sound_1a"), F, call_of("a10_slave"), p(P::victory), E,
                 p(P::uppercut), p(P::victory), E, p(P::victory));
    }
    case Script::skull: {
      const int8_t A = q(Pc::skull_a), B = q(Pc::skull_b);
      return def(false, A, B, E, A, B, A, B, A, B, A, B, A, B, A, B, A, B, A, B, E, Z2, Z3);
    }
    case Script::grow_zap: {
      const int8_t A = q(Pc::blast_a), B = q(Pc::blast_b);
      return def(false, q(Pc::blast_small), q(Pc::blast_mid), q(Pc::blast_big), A, E, A, B, A, B, A,
                 B, A, B, A, B, A, B, A, B, A, B, E, q(Pc::blast_burst_a), q(Pc::blast_burst_b));
    }
    case Script::hat_trail: return def(false, q(Pc::hat_trail_a), q(Pc::hat_trail_b));
    case Script::glob: return def(false, Z0, Z1, E, Z2, Z3, E, Z3);
    case Script::freeze_burst: return def(false, Z2, Z3, Z2, Z3);
    case Script::rising_uppercut:
      return def(false, p(P::duck), p(P::uppercut_rise), p(P::uppercut_leap), E,
                 p(P::uppercut_leap), E, p(P::uppercut_rise), p(P::stance));
    case Script::shadow_copy: return def(true, p(P::tele_fade), p(P::stance));
    case Script::frozen_body: return def(false, p(P::frozen), p(P::frozen), p(P::frozen));
    case Script::crushed_body: return def(false, p(P::hit_low), p(P::kneel), p(P::crushed));
    case Script::flame_breath: {
      const int8_t A = q(Pc::flame_a), B = q(Pc::flame_b);
      return def(false, A, B, A, B, E, A, B, A, B, A, B);
    }
    case Script::fire_breath_call:
      return def(false, p(P::charge), p(P::roar), E, q(Pc::flame_b), q(Pc::flame_a), q(Pc::flame_b),
                 q(Pc::flame_a));
    case Script::tongue_out: {
      const int8_t A = q(Pc::tongue_a), B = q(Pc::tongue_b);
      return def(false, A, B, E, B, A);
    }
    // Shot out to the victim's pieces and closed on one; the second part pulls it in.
    case Script::tongue_grab: {
      auto t = [](int k) { return int8_t(kGrab + k); };
      return def(false, t(0), t(1), t(2), t(3), t(4), E, t(5), t(6), t(7), t(8), t(9), t(10), t(11),
                 t(12), t(13), t(14));
    }
    case Script::mouth_engulf: {
      auto m = [](mouth::Frame k) { return int8_t(kMouth + k); };
      return def(false, m(mouth::rising), m(mouth::wide), m(mouth::closing), m(mouth::bitten), E,
                 m(mouth::swallow), m(mouth::sinking), m(mouth::bones));
    }
    case Script::blast_throw:
      return def(false, p(P::charge), p(P::throw_release), E, q(Pc::blast_small), q(Pc::blast_mid),
                 q(Pc::blast_big), q(Pc::blast_a), q(Pc::blast_b), q(Pc::blast_a), q(Pc::blast_b),
                 q(Pc::blast_a), q(Pc::blast_b), q(Pc::blast_a), q(Pc::blast_b), E,
                 q(Pc::blast_burst_a), q(Pc::blast_burst_b), E, p(P::throw_release), p(P::stance));
    case Script::puddle:
      return def(false, p(P::duck_half), p(P::duck), E, q(Pc::puddle_lay), E, q(Pc::puddle_a),
                 q(Pc::puddle_b), q(Pc::puddle_a), E, q(Pc::puddle_b), q(Pc::puddle_dry));
    case Script::grenade_toss:
      return def(false, p(P::throw_windup), p(P::swing_throw), p(P::throw_release), E,
                 q(Pc::grenade_a), q(Pc::grenade_b), q(Pc::grenade_a), q(Pc::grenade_b),
                 q(Pc::grenade_a), q(Pc::grenade_b), q(Pc::grenade_a), q(Pc::grenade_b),
                 q(Pc::grenade_a), q(Pc::grenade_b), q(Pc::grenade_a), q(Pc::grenade_b), E,
                 p(P::throw_release), p(P::stance));
    case Script::grow_throw:
      return def(false, p(P::charge), p(P::aim), E, p(P::aim), p(P::aim), p(P::aim), E,
                 p(P::charge), p(P::stance));
    case Script::air_grow_throw:
      return def(false, p(P::jump_tuck), p(P::air_grab), E, p(P::air_grab), p(P::air_grab),
                 p(P::air_grab), E, p(P::jump_tuck));
    case Script::column_call:
      return def(false, p(P::charge), p(P::cast), E, p(P::cast), E, p(P::charge), p(P::stance));
    case Script::fire_column: {
      const int8_t A = q(Pc::flame_a), B = q(Pc::flame_b);
      return def(false, q(Pc::column_base_a), E, q(Pc::column_base_b), E, A, B, A, B, A, B, A, B, A,
                 B, A, B, A, B, A, B);
    }
    case Script::chest: return def(false, p(P::charge), p(P::rise_roar), p(P::roar));
    case Script::rocket: {
      auto r = [&](int k) { return q(Pc(int(Pc::rocket_0) + k)); };
      auto l = [&](int k) { return q(Pc(int(Pc::rocket_long_0) + k)); };
      return def(false, r(0), l(0), E, r(1), l(1), E, r(2), l(2), E, r(3), l(3), E, r(4), l(4), E,
                 r(5), l(5), E, r(6), l(6), E, r(7), l(7));
    }
    case Script::net: {
      const int8_t A = q(Pc::net_a), B = q(Pc::net_b), HA = q(Pc::net_held_a),
                   HB = q(Pc::net_held_b);
      return def(false, A, B, A, B, E, HB, HA, HB, HA, HB, HA, E, q(Pc::net_fall_a),
                 q(Pc::net_fall_b));
    }
    case Script::hat_throw: {
      const int8_t A = q(Pc::hat_a), B = q(Pc::hat_b);
      return def(false, p(P::throw_windup), p(P::throw_release), E, p(P::throw_release), E,
                 p(P::jab_half), p(P::stance), E, A, B, A, B, A, B, E, A, B, A, B, A, B);
    }
    case Script::spear_throw:
      return def(false, p(P::throw_windup), p(P::swing_throw), p(P::throw_release), E, p(P::charge),
                 p(P::stance), E, Z0, Z1, Z0, E, Z1);
    // Parts 3-5 are the ghost's, which stands 128 px ahead of its point.
    case Script::ghost_throw:
      return def(false, p(P::charge), p(P::cast), E, p(P::cast), p(P::stance), E,
                 g(P::throw_release), g(P::run), g(P::throw_release), E, g(P::grab), g(P::push), E,
                 g(P::frightened), g(P::stance));
    case Script::steer_throw:
      return def(false, p(P::throw_windup), p(P::throw_release), E, p(P::throw_release),
                 p(P::stance), E, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, E, Z2, Z3);
    case Script::zap_impact:
      return def(false, Z0, Z1, E, Z0, Z1, E, Z0, Z1, Z0, Z1, E, Z2, Z3, Z2, Z3);
    case Script::oldzorr_throw:
      return def(false, p(P::charge), p(P::rise_cast), p(P::cast), p(P::throw_release), E,
                 p(P::throw_release), E, p(P::throw_release), p(P::stance), E, Z0, Z1, Z0, Z1, E,
                 Z2, Z3);
    case Script::arc_zap: return def(false, Z0, Z1, E, Z0, E, Z1, Z1, Z1, Z1, Z1, Z1, E, Z2, Z3);
    case Script::float_hover:
      return def_loop_from(3, p(P::jump_tuck), p(P::float_up), E, p(P::float_up), p(P::float_up),
                           p(P::cast), p(P::cast), p(P::float_up), p(P::float_up), p(P::cast),
                           p(P::cast));
    case Script::float_fly: return def(true, p(P::air_grab), p(P::air_grab), p(P::float_up));
    case Script::vaelis_air_throw:
      return def(false, p(P::float_up), p(P::cast), E, p(P::throw_release), p(P::throw_release), E,
                 p(P::float_up));
    case Script::amicade_act:
      return def(false, p(P::wave_a), p(P::wave_b), p(P::wave_a), p(P::victory), E, p(P::bow),
                 p(P::bow), p(P::stance), E, p(P::block_raise), p(P::kiss_blow));
    case Script::amicade_bubbles:
      return def(false, p(P::block_raise), p(P::push), kCallOn, int8_t(kCall - 1), p(P::push),
                 p(P::jab_half), E, Z0, Z1, Z0, Z1, E, Z2, Z3);
    case Script::amicade_present: return def(false, p(P::present));
    case Script::amicade_flower: return def(false, p(P::flower_bud), p(P::flower));
    case Script::amicade_send:
      return def(false, p(P::wave_a), p(P::wave_b), p(P::wave_a), p(P::victory), E,
                 p(P::balloon_gift), E, p(P::balloon_gift));
    case Script::amicade_ball: return def(true, p(P::bowling_ball));
    case Script::amicade_block: return def(true, p(P::toy_block));
    case Script::boss_throw:
      return def(false, p(P::throw_windup), p(P::throw_release), E, p(P::throw_release),
                 p(P::stance), E, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1, Z0, Z1);
    // The beaten fighter sinks to the floor (the lying frame follows).
    case Script::collapse: return def(false, p(P::hit_low), p(P::kneel), p(P::sit_up));
    // Thrown back over the head: flung, tumbling, feet first.
    case Script::thrown_back:
      return def(false, p(P::knocked_air), p(P::hit), p(P::knocked_air), p(P::jump_tuck));
    case Script::broken_back:
      return def(false, p(P::hit), p(P::knocked_air), p(P::flip_forward), p(P::flip_over));
    // Held up in the air, kicking.
    case Script::lifted:
      return def(true, p(P::hit_low), p(P::frightened), p(P::hit), p(P::frightened));
    case Script::special_move:
      return def(false, p(P::charge), p(P::throw_windup), E, p(P::swing_throw), p(P::throw_release),
                 E, p(P::charge), p(P::stance));
    case Script::special_scream:
      return def(false, p(P::hit_low), p(P::charge), E, p(P::rise_roar), p(P::roar), E,
                 p(P::charge), p(P::stance));
    case Script::special_axe:
      return def(false, p(P::duck), p(P::uppercut_rise), E, p(P::lift_overhead), p(P::slam), E,
                 p(P::jab_half), p(P::stance));
    case Script::special_guard:
      return def(false, p(P::block_raise), p(P::cast), E, p(P::push), p(P::cast), E,
                 p(P::block_raise), p(P::stance));
    case Script::special_grab:
      return def(false, p(P::jab_half), p(P::grab), E, p(P::grab_behind), p(P::lift_overhead), E,
                 p(P::slam), p(P::stance));
    // Both fists raised high, then driven down into the floor from a crouch.
    case Script::special_pound:
      return def(false, p(P::block_raise), p(P::lift_overhead), E, p(P::pound_low), p(P::duck), E,
                 p(P::duck_half), p(P::stance));
    case Script::special_vanish:
      return def(false, p(P::spin_a), p(P::spin_b), E, p(P::turn_fade), p(P::tele_fade), E,
                 p(P::spin_b), p(P::stance));
    case Script::special_gun:
      return def(false, p(P::block_raise), p(P::jab_half), E, p(P::raise_aim), p(P::aim), E,
                 p(P::jab_half), p(P::stance));
    case Script::special_lightning:
      return def(false, p(P::block_raise), p(P::charge), E, p(P::rise_cast), p(P::cast), E,
                 p(P::charge), p(P::stance));
    case Script::special_flurry:
      return def(false, p(P::jab_half), p(P::punch_low), E, p(P::punch_low_back), p(P::dash_lean),
                 E, p(P::jab_half), p(P::stance));
    case Script::flurry_whirl:
      return def(false, q(Pc::whirl_a), q(Pc::whirl_b), q(Pc::whirl_a), q(Pc::whirl_b));
    case Script::special_low:
      return def(false, p(P::duck), p(P::duck), p(P::duck), E, p(P::duck_punch), p(P::pound_low), E,
                 p(P::duck), p(P::duck));
    // The grab reaches out and closes; the frames after it place the held victim one by one, each
    // punch is a part of its own, then he lets go.
    case Script::grab_punch:
      return def(false, p(P::jab_half), p(P::grab), E, p(P::grab), p(P::grab_behind),
                 p(P::punch_high_back), p(P::strike), E, p(P::punch_high_back), p(P::strike), E,
                 p(P::punch_high_back), p(P::strike), E, p(P::punch_high_back), p(P::strike), E,
                 p(P::punch_high_back), p(P::strike), E, p(P::slam), p(P::jab_half), p(P::stance));
    case Script::leap_flying:
      return def(false, p(P::duck), p(P::jump_tuck), E, p(P::flying_kick), p(P::jump_kick),
                 p(P::flying_kick), p(P::flying_kick), E, p(P::jump_tuck), p(P::duck_half),
                 p(P::stance));
    case Script::leap_grab:
      return def(false, p(P::duck), p(P::jump_tuck), E, p(P::air_grab), p(P::air_grab),
                 p(P::ball_a), E, p(P::jump_tuck), p(P::duck_half), p(P::stance));
    case Script::leap_pounce:
      return def(false, p(P::ball_a), p(P::ball_b), p(P::jump_kick), E, p(P::duck), p(P::duck_half),
                 E, p(P::ball_a), p(P::duck), p(P::ball_b), p(P::duck), p(P::stance));
    case Script::finishing:
      return def(false, p(P::charge), p(P::cast), p(P::grab), E, p(P::throw_release),
                 p(P::uppercut), p(P::lift_overhead), p(P::slam), E, p(P::grab_behind),
                 p(P::lift_overhead), p(P::slam), E, p(P::charge), p(P::stance));
    case Script::impale_lift:
      return def(false, p(P::charge), p(P::cast), p(P::grab), E, p(P::jab_half), p(P::strike),
                 p(P::uppercut), p(P::lift_overhead), E, p(P::lift_overhead), p(P::lift_overhead),
                 p(P::lift_overhead), p(P::lift_overhead), E, p(P::lift_overhead),
                 p(P::lift_overhead));
    case Script::finishing_loop:
      return detail::def_back(4, p(P::charge), p(P::cast), p(P::grab), E, p(P::throw_release),
                              p(P::uppercut), p(P::lift_overhead), p(P::slam), E, p(P::grab_behind),
                              p(P::lift_overhead), p(P::slam), E, p(P::charge), p(P::roar),
                              p(P::stance));
    // Reach and close; three frames that heave the held victim up; the blow; letting go.
    case Script::drelmo_grab:
      return def(false, p(P::jab_half), p(P::grab), E, p(P::grab_behind), p(P::lift_overhead),
                 p(P::lift_overhead), E, p(P::slam), p(P::strike), E, p(P::push), p(P::jab_half),
                 p(P::stance));
    // Sinking out of sight; rising where he comes down.
    case Script::drelmo_tele:
      return def(false, p(P::charge), p(P::tele_rise), p(P::tele_sunk), E, p(P::tele_sunk),
                 p(P::tele_rise), p(P::stance));
    case Script::drelmo_punch:
      return def(false, p(P::jab_half), p(P::strike), E, p(P::jab_half), p(P::stance));
    // The chamber, the kick, the recovery.
    case Script::drelmo_kick:
      return def(false, p(P::kick_chamber), E, p(P::kick_high), E, p(P::kick_chamber),
                 p(P::stance));
    // The tail swept round, held, then up again in two steps.
    case Script::drelmo_sweep:
      return def(false, p(P::duck), p(P::sweep), E, p(P::sweep), p(P::duck), E, p(P::duck_half),
                 p(P::stance));
    // Three crouching frames to spring, the flight's frames, then the heavy landing.
    case Script::drelmo_leap:
      return def(false, p(P::duck_half), p(P::duck), p(P::duck_half), p(P::jump_tuck), p(P::ball_a),
                 p(P::jump_tuck), E, p(P::duck), p(P::duck_half), p(P::stance));
    case Script::vetra_laugh:
      return def(false, p(P::hit_low), p(P::roar), p(P::hit_low), p(P::roar), p(P::hit_low),
                 p(P::roar), p(P::hit_low), p(P::roar), p(P::hit_low), p(P::roar), p(P::hit_low),
                 p(P::roar));
    case Script::vetra_taunt:
      return def(false, p(P::block_raise), p(P::victory), E, p(P::push), p(P::roar), p(P::push), E,
                 p(P::victory), p(P::block_raise), p(P::stance));
    case Script::vetra_charge:
      return def(false, p(P::dash_lean), p(P::strike), p(P::dash_lean), p(P::strike), E,
                 p(P::jab_half), p(P::stance));
    case Script::vetra_air_charge:
      return def(false, p(P::duck), p(P::jump_tuck), p(P::flying_kick), p(P::flying_kick), E,
                 p(P::jump_tuck), p(P::duck_half), p(P::stance));
    case Script::vetra_hammer:
      return def(false, p(P::block_raise), p(P::lift_overhead), p(P::lift_overhead),
                 p(P::pound_low), E, p(P::duck_half), p(P::stance));
    case Script::subboss_psycho:
      return def(false, p(P::duck), p(P::jump_tuck), p(P::ball_a), p(P::ball_b), p(P::jump_tuck));
    case Script::dash_rush:
      return def(false, p(P::run), p(P::dash_lean), p(P::dash_lean), p(P::dash_lean), E,
                 p(P::jab_half), p(P::stance));
    case Script::slide_rush:
      return def(false, p(P::duck_half), p(P::duck), p(P::slide), p(P::slide), E, p(P::duck),
                 p(P::duck_half));
    case Script::tele_rise:
      return def(false, p(P::jump_tuck), p(P::uppercut_leap), p(P::tele_fade), E, p(P::tele_rise),
                 p(P::jump_tuck));
    case Script::melt_copy:
      return def(false, p(P::stance), p(P::tele_fade), p(P::melting), p(P::melting), L);
    case Script::limb_burst:
      return def(false, p(P::charge), p(P::roar), E, p(P::kick_high), E, p(P::jump_tuck), E,
                 p(P::punch_high_back), E, p(P::hit_low), E, p(P::sweep), E, p(P::flip_kick), E,
                 p(P::knocked_air));
    // Each paired frame placed on the thrower, then the flight's frames and the floor.
    case Script::thrown_slammed: {
      constexpr int8_t O = kPlaceOn;
      return def(false, O, int8_t(kPlace), p(P::hit), O, int8_t(kPlace - 1), p(P::flip_forward), O,
                 int8_t(kPlace - 2), p(P::flip_over), O, int8_t(kPlace - 1), p(P::flip_forward), O,
                 int8_t(kPlace - 2), p(P::flip_over), E, p(P::knocked_air), p(P::flip_over), E,
                 p(P::hit), L, E, L);
    }
    case Script::thrown: {
      constexpr int8_t O = kPlaceOn;
      // Five parts, each all frames, so that the throws' counted positions land on pictures.
      return def(false, O, int8_t(kPlace), p(P::hit), O, int8_t(kPlace - 1), p(P::flip_forward), O,
                 int8_t(kPlace - 2), p(P::flip_over), E, p(P::knocked_air), p(P::flip_over),
                 p(P::knocked_air), E, p(P::hit), p(P::knocked_air), L, E, L, L, E, L);
    }
  }
  return def(true, p(P::stance));
}

// Every script's frames, worked out once (the checks below read them often).
inline constexpr std::array<ScriptDef, kScripts> kScriptDefs = [] {
  std::array<ScriptDef, kScripts> defs{};
  for (int s = 0; s < kScripts; ++s) defs[size_t(s)] = script_def_of(Script(s));
  return defs;
}();
// By reference: the table checks read it for every word, and a copy costs compile-time steps.
constexpr const ScriptDef& script_def(Script s) {
  return kScriptDefs[int(s) >= 0 && int(s) < kScripts ? size_t(s) : size_t(Script::stance)];
}

// The standing moves' own scripts keep the shared one's parts and frame counts: the rows time
// their parts by them.
constexpr bool special_moves_keep_their_parts() {
  const ScriptDef& shared = script_def(Script::special_move);
  for (int s = int(Script::special_scream); s <= int(Script::special_flurry); ++s) {
    const ScriptDef& d = script_def(Script(s));
    if (d.count != shared.count || d.loops != shared.loops) return false;
    for (int i = 0; i < d.count; ++i)
      if ((d.items[size_t(i)] == kEndPart) != (shared.items[size_t(i)] == kEndPart)) return false;
  }
  return true;
}
static_assert(special_moves_keep_their_parts(),
              "a standing move's own script differs in its parts from the shared one");

// Words of each script, its end words and closing jump included.
constexpr int script_words(Script s) {
  const ScriptDef& d = script_def(s);
  return d.count + (d.loops ? 3 : d.back_to_part ? 4 : 1);
}
// Where the jump that closes the script goes, from its start, in bytes; -1 when none does.
constexpr int jump_target_offset(Script s) {
  const ScriptDef& d = script_def(s);
  if (d.loops) return 4 * d.back_to_item;
  return d.back_to_part && d.back_to_item > 0 && d.back_to_item < d.count ? 4 * d.back_to_item : -1;
}
inline constexpr int kMaxScriptWords = kMaxScriptItems + 3;

// The script first-table slot `slot` of character `ch` plays. Slots the fighters share a script
// for point at one copy of it; none: the character has no such animation.
constexpr Script slot_script_of(int ch, int slot) {
  const int owner = set_owner(ch);
  // Slots the fighter lacks.
  switch (owner) {
    case 24:
      if (slot == 38) return Script::none;
      break;
    case 30:
      if (slot == 20 || slot == 38) return Script::none;
      break;
    case 32:
      if (slot == 14 || slot == 20 || slot == 38) return Script::none;
      break;
    case 31:
    case 35:
      if (slot == 63) return Script::none;
      break;
    default: break;
  }
  // The bosses' projectile animations: Drelmo's throw, the final boss's fireball, the sub-bosses'
  // shot and its burst.
  if (owner == 24 && slot == 6) return Script::boss_throw;
  if (owner == 24) {
    switch (slot) {
      case 4: return Script::drelmo_grab;
      case 5: return Script::drelmo_tele;
      case 14: return Script::drelmo_punch;
      case 17: return Script::drelmo_kick;
      case 20: return Script::drelmo_sweep;
      case 26: return Script::drelmo_leap;
      default: break;
    }
  }
  // The blasts', fireballs' and hat's throws and the rocket.
  if (owner == 4 && slot == 0x24) return Script::blast_throw;
  if (owner == 13 && slot == 0x24) return Script::grow_throw;
  if (owner == 9 && slot == 0x24) return Script::hat_throw;
  if (owner == 7 && slot == 63) return Script::rocket;
  if (owner == 12 && slot == 63) return Script::skull;
  if (owner == 13 && slot == 63) return Script::grow_zap;
  // The thrown shots' throws and pictures.
  if (owner >= 1 && owner <= 3 && slot == 0x24) return Script::shot_throw;
  if (owner == 15 && slot == 0x24) return Script::fan_throw;
  if (owner == 6 && slot == 0x24) return Script::vaelis_throw;
  if (owner == 6 && slot == 63) return Script::vaelis_zap;
  if ((owner == 1 || owner == 2) && slot == 63) return Script::zap_fly_burst;
  if (owner == 25 && slot == 0x17) return Script::zap;
  if (owner == 25) {
    switch (slot) {
      case 5: return Script::vetra_laugh;
      case 20: return Script::vetra_air_charge;
      case 24: return Script::vetra_taunt;
      case 25: return Script::vetra_charge;
      case 37: return Script::vetra_hammer;
      default: break;
    }
  }
  if ((owner == 30 || owner == 32) && slot == 18) return Script::subboss_psycho;
  if ((owner == 30 || owner == 32) && slot == 15) return Script::zap_fly;
  // The sub-bosses' own standing attacks.
  if ((owner == 30 || owner == 32) && slot >= 4 && slot <= 9 && slot != 7)
    return slot == 4 || slot == 6 ? Script::special_low : Script::special_move;
  if ((owner == 30 || owner == 32) && slot == 19) return Script::zap_burst;
  if ((owner == 30 || owner == 32) && slot == 7)
    return Script::grab;                                     // the grab and slam of their throws
  if (owner == 25 && slot == 38) return Script::grab_punch;  // the final boss's grab and punch
  // Zorrin's projectile with its impact; the old Zorrin's throw that lets his projectile go.
  if (owner == 28 && slot == 63) return Script::zap_impact;
  if (owner == 35 && slot == 0x24) return Script::oldzorr_throw;
  // Morv's repeated slam: his grab and every victim's side of it.
  if (owner == 2 && slot == 35) return Script::slam_grab;
  if (slot == 40 && first_slots(owner) == 80) return Script::thrown_slammed;
  // Slots that play another's script.
  if (slot == 65 && first_slots(owner) == 80) return slot_script_of(ch, 52);
  // Slot 63 of 15 to 17 is the stance, not their slot 38: that is a thrown-by animation, which
  // places itself on its partner and so cannot be a picture of its own.
  if (slot == 63 && owner == 15) return Script::stance;
  // Thrown by each thrower, held by the bosses and thrown in the air (67 is the flight of one
  // thrown back); 57 is also the flip jump's, which takes its start and its last frame.
  if (first_slots(owner) == 80 &&
      ((slot >= 38 && slot <= 61) || slot == 66 || (slot >= 74 && slot <= 78)))
    return Script::thrown;
  if (slot == 40 && owner == 24) return Script::flip;  // his leap out of the arena
  if (slot == 36 && owner == 5) return slot_script_of(ch, 35);
  if (slot == 13) {
    switch (owner) {
      case 2: return Script::morv_victory;
      case 5: return Script::victory_juggle;
      case 6: return Script::vaelis_victory;
      case 7: return Script::robo_victory;
      case 12: return Script::xerin_victory;
      case 15: return Script::nessara_victory;
      default: break;
    }
  }
  // A boss lifted off the floor takes a slot of his own short table.
  if (is_boss(owner) && slot == 39) return Script::lifted;
  if (is_old_version(owner)) {
    if (slot == 70) return slot_script_of(ch, 1);
    if (slot == 71) return slot_script_of(ch, 30);
    if (slot == 10 && owner >= 35) return slot_script_of(ch, 9);
  }
  switch (slot) {
    case 1:
    case 2: return Script::walk;
    case 3: return Script::turn;
    case 4: return Script::duck;
    case 5: return Script::duck_turn;
    case 6: return Script::duck_block;
    case 8: return Script::duck_punch;
    case 9: return Script::duck_kick_high;
    case 10: return Script::duck_kick_low;
    case 11: return Script::uppercut;
    case 12: return Script::block;
    case 13: return Script::victory;
    case 14: return Script::punch_high;
    case 15: return Script::punch_low;
    case 16: return Script::elbow;
    case 17: return Script::kick_high;
    case 18: return Script::kick_low;
    case 19: return Script::knee;
    case 20: return Script::sweep;
    case 21: return Script::roundhouse;
    case 22: return Script::jump_up;
    case 23: return Script::jump_kick;
    case 24: return Script::jump_punch;
    case 25: return Script::flip_kick;
    case 26: return Script::angle_jump;
    case 28: return Script::hit_high;
    case 29: return Script::hit_low;
    case 30: return Script::knocked_up;
    case 32: return Script::hit;
    case 33: return Script::get_up;
    case 7: return Script::crouch_hit;
    case 31: return Script::swept;
    case 34: return Script::get_up_swept;
    case 35: return Script::grab;
    // Fighters who throw no projectile with it stand.
    case 36: return owner == 7 || owner == 18 ? Script::stance : Script::push;
    case 37: return Script::dizzy;
    case 27:
      return Script::flip;  // also the partner's leap out of the arena
    // The projectile picture: every fighter's own frames, for those whose throws (shots, orbs,
    // nets, spears and the like) all draw slot 63 too; the stance there would fly as a figure.
    case 63: return Script::zap;
    case 70: return Script::run;
    case 71: return Script::collapse;
    case 72: return Script::frightened;
    case 67: return Script::thrown_back;
    case 69: return Script::lifted;
    // Zavo's back-breaker plays it paired with his lift, until it ends.
    case 79: return Script::broken_back;
    default: return Script::stance;
  }
}

inline constexpr int kMaxSlots = 80;
inline constexpr std::array<std::array<Script, kMaxSlots>, kCharacters> kSlotScripts = [] {
  std::array<std::array<Script, kMaxSlots>, kCharacters> t{};
  for (int ch = 0; ch < kCharacters; ++ch)
    for (int slot = 0; slot < kMaxSlots; ++slot)
      t[size_t(ch)][size_t(slot)] = slot_script_of(ch, slot);
  return t;
}();
constexpr Script slot_script(int ch, int slot) {
  return ch >= 0 && ch < kCharacters && slot >= 0 && slot < kMaxSlots
             ? kSlotScripts[size_t(ch)][size_t(slot)]
             : Script::none;
}

// Entry `entry` of character `ch`'s second table: the script the code plays it with, the stance
// where no code plays it, or none where he has no such animation. The entries the close elbow of
// 17, 19, 20, 21, 23 and 26 names play the elbow: the strike waits for its script's end, and the
// looping stance has none.
constexpr Script special_move_script(int ch, int entry);
constexpr Script leap_entry(int ch, int entry);
constexpr bool is_grimtide_entry(int ch, int entry);
constexpr Script propell_second_script(int ch, int entry);
// The second-table entries the blasts, grenades, fireballs, columns, chest rockets, bombs, net
// and hat play, by the owner of the set.
constexpr Script blast_second_script(int ch, int entry) {
  struct Entry {
    int owner, entry;
    Script s;
  };
  // clang-format off
  constexpr Entry kEntries[] = {
      {18, 16, Script::puddle},        {5, 0, Script::grenade_toss},    {13, 0, Script::grow_throw},
      {13, 1, Script::air_grow_throw}, {12, 0x19, Script::column_call}, {12, 0x1A, Script::fire_column},
      {7, 0, Script::chest},           {7, 1, Script::net},             {7, 4, Script::bomb},
      {7, 5, Script::marker},          {9, 1, Script::hat_trail},
  };
  // clang-format on
  for (const Entry& e : kEntries)
    if (e.owner == set_owner(ch) && e.entry == entry && entry < second_slots(ch)) return e.s;
  return Script::none;
}
constexpr Script spear_second_script(int ch, int entry);
constexpr Script amicade_entry(int ch, int entry);
constexpr Script second_script(int ch, int entry) {
  if ((set_owner(ch) == 28 || set_owner(ch) == 35) && entry == 5)
    return Script::lightning;  // a victory's
  // The glob burst and rain of the ninja family (Dido's shot, his finishing move) and Halvor's
  // freeze burst, which any frozen fighter shows: played to an end, never the looping stance.
  if (set_owner(ch) == 18 && entry == 0x19) return Script::glob;
  // Zavivar's spit bursts into globs that fly, then splash (its second part); Grisk's alter ego
  // leaves a ring of sparks of the same frames.
  if (set_owner(ch) == 18 && entry == 7) return Script::glob;
  if (set_owner(ch) == 4 && entry == 1) return Script::freeze_burst;
  // Halvor's finishing moves lay these on their victim: his body frozen, standing in its ice.
  if (set_owner(ch) == 4 && (entry == 4 || entry == 6)) return Script::frozen_body;
  // Dizoroda's second finishing move: he breathes fire (entry 14) and the flame flies (15).
  if (set_owner(ch) == 18 && entry == 14) return Script::fire_breath_call;
  if (set_owner(ch) == 18 && entry == 15) return Script::flame_breath;
  // Zavivar's finishing moves send his tongue out (entry 30), its tip grabbing a mouthful each
  // time (27, 28, 29).
  if (set_owner(ch) == 18 && entry == 30) return Script::tongue_out;
  if (set_owner(ch) == 18 && entry >= 27 && entry <= 29) return Script::tongue_grab;
  // His second sends the great mouth over the victim (entry 31): it bites in its first part.
  if (set_owner(ch) == 18 && entry == 31) return Script::mouth_engulf;
  if (const Script leap = leap_entry(ch, entry); leap != Script::none) return leap;
  if (const Script s = spear_second_script(ch, entry); s != Script::none) return s;
  if (const Script s = propell_second_script(ch, entry); s != Script::none) return s;
  if ((set_owner(ch) == 2 || set_owner(ch) == 34) && entry == 1) return Script::grab_punch;
  if (set_owner(ch) == 34 && entry == 5) return Script::back_breaker;
  if (set_owner(ch) == 18 && entry == 10) return Script::leap_grab;  // the ninjas' throw in the air
  if (const Script s = special_move_script(ch, entry); s != Script::none) return s;
  if (set_owner(ch) == 36 && entry == 1) return Script::finishing_loop;  // Tavro (old)'s
  if (set_owner(ch) == 29 && entry == 2) return Script::impale_lift;
  // Ferrox's first leaves what his crusher shut on: the victim pressed flat.
  if (set_owner(ch) == 7 && entry == 16) return Script::crushed_body;
  if (is_grimtide_entry(ch, entry)) return Script::finishing;
  if (const Script s = blast_second_script(ch, entry); s != Script::none) return s;
  if (const Script s = amicade_entry(ch, entry); s != Script::none) return s;
  if (set_owner(ch) == 15 && entry == 0x13) return Script::elbow;
  if (set_owner(ch) == 4 && entry == 0) return Script::ice_drop;
  if (set_owner(ch) == 18 && (entry == 5 || entry == 6)) return Script::ninja_shot;  // Zavivar's
  if (set_owner(ch) == 18 && (entry == 0x00 || entry == 0x03 || entry == 0x1A))
    return Script::elbow;
  switch (set_owner(ch)) {
    case 6:  // Vaelis's float poses and her throw in the air
      if (entry == 2) return Script::float_hover;
      if (entry >= 3 && entry <= 6) return Script::float_fly;
      if (entry == 7) return Script::vaelis_air_throw;
      return entry == 9 || entry == 11 ? Script::none : Script::stance;
    case 7: return entry == 12 ? Script::none : Script::stance;
    case 10:  // Skarn's throws in the air and of the ground blade, and the blade
      if (entry == 0) return Script::air_throw;
      if (entry == 2) return Script::ground_blade;
      if (entry == 3) return Script::special_move;
      return entry == 4 ? Script::none : Script::stance;
    case 28: return entry == 4 ? Script::none : Script::stance;
    case 11: return entry == 1 ? Script::none : Script::stance;
    case 12: return entry <= 21 ? Script::none : Script::stance;
    case 15:
      if (entry == 20) return Script::zap_throw;
      if (entry == 0) return Script::air_throw;
      if (entry == 2) return Script::boomerang_throw;  // Zare's
      if (entry == 4) return Script::boomerang;
      if (entry == 21) return Script::zap_fly_burst;
      return entry == 7 || (entry >= 14 && entry <= 18) || entry == 23 ? Script::none
                                                                       : Script::stance;
    case 18:
      if (entry == 0x11) return Script::ninja_zap_throw;
      if (entry == 0x13) return Script::ninja_blast;
      return entry == 22 ? Script::none : Script::stance;
    case 35:
      if (entry == 7) return Script::shadow_copy;
      return entry == 2 || entry == 3 ? Script::none : Script::stance;
    default: return Script::stance;
  }
}

// Skarn frozen in his throw in the air is held in one frame of it: the freeze looks for his
// current frame among the frames of this second-table entry and shows the entry's frame (by its
// place in the script) instead.
inline constexpr int kFreezeHoldCharacter = 10, kFreezeHoldEntry = 0, kFreezeHoldFrame = 1;

// The second-table entries the standing special moves play part by part (a looping stance would
// never end their wind-up), by the owner of the set, each with the pose of its move where it has
// one of its own.
constexpr Script special_move_script(int ch, int entry) {
  using S = Script;
  struct Entry {
    int owner, entry;
    Script s;
  };
  // clang-format off
  constexpr Entry kEntries[] = {
      {0, 1, S::special_move},   {0, 2, S::special_grab},       {1, 0, S::special_move},  {2, 0, S::special_pound},
      {2, 4, S::special_pound},  {3, 2, S::special_axe},        {3, 3, S::special_guard}, {5, 5, S::special_gun},
      {6, 0, S::special_scream}, {7, 11, S::special_vanish},    {15, 1, S::special_move}, {18, 1, S::special_vanish},
      {18, 12, S::special_lightning}, {18, 24, S::bolt_strike}, {28, 0, S::special_grab}, {29, 0, S::special_move},
      {29, 1, S::special_move},  {33, 1, S::special_flurry},    {33, 2, S::flurry_whirl},   {34, 0, S::special_move},
      {34, 3, S::special_pound}, {36, 0, S::special_flurry},
      // Tyvask's flurry of blows, stepped while the block button is tapped.
      {29, 3, S::special_flurry}};
  // clang-format on
  for (const Entry& e : kEntries)
    if (e.owner == set_owner(ch) && e.entry == entry) return e.s;
  return Script::none;
}

// The second-table entries the leaps, dives and carries play, by the owner of the set: the dives
// and flying kicks, the grabs in the air and the tackle, the pounce and the quake's hop.
constexpr Script leap_entry(int ch, int entry) {
  struct Entry {
    int owner, entry;
    Script script;
  };
  constexpr Entry kEntries[] = {
      {1, 1, Script::leap_grab},    {1, 3, Script::leap_flying},  {5, 1, Script::leap_grab},
      {7, 6, Script::leap_grab},    {11, 0, Script::leap_pounce}, {13, 2, Script::leap_flying},
      {13, 3, Script::leap_flying}, {15, 3, Script::leap_flying}, {28, 0, Script::leap_flying},
      {31, 1, Script::leap_flying}, {33, 0, Script::leap_flying}, {35, 0, Script::leap_flying}};
  for (const Entry& e : kEntries)
    if (e.owner == set_owner(ch) && e.entry == entry && entry < second_slots(ch)) return e.script;
  return Script::none;
}

// The second-table entries the finishing moves of fighters 0 to 8 play to their end.
constexpr bool is_grimtide_entry(int ch, int entry) {
  struct Entry {
    int owner, entry;
  };
  // clang-format off
  constexpr Entry kEntries[] = {{0, 3}, {1, 2}, {1, 4}, {1, 5}, {2, 3}, {3, 5}, {3, 6}, {3, 7}, {4, 3},
                                {4, 4}, {4, 5}, {4, 6}, {5, 3}, {5, 4}, {6, 4}, {6, 8}, {6, 10}, {7, 8},
                                {7, 10}, {7, 13}, {7, 14}, {7, 16},
                                // Fighters 9 to 19.
                                {9, 2}, {9, 3}, {9, 4}, {10, 5}, {10, 6}, {10, 7}, {11, 2}, {11, 3}, {12, 24}, {12, 27}, {13, 5}, {13, 6},
                                // Rodav's (14) falling block plays set 7's entry 15; Zare's (16) shake (two
                                // parts, then backwards) and uppercut play set 15's 10 and 11.
                                {7, 15}, {15, 5}, {15, 6}, {15, 10}, {15, 11},
                                // The hair spin the winner's set shows on Grisk's (23) victim: stepped
                                // through its first part, then its second played to its end.
                                {18, 39},
                                // The same spin on the victim of Zare's (16) animal finishing move.
                                {15, 27},
                                // Fighters 17 to 36 (17 plays set 15's; 18 to 23 and 26 set 18's).
                                {15, 22}, {15, 24}, {18, 13}, {18, 14}, {18, 15}, {18, 21}, {18, 38}, {18, 45},
                                {28, 3}, {29, 2}, {31, 6}, {35, 4}};
  // clang-format on
  for (const Entry& e : kEntries)
    if (e.owner == set_owner(ch) && e.entry == entry) return true;
  return false;
}

// The second-table entries of the spear, Grisk's ghost and alter ego, Dido's projectile, Zavo's
// arcing shot and the old Dorin Vey's and Morv's projectiles, by the owner of the set.
constexpr Script spear_second_script(int ch, int entry) {
  struct Entry {
    int owner, entry;
    Script s;
  };
  constexpr Entry kEntries[] = {
      {7, 9, Script::spear_throw},   {18, 9, Script::spear_throw}, {18, 20, Script::ghost_throw},
      {18, 23, Script::steer_throw}, {31, 3, Script::arc_zap},     {33, 3, Script::zap_fly},
      {34, 4, Script::zap_fly},      {34, 7, Script::air_throw},
  };
  for (const Entry& e : kEntries)
    if (e.owner == set_owner(ch) && e.entry == entry && entry < second_slots(ch)) return e.s;
  return Script::none;
}

// The second-table entries the friendly finishing moves play, by the owner of the set: the acts
// (played part by part), fighter 15's bubbles, the rolling ball and falling blocks of 23, and the
// passers-by of 5 (walking on and on).
constexpr Script amicade_entry(int ch, int entry) {
  struct Entry {
    int owner, entry;
    Script s;
  };
  // clang-format off
  constexpr Entry kEntries[] = {
      {5, 7, Script::run},           {5, 8, Script::run},           {5, 9, Script::run},
      {15, 8, Script::amicade_bubbles}, {15, 13, Script::amicade_act}, {15, 26, Script::amicade_act},
      {18, 9, Script::amicade_act},  {18, 32, Script::amicade_act}, {18, 33, Script::amicade_present},
      {18, 40, Script::amicade_act}, {18, 41, Script::amicade_flower}, {18, 44, Script::amicade_present},
      {18, 42, Script::amicade_ball}, {18, 43, Script::amicade_block}, {28, 6, Script::amicade_act},
      {29, 5, Script::amicade_act},  {31, 5, Script::amicade_send},  {33, 4, Script::amicade_act},
      {34, 6, Script::amicade_act},
  };
  // clang-format on
  for (const Entry& e : kEntries)
    if (e.owner == set_owner(ch) && e.entry == entry && entry < second_slots(ch)) return e.s;
  return Script::none;
}

// The second-table entries the body-propelled teleports and rushes play, by the owner of the set.
constexpr Script propell_second_script(int ch, int entry) {
  struct Entry {
    int owner, entry;
    Script s;
  };
  constexpr Entry kEntries[] = {
      {2, 2, Script::dash_rush},       {34, 2, Script::dash_rush}, {3, 4, Script::dash_rush},
      {10, 1, Script::dash_rush},      {18, 8, Script::dash_rush}, {18, 46, Script::dash_rush},
      {18, 11, Script::dash_rush},     {4, 2, Script::slide_rush}, {5, 2, Script::slide_rush},
      {18, 2, Script::slide_rush},     {9, 0, Script::tele_rise},  {31, 0, Script::tele_rise},
      {7, 3, Script::rising_uppercut}, {28, 1, Script::melt_copy}, {7, 7, Script::limb_burst},
  };
  for (const Entry& e : kEntries)
    if (e.owner == set_owner(ch) && e.entry == entry) return e.s;
  return Script::none;
}

// Frame `pose` of the character's bank (its first group holds the poses).
constexpr uint32_t pose_frame(int ch, po::Pose pose) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], 0, int(pose));
}
constexpr uint32_t stance_frame(int ch) { return pose_frame(ch, po::Pose::stance); }
// The character's bank's frame of him flat on his back.
inline constexpr int kLyingGroup = 3;
constexpr uint32_t lying_frame(int ch) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], kLyingGroup, 0);
}
// Picture `k` of the tongue stretched out to grab, after the body lying down.
constexpr uint32_t grab_frame(int ch, int k) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], kLyingGroup, 1 + k);
}
// Pose kAheadPoses[k] of the character's bank, drawn ahead of its anchor.
constexpr uint32_t ahead_frame(int ch, int k) {
  return mf::ahead_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)],
                             int(kAheadPoses[size_t(k)]));
}
// Frame `k` of the character's projectile, after the far-away pictures of the small group.
constexpr uint32_t zap_frame(int ch, int k) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], mf::kSmallGroup,
                             mf::kFarFrames + k);
}
// Picture `p` of the bank of `ch`, or its plain projectile frame where the bank has none.
constexpr uint32_t pic_frame(int ch, move_art::Pic p) {
  const int bank = mf::kIdTable[size_t(ch)], k = move_art::pic_index(bank, p);
  return k < 0
             ? zap_frame(ch, move_art::stand_in_frame(p))
             : mf::group_frame_ref(mf::kFighterArt, bank, mf::kSmallGroup, mf::kFirstMoveFrame + k);
}

// Picture `k` of the great mouth in the bank of `ch`.
constexpr uint32_t mouth_frame(int ch, int k) {
  return mf::group_frame_ref(mf::kFighterArt, mf::kIdTable[size_t(ch)], 2, mouth::group_frame(k));
}

// Word `i` of script `s` of the set owned by `owner`, which starts at address `start` (the jump
// that closes the loop targets it).
inline constexpr uint32_t kJump = 1;
constexpr uint32_t script_word(Script s, int owner, int i, uint32_t start) {
  const ScriptDef& d = script_def(s);
  if (i < d.count) {
    const int8_t item = d.items[size_t(i)];
    if (item == kCallOn) return kCallCommand;
    if (item == kSlaveOn) return kSlaveCommand;
    if (item == kSlaveStep) return kSlaveStepCommand;
    if (item <= kPic) return pic_frame(owner, move_art::Pic(kPic - item));
    if (item >= kMouth) return mouth_frame(owner, item - kMouth);
    if (item >= kGrab) return grab_frame(owner, item - kGrab);
    if (item <= kCall) return uint32_t(kCall - item);
    if (item <= kPlace) {
      const ThrowPlace& at = kThrowPlaces[size_t(kPlace - item)];
      return uint32_t(uint16_t(at.dx)) | uint32_t(uint16_t(at.dy)) << 16;
    }
    if (item == kPlaceOn) return kPlaceCommand;
    if (item <= kAhead) return ahead_frame(owner, kAhead - item);
    if (item <= kZap) return zap_frame(owner, kZap - item);
    return item == kEndPart    ? 0
           : item == kLying    ? lying_frame(owner)
           : item == kTurnOver ? kFlipCommand
                               : pose_frame(owner, po::Pose(item));
  }
  if (d.loops)
    return i == d.count ? kJump : i == d.count + 1 ? start + uint32_t(4 * d.back_to_item) : 0;
  if (!d.back_to_part) return 0;
  // The last part's end word, then the jump.
  return i == d.count + 1 ? kJump : i == d.count + 2 ? start + uint32_t(4 * d.back_to_item) : 0;
}

// The pose frame word `i` of the script shows, or -1 for another word.
constexpr int word_pose(Script s, int i) {
  const ScriptDef& d = script_def(s);
  return i >= 0 && i < d.count && d.items[size_t(i)] >= 0 && d.items[size_t(i)] < kGrab
             ? d.items[size_t(i)]
             : -1;
}

// What the code that plays a slot needs of its script: at least `parts` parts, a loop where the
// slot is played over and over, and where a part ends with him flat on his back.
struct Need {
  int slot, parts;
  bool loops;
  int lying_part;        // a part that shows him flat on his back (0: none)
  int back_to_part = 0;  // the part a chain goes on at after the last one (0: the script ends)
  int rock = 0;          // frames the code steps through from the second word of part 1 on
};
// clang-format off
inline constexpr Need kNeeds[] = {
    {0, 1, true, 0},   {1, 1, true, 0},   {2, 1, true, 0},   {4, 1, false, 0},  {8, 2, false, 0},
    {9, 2, false, 0},  {10, 2, false, 0}, {11, 2, false, 0}, {12, 1, false, 0, 0, 2}, {13, 3, false, 0},
    {14, 7, false, 0, 2}, {15, 7, false, 0, 2}, {16, 2, false, 0}, {17, 2, false, 0}, {18, 2, false, 0},
    {19, 2, false, 0}, {20, 2, false, 0}, {21, 2, false, 0}, {22, 1, false, 0}, {23, 2, false, 0},
    {24, 2, false, 0}, {25, 3, false, 0}, {26, 1, true, 0},  {30, 2, false, 2}, {33, 1, false, 0},
    {31, 2, false, 2}, {34, 1, false, 0}, {7, 1, false, 0}, {37, 1, true, 0},  {70, 1, true, 0},
    // The block reactions: the crouching block rocked, the stumble of a broken block.
    {6, 1, false, 0, 0, 2}, {32, 1, false, 0},
    // The animal finishing move's victims: the writhe, the run off bleeding (part 2), the scare.
    {28, 1, false, 0}, {32, 2, false, 0}, {72, 1, false, 0},
};
// clang-format on
// What the bosses' own routines play: every boss's replacement reactions (28, 30 and 32), and
// Drelmo's moves with the parts they step through.
struct BossNeed {
  int owner;
  Need need;
};
// clang-format off
inline constexpr BossNeed kBossNeeds[] = {
    {24, {4, 3, false, 0}},  {24, {5, 2, false, 0}},  {24, {14, 2, false, 0}}, {24, {17, 3, false, 0}},
    {24, {20, 3, false, 0}}, {24, {26, 2, false, 0}}, {24, {28, 1, false, 0}}, {24, {30, 1, false, 0}},
    {24, {32, 1, false, 0}}, {25, {28, 1, false, 0}}, {25, {30, 2, false, 2}}, {25, {32, 1, false, 0}},
    {30, {28, 1, false, 0}}, {30, {30, 2, false, 2}}, {30, {32, 1, false, 0}}, {32, {28, 1, false, 0}},
    {32, {30, 2, false, 2}}, {32, {32, 1, false, 0}},
    // The final boss's moves and the sub-bosses' strikes and psycho leap.
    {25, {5, 1, false, 0}},  {25, {14, 2, false, 0}}, {25, {17, 2, false, 0}}, {25, {20, 2, false, 0}},
    {25, {24, 3, false, 0}}, {25, {25, 2, false, 0}}, {25, {37, 2, false, 0}}, {30, {4, 2, false, 0}},
    {30, {5, 2, false, 0}},  {30, {11, 2, false, 0}}, {30, {18, 1, false, 0}}, {32, {4, 2, false, 0}},
    {32, {5, 2, false, 0}},  {32, {11, 2, false, 0}}, {32, {18, 1, false, 0}},
};
// clang-format on

// How the code plays an entry of a second table: to its end, or part by part through its first
// `parts` parts (each closed by an end word: a loop has none, and a part search walks out of it);
// on and on (closed by its jump back); or held, shown for a while or as a single frame.
enum class Play : int { ends, loops, held };
// What the code needs of an entry of character `ch`'s second table (the projectile moves' own
// needs are in content/projectile_content.h).
struct EntryNeed {
  int ch, entry, parts;
  Play play;
};
// clang-format off
inline constexpr EntryNeed kEntryNeeds[] = {
    // The standing special moves: the wind-up, the move, the recovery, part by part.
    {0, 1, 3, Play::ends}, {0, 2, 1, Play::ends}, {1, 0, 2, Play::ends}, {2, 0, 2, Play::ends},
    {2, 4, 2, Play::ends}, {3, 2, 2, Play::ends}, {3, 3, 2, Play::ends}, {5, 5, 2, Play::ends},
    {6, 0, 2, Play::ends}, {14, 11, 1, Play::ends}, {15, 1, 2, Play::ends}, {19, 1, 1, Play::ends},
    {20, 12, 2, Play::ends}, {26, 12, 1, Play::ends}, {28, 0, 3, Play::ends}, {29, 0, 1, Play::ends},
    {29, 1, 1, Play::ends}, {34, 0, 2, Play::ends}, {34, 3, 2, Play::ends},
    // The flurries, stepped for as long as the button is tapped.
    {9, 2, 1, Play::held}, {29, 3, 1, Play::held}, {33, 1, 1, Play::held}, {36, 0, 1, Play::held},
    {33, 2, 1, Play::held},
    // The leaps, dives, rushes and teleports: the take-off, then the move's own part.
    {1, 1, 2, Play::ends}, {1, 3, 1, Play::ends}, {5, 1, 2, Play::ends}, {11, 0, 2, Play::ends},
    {13, 2, 1, Play::ends}, {13, 3, 1, Play::ends}, {15, 3, 1, Play::ends}, {28, 0, 1, Play::ends},
    {31, 1, 2, Play::ends}, {8, 6, 1, Play::ends}, {3, 4, 2, Play::ends}, {31, 0, 2, Play::ends},
    {2, 2, 2, Play::ends}, {21, 2, 1, Play::ends}, {5, 2, 1, Play::ends}, {10, 1, 2, Play::ends},
    {19, 11, 1, Play::ends}, {9, 0, 2, Play::ends}, {14, 3, 1, Play::held}, {7, 7, 8, Play::ends},
    {28, 1, 1, Play::ends}, {4, 2, 1, Play::ends}, {35, 0, 1, Play::ends}, {7, 3, 1, Play::held},
    // Vaelis's float: the hover played on and on, the flights shown while she flies.
    {6, 2, 1, Play::loops}, {6, 3, 1, Play::held}, {6, 4, 1, Play::held}, {6, 5, 1, Play::held},
    {6, 6, 1, Play::held},
    // The grabs and throws of the second tables: the grab and punches, the air throws, the
    // back-breaker's frames.
    {2, 1, 7, Play::ends}, {34, 1, 7, Play::ends}, {10, 0, 1, Play::ends}, {15, 0, 1, Play::ends},
    {14, 6, 1, Play::ends}, {18, 10, 2, Play::ends}, {34, 5, 1, Play::held},
    // The effects: Zavivar's spit globs (the flight, then the splash), the alter ego's sparks, the
    // old Zorrin's shadow copy (on and on), the freeze burst, the glob rain and burst.
    {19, 7, 2, Play::ends}, {23, 7, 1, Play::held}, {35, 7, 1, Play::loops}, {4, 1, 1, Play::ends},
    {18, 0x19, 2, Play::ends},
    // The victories' lightning.
    {28, 5, 1, Play::held}, {35, 5, 1, Play::held},
    // The finishing moves: each played to its end, or stepped part by part.
    {0, 3, 2, Play::ends}, {1, 2, 2, Play::ends}, {1, 4, 1, Play::ends}, {1, 5, 1, Play::ends},
    {2, 3, 3, Play::ends}, {2, 4, 1, Play::ends}, {3, 5, 1, Play::ends}, {3, 6, 1, Play::ends},
    {3, 7, 1, Play::ends}, {4, 3, 1, Play::ends}, {4, 4, 1, Play::ends}, {4, 5, 2, Play::ends},
    {4, 6, 1, Play::ends}, {5, 3, 3, Play::ends}, {5, 4, 4, Play::ends}, {6, 4, 1, Play::ends},
    {6, 8, 2, Play::ends}, {6, 10, 1, Play::ends}, {7, 8, 4, Play::ends}, {7, 16, 1, Play::held},
    {7, 10, 2, Play::ends}, {8, 13, 1, Play::ends}, {8, 14, 4, Play::ends}, {9, 2, 1, Play::ends},
    {9, 3, 1, Play::ends}, {9, 4, 1, Play::ends}, {10, 5, 1, Play::ends}, {10, 6, 1, Play::ends},
    {10, 7, 1, Play::held}, {11, 2, 1, Play::ends}, {11, 3, 1, Play::ends}, {12, 24, 3, Play::ends},
    {12, 27, 1, Play::ends}, {13, 5, 1, Play::ends}, {13, 6, 1, Play::ends}, {14, 15, 1, Play::ends},
    {15, 5, 1, Play::held}, {15, 6, 2, Play::ends}, {16, 10, 2, Play::ends}, {16, 11, 1, Play::ends},
    {17, 22, 3, Play::ends}, {17, 6, 2, Play::ends}, {17, 24, 1, Play::ends}, {18, 12, 1, Play::ends},
    {18, 14, 2, Play::ends}, {18, 13, 1, Play::ends}, {19, 27, 1, Play::ends}, {19, 28, 1, Play::ends},
    {19, 29, 1, Play::ends}, {19, 30, 1, Play::ends}, {19, 31, 1, Play::ends}, {19, 13, 1, Play::ends},
    {18, 45, 1, Play::held}, {20, 12, 1, Play::ends}, {21, 21, 1, Play::ends}, {22, 8, 1, Play::held},
    {23, 12, 1, Play::ends}, {23, 38, 1, Play::held}, {23, 39, 2, Play::ends}, {26, 12, 1, Play::ends},
    {26, 24, 1, Play::held}, {28, 3, 2, Play::ends}, {29, 1, 1, Play::ends}, {29, 2, 1, Play::ends},
    {31, 6, 4, Play::ends}, {34, 2, 1, Play::ends}, {35, 4, 1, Play::ends}, {36, 1, 1, Play::ends},
    // The victims spun in the winner's frames: stepped through the first part, then the second.
    {16, 27, 2, Play::ends},
    // The friendly finishing moves: the acts, the bubbles, the falling and rolling pictures, and
    // Dunvar's passers-by walking on and on.
    {15, 8, 2, Play::ends}, {16, 13, 1, Play::ends}, {17, 26, 1, Play::ends}, {20, 32, 1, Play::ends},
    {20, 1, 1, Play::ends}, {18, 33, 1, Play::held}, {18, 44, 1, Play::held}, {23, 9, 1, Play::ends},
    {18, 43, 1, Play::held}, {18, 42, 1, Play::loops}, {26, 40, 1, Play::ends}, {18, 41, 1, Play::held},
    {28, 6, 2, Play::ends}, {29, 5, 1, Play::ends}, {31, 5, 2, Play::ends}, {33, 4, 1, Play::ends},
    {34, 6, 1, Play::ends}, {5, 7, 1, Play::loops}, {5, 8, 1, Play::loops}, {5, 9, 1, Play::loops},
};
// clang-format on

// The tables as the check reads them: the content above, or a test's planted copy.
struct Tables {
  int (*owner)(int) = set_owner;
  int (*first)(int) = first_slots;
  int (*second)(int) = second_slots;
  Script (*slot)(int, int) = slot_script;  // of the first table, by character and slot
  int (*words)(Script) = script_words;
  uint32_t (*word)(Script, int, int, uint32_t) = script_word;
  Script (*entry)(int, int) = second_script;  // of the second table, by character and entry
};

// A broken rule: the fighter, table (1 or 2), slot and part (0: the whole script) where it
// shows; no rule when sound.
struct Fault {
  int ch = 0, table = 0, slot = 0;
  std::string_view rule;
  int part = 0;
};

// Whether word `w` is a frame of the owner's bank.
constexpr bool own_frame(int owner, uint32_t w) {
  const mf::DecodedArt& art = mf::kFighterArt;
  const int bank = int((w >> 24) & 0x3F), group = int((w >> 16) & 0xFF), at = int(w & 0xFFFF);
  // A frame ahead of its anchor.
  const int ahead = at - int(mf::ahead_header_at(art, 0));
  if (bank == mf::kIdTable[size_t(owner)] && group == art.ahead.group && ahead >= 0)
    return ahead % int(mf::kFrameHeaderSize) == 0 &&
           ahead / int(mf::kFrameHeaderSize) < art.ahead.count;
  if (bank != mf::kIdTable[size_t(owner)] || group >= art.group_count ||
      at < int(mf::kDecodedHeadersAt) ||
      (at - int(mf::kDecodedHeadersAt)) % int(mf::kFrameHeaderSize) != 0)
    return false;
  const int index = (at - int(mf::kDecodedHeadersAt)) / int(mf::kFrameHeaderSize);
  return index >= mf::first_frame(art, group) &&
         index < mf::first_frame(art, group) + art.groups[size_t(group)].frames;
}

// Whether command word `w` is followed by an operand word (never an end word or a jump).
constexpr bool has_operand(uint32_t w) {
  return w == kPlaceCommand || w == kCallCommand || w == kSlaveCommand;
}

// What is wrong with script `s` of the set owned by `owner`, or "": within its words, parts
// closed by end words, a loop closed by its jump back to its start, every other word a frame the
// owner's bank holds.
constexpr std::string_view script_fault(const Tables& t, Script s, int owner) {
  constexpr uint32_t kStart = 0x100;
  const int words = t.words(s);
  if (words <= 0 || words > kMaxScriptWords) return "script length out of range";
  const bool loops = script_def(s).loops;
  bool frame_before = false;
  for (int i = 0; i < words; ++i) {
    const uint32_t w = t.word(s, owner, i, kStart);
    if (w == 0) {
      // A loop that goes back to a later part closes the parts before it as any script does.
      if (loops && i >= script_def(s).back_to_item) return "loop not closed by its jump";
      if (!frame_before) return "a part without a frame";
      if (i == words - 1) return loops ? "loop not closed by its jump" : "";
      frame_before = false;
      continue;
    }
    if (w == kJump) {
      // A loop closes its only part with the jump; a chain closes its last part first.
      const int to = jump_target_offset(s);
      if (to < 0 || loops != frame_before) return "jump leaves the script";
      if (i + 1 >= words || t.word(s, owner, i + 1, kStart) != kStart + uint32_t(to))
        return "jump leaves the script";
      return "";
    }
    if (w == kFlipCommand) {
      if (!frame_before) return "turns before a frame";
      continue;
    }
    if (has_operand(w)) {
      ++i;
      continue;
    }
    if (w == kSlaveStepCommand) continue;  // the slave's frame follows, then his own
    if (!own_frame(owner, w)) return "not a frame of the fighter's own bank";
    frame_before = true;
  }
  return "script runs past its end";
}

// Parts of script `s` (as the words say) and the last frame word's index of part `k` (from 1),
// -1 when it has no such part.
constexpr int script_parts(const Tables& t, Script s, int owner) {
  int parts = 0;
  bool frame_in_part = false;
  for (int i = 0; i < t.words(s); ++i) {
    const uint32_t w = t.word(s, owner, i, 0x100);
    if (w == kJump) return frame_in_part ? parts + 1 : parts;
    if (w == 0) ++parts;
    frame_in_part = w != 0;
  }
  return parts;
}
constexpr int part_last_word(const Tables& t, Script s, int owner, int k) {
  int part = 1, last = -1;
  for (int i = 0; i < t.words(s); ++i) {
    const uint32_t w = t.word(s, owner, i, 0x100);
    if (w == 0 || w == kJump) {
      if (part == k) return last;
      if (w == kJump) return -1;
      ++part;
      last = -1;
    } else {
      last = i;
    }
  }
  return -1;
}

// The part the jump closing script `s` goes to (as the words say; 1 for a loop to its start), 0
// when no jump closes it or it goes elsewhere.
constexpr int jump_back_part(const Tables& t, Script s, int owner) {
  constexpr uint32_t kStart = 0x100;
  for (int i = 0; i + 1 < t.words(s); ++i) {
    if (t.word(s, owner, i, kStart) != kJump) continue;
    const uint32_t to = t.word(s, owner, i + 1, kStart);
    if (to < kStart || (to - kStart) % 4 != 0 || int((to - kStart) / 4) >= i) return 0;
    int part = 1;
    for (int k = 0; k < int((to - kStart) / 4); ++k) part += t.word(s, owner, k, kStart) == 0;
    const int at = int((to - kStart) / 4);
    return at == 0 || t.word(s, owner, at - 1, kStart) == 0 ? part : 0;
  }
  return 0;
}

// Whether word `i` of the slot's script must show a crouching pose: the duck from its third frame
// on and the crouching block, which the code measures as short.
constexpr bool must_crouch(int slot, int i) { return (slot == 4 && i >= 2) || slot == 6; }

// Whether frame word `w` of the owner's bank shows a crouching pose.
constexpr bool crouching_frame(int owner, uint32_t w) {
  for (int p = 0; p < po::kPoseCount; ++p)
    if (po::crouching(po::Pose(p)) && w == pose_frame(owner, po::Pose(p))) return true;
  return false;
}

// The slot of his victims' first tables that shows them thrown by `ch` (0: none; the bosses
// throw with animations of their own, and 28's victims are laid on him without a paired part).
constexpr int thrown_slot(int ch) {
  if (ch <= 17) return 38 + ch;
  if (ch <= 23 || ch == 26 || ch == 27) return 56;
  switch (ch) {
    case 29: return 58;
    case 31: return 60;
    case 33: return 74;
    case 34: return 75;
    case 35:
    case 36: return 76;
    default: return 0;
  }
}

// The pairing of every thrower's paired part (part 2 of his slot 35) with every victim's
// thrown-by part (part 1): as many frames, each frame of the victim placed on the thrower with
// the placing command, and the bodies meeting on every frame.
constexpr Fault pairing_fault(const Tables& t) {
  constexpr uint32_t kStart = 0x100;
  // The paired part's frames of each thrower (-1: he throws no one through a thrown-by slot).
  std::array<int, kCharacters> paired{};
  for (int ch = 0; ch < kCharacters; ++ch) {
    paired[size_t(ch)] = -1;
    if (thrown_slot(ch) == 0 || is_boss(ch)) continue;
    const int towner = t.owner(ch);
    const Script g = t.slot(towner, 35);
    int n = 0;
    for (int i = 0, part = 1; g != Script::none && i < t.words(g) && part <= 2; ++i) {
      const uint32_t w = t.word(g, towner, i, kStart);
      if (w == kJump) break;
      if (w == 0)
        ++part;
      else if (part == 2 && own_frame(towner, w))
        ++n;
    }
    paired[size_t(ch)] = n;
  }
  // Each set's thrown-by parts (the characters sharing a set play its slots, as check() holds).
  for (int v = 0; v < kCharacters; ++v) {
    if (t.owner(v) != v || is_boss(v)) continue;
    std::array<int, kMaxSlots> frames_of{};
    for (int& f : frames_of) f = -1;
    for (int ch = 0; ch < kCharacters; ++ch) {
      const int slot = thrown_slot(ch);
      if (paired[size_t(ch)] < 0 || slot >= t.first(v)) continue;
      if (frames_of[size_t(slot)] < 0) {
        const Script s = t.slot(v, slot);
        if (s == Script::none) return {v, 1, slot, "a thrown-by slot is empty"};
        int frames = 0;
        bool placed = false;
        for (int i = 0; i < t.words(s); ++i) {
          const uint32_t w = t.word(s, v, i, kStart);
          if (w == 0 || w == kJump) break;
          if (w == kPlaceCommand && i + 1 < t.words(s)) {
            const uint32_t at = t.word(s, v, ++i, kStart);
            const int dx = int16_t(uint16_t(at)), dy = int16_t(uint16_t(at >> 16));
            if (dx * dx + dy * dy > kThrowReach * kThrowReach * 2)
              return {v, 1, slot, "the paired bodies do not meet"};
            placed = true;
            continue;
          }
          if (!placed) return {v, 1, slot, "a paired frame not placed on the thrower"};
          placed = false;
          ++frames;
        }
        frames_of[size_t(slot)] = frames;
      }
      if (frames_of[size_t(slot)] != paired[size_t(ch)])
        return {v, 1, slot, "the thrown part does not end with the thrower's paired part"};
    }
  }
  return {};
}

// A position the code reads by counting words: in the script of (table, slot) of character `ch`
// (kNonBosses: of every fighter but the bosses), `on` words on from the start of part `part`
// (negative: before it, in the part before). The part must be there, and the position must show
// a frame: a frame word, or the placing command of a placed frame; never an end word, a jump,
// another command or an operand.
inline constexpr int kNonBosses = -1;
struct Counted {
  int ch, table, slot, part, on;
};
// clang-format off
inline constexpr Counted kCounted[] = {
    // The repeated slam steps his grab k words on and the victim's side 3k words on (k = 4, 3, 2).
    {2, 1, 35, 2, 4}, {2, 1, 35, 2, 3}, {2, 1, 35, 2, 2},
    {kNonBosses, 1, 40, 1, 12}, {kNonBosses, 1, 40, 1, 9}, {kNonBosses, 1, 40, 1, 6},
    // Every thrower's rest after the release; the old Morv's letting go after his slams.
    {kNonBosses, 1, 35, 3, 0}, {34, 1, 35, 4, 0},
    // The victims' landings and flights: the boss slam's frame two words before part 3 of 44,
    // the old Morv's two words before part 5 of 75, the hat's part 3 two words on and its part 4,
    // Zorrin's parts 3 and 4 of 57, Tyvask's and Vorth's part 2 of 58 and 78, Belvane's part 2 of 30.
    {kNonBosses, 1, 44, 3, -2}, {kNonBosses, 1, 75, 5, -2}, {kNonBosses, 1, 74, 2, 0},
    {kNonBosses, 1, 74, 3, 2}, {kNonBosses, 1, 74, 4, 0}, {kNonBosses, 1, 57, 3, 0},
    {kNonBosses, 1, 57, 4, 0}, {kNonBosses, 1, 58, 2, 0}, {kNonBosses, 1, 78, 2, 0},
    {kNonBosses, 1, 30, 2, 0},
    // The back-breaker's second frame ("one entry on"); the air throws' own animations (the
    // ninjas step into part 2) and the ninjas' landing after the drop.
    {34, 2, 5, 1, 1}, {0, 2, 0, 1, 0}, {8, 2, 6, 1, 0}, {14, 2, 6, 1, 0}, {18, 2, 10, 2, 0},
    {22, 2, 10, 2, 0}, {18, 1, 33, 1, 0}, {22, 1, 33, 1, 0},
    // The bosses' grabs: Drelmo's and the final boss's parts 1 and 3 of 35, Wepuru's and Vorth's
    // four parts of 7.
    {24, 1, 35, 3, 0}, {25, 1, 35, 3, 0}, {30, 1, 7, 4, 0}, {32, 1, 7, 4, 0},
};
// clang-format on

// What is wrong at the counted position `c` in script `s` of the set owned by `owner`, or "".
constexpr std::string_view counted_fault(const Tables& t, Script s, int owner, const Counted& c) {
  constexpr uint32_t kStart = 0x100;
  if (s == Script::none) return "a counted position in an empty slot";
  const int words = t.words(s);
  // The start of the part: the word after the (part - 1)th end word.
  int start = 0;
  for (int k = 1; k < c.part; ++k) {
    while (start < words && t.word(s, owner, start, kStart) != 0) {
      const uint32_t w = t.word(s, owner, start, kStart);
      if (w == kJump) return "a part the code reads is missing";
      start += w == kPlaceCommand || w == kCallCommand ? 2 : 1;
    }
    if (++start >= words) return "a part the code reads is missing";
  }
  const int at = start + c.on;
  if (at < 0 || at >= words) return "a counted position outside its script";
  // Within the part counted from, or (counted back) in the part before it.
  int ends = 0;
  for (int i = at < start ? at : start; i < (at < start ? start : at); ++i)
    ends += t.word(s, owner, i, kStart) == 0;
  if (ends != (c.on < 0 ? 1 : 0)) return "a counted position in another part";
  // Walk to the position, stepping over operands.
  int i = 0;
  while (i < at) {
    const uint32_t w = t.word(s, owner, i, kStart);
    i += has_operand(w) || w == kJump ? 2 : 1;
  }
  if (i != at) return "a counted position on a command's operand";
  const uint32_t w = t.word(s, owner, at, kStart);
  if (own_frame(owner, w)) return "";
  if (w == kPlaceCommand && at + 2 < words && own_frame(owner, t.word(s, owner, at + 2, kStart)))
    return "";
  return w == 0 ? "a counted position on an end word" : "a counted position on a command word";
}

// The first counted position (kCounted) that is refused, by character.
constexpr Fault counted_positions_fault(const Tables& t) {
  for (int ch = 0; ch < kCharacters; ++ch) {
    const int owner = t.owner(ch);
    for (const Counted& c : kCounted) {
      if (c.ch == kNonBosses ? is_boss(ch) || c.slot >= t.first(ch) : c.ch != ch) continue;
      if (c.table == 2 && c.slot >= t.second(ch))
        return {ch, 2, c.slot, "a slot the code counts in is missing", c.part};
      const Script s = c.table == 1 ? t.slot(ch, c.slot) : t.entry(ch, c.slot);
      if (const std::string_view why = counted_fault(t, s, owner, c); !why.empty())
        return {ch, c.table, c.slot, why, c.part};
    }
  }
  return {};
}

// What is wrong with script `s` of the owner's set for the way need `n` plays it, or "": the
// parts played part by part each closed by an end word, or the jump that plays it on and on.
constexpr std::string_view entry_need_fault(const Tables& t, Script s, int owner,
                                            const EntryNeed& n) {
  // Parts closed by an end word; whether a jump closes the script, and the part before it.
  int closed = 0;
  bool jumps = false, open_part = false;
  for (int i = 0; i < t.words(s); ++i) {
    const uint32_t w = t.word(s, owner, i, 0x100);
    jumps = w == kJump;
    if (jumps) break;
    closed += w == 0;
    open_part = w != 0;
    if (has_operand(w)) ++i;
  }
  switch (n.play) {
    case Play::loops: return jumps ? "" : "must loop: the code plays it on and on";
    case Play::ends:
      if (closed >= n.parts) return "";
      return closed == 0 && jumps ? "loops where the code waits for its end"
                                  : "fewer parts than the code plays";
    case Play::held:
      return closed + (jumps && open_part) >= n.parts ? "" : "fewer parts than the code plays";
  }
  return "";
}

// The first broken rule: every character's tables are his set owner's (one set, one size), the
// first table has slots and its slot 0 is the stance, every slot plays a sound script or is
// empty, the code's needs of each slot it plays are met, crouching frames crouch, and the second
// table's count is not negative.
// Characters `from` up to `to` (the compile-time checks take quarters, each its own step budget).
constexpr Fault check(const Tables& t = {}, int from = 0, int to = kCharacters) {
  for (int ch = from; ch < to; ++ch) {
    const int owner = t.owner(ch);
    if (owner < 0 || owner >= kCharacters || t.owner(owner) != owner)
      return {ch, 1, 0, "shares the tables of a character without his own"};
    if (mf::kIdTable[size_t(owner)] <= 0) return {ch, 1, 0, "no art bank"};
    const int first = t.first(ch);
    if (first <= 0) return {ch, 1, 0, "first table has no slots"};
    if (first > t.first(owner)) return {ch, 1, first - 1, "first table longer than the set's"};
    if (t.slot(ch, 0) != Script::stance) return {ch, 1, 0, "slot 0 is not the stance"};
    // A script many slots play is walked once (its words do not depend on the slot).
    std::array<bool, kScripts> walked{};
    for (int slot = 0; slot < first; ++slot) {
      const Script s = t.slot(ch, slot);
      if (t.slot(owner, slot) != s) return {ch, 1, slot, "differs from the set owner's slot"};
      // The owner's own check covers a shared set's scripts.
      if (s == Script::none || ch != owner) continue;
      if (int(s) < 0 || int(s) >= kScripts) return {ch, 1, slot, "no such script"};
      if (!walked[size_t(s)])
        if (const std::string_view why = script_fault(t, s, owner); !why.empty())
          return {ch, 1, slot, why};
      walked[size_t(s)] = true;
      // Only the ducking slots crouch (a walk over every slot's words costs compile-time steps).
      // Drelmo's slot 6 is his fireball throw, not a block.
      // His slot 4 is his grab.
      const bool ducking = (slot == 4 && owner != 24) || (slot == 6 && s != Script::boss_throw);
      for (int i = 0; ducking && i < t.words(s); ++i) {
        const uint32_t w = t.word(s, owner, i, 0x100);
        if (w == kJump) break;
        if (w != 0 && must_crouch(slot, i) && !crouching_frame(owner, w))
          return {ch, 1, slot, "a crouching frame stands too tall"};
      }
    }
    // What the code needs of the slots it plays (the bosses play their own: the stance and theirs).
    for (int k = 0; k < int(std::size(kNeeds)) + int(std::size(kBossNeeds)); ++k) {
      const bool own = k >= int(std::size(kNeeds));
      const Need& n = own ? kBossNeeds[size_t(k) - std::size(kNeeds)].need : kNeeds[size_t(k)];
      if (own && kBossNeeds[size_t(k) - std::size(kNeeds)].owner != owner) continue;
      if (ch != owner || n.slot >= first || (!own && is_boss(owner) && n.slot != 0)) continue;
      const Script s = t.slot(ch, n.slot);
      if (s == Script::none) return {ch, 1, n.slot, "a slot the code plays is empty"};
      if (script_parts(t, s, owner) < n.parts)
        return {ch, 1, n.slot, "fewer parts than the code plays"};
      if (script_def(s).loops != n.loops)
        return {ch, 1, n.slot, n.loops ? "must loop" : "must not loop"};
      if (n.back_to_part && jump_back_part(t, s, owner) != n.back_to_part)
        return {ch, 1, n.slot, "does not go on at its part after the last"};
      if (n.lying_part &&
          t.word(s, owner, part_last_word(t, s, owner, n.lying_part), 0x100) != lying_frame(owner))
        return {ch, 1, n.slot, "does not end flat on his back"};
      if (n.rock && part_last_word(t, s, owner, 1) < n.rock)
        return {ch, 1, n.slot, "too few frames to rock from its second word"};
    }
    const int second = t.second(ch);
    if (second < 0) return {ch, 2, 0, "negative slot count"};
    // The set owner's entries are sound scripts; each entry the code plays is there, of its kind.
    for (int entry = 0; ch == owner && !second_is_first(ch) && entry < second; ++entry) {
      const Script s = t.entry(ch, entry);
      if (s == Script::none) continue;
      if (int(s) < 0 || int(s) >= kScripts) return {ch, 2, entry, "no such script"};
      if (walked[size_t(s)]) continue;
      if (const std::string_view why = script_fault(t, s, owner); !why.empty())
        return {ch, 2, entry, why};
      walked[size_t(s)] = true;
    }
    for (const EntryNeed& n : kEntryNeeds) {
      if (n.ch != ch) continue;
      if (n.entry >= second) return {ch, 2, n.entry, "an entry the code plays is missing"};
      const Script s = t.entry(ch, n.entry);
      if (s == Script::none) return {ch, 2, n.entry, "an entry the code plays is empty"};
      if (const std::string_view why = entry_need_fault(t, s, owner, n); !why.empty())
        return {ch, 2, n.entry, why};
    }
    if (second > 0 && !second_is_first(ch) && second > t.second(owner))
      return {ch, 2, second - 1, "second table longer than the set's"};
  }
  return {};
}
// check(), pairing_fault() and counted_positions_fault() run at compile time once a build, in
// tools/datagen/table_checks.cpp: evaluated here, they cost every source that reads the tables
// seconds.
// The frame the freeze holds Skarn in is a pose of his throw in the air, in its first part.
static_assert(second_script(kFreezeHoldCharacter, kFreezeHoldEntry) == Script::air_throw &&
                  word_pose(Script::air_throw, kFreezeHoldFrame) >= 0,
              "the frozen throw's held frame is not a pose of the throw");

}  // namespace vz::content::anims
