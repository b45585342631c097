/*
 * Builds the animation scripts of the effects in game memory as runs of 32-bit words: frame
 * references, animation commands with their operands, and a 0 that closes each part. Each array is
 * given a filler that receives the array's address, and most fillers write through put, which
 * turns the loop marker into a real address. Two tables, rubble_scripts and body_part_list, hold
 * addresses inside other arrays, so the byte strides on both sides have to agree. Array sizes
 * count words while the fillers' offsets count bytes.
 */
#include "game/effects/fx_art.h"

#include <initializer_list>

#include "game/effects/title_word.h"
#include "game/kernel/anim.h"

namespace vz {

namespace fx = content::fx;

namespace {

// Never stored: put swaps it for an address, so a script cannot hold this value as a word of its
// own.
constexpr u32 kLoop = 0xFFFFFFFE;  // in a script below: the address of the script's start

// Writes a script at `a`; kLoop stands for `start` (by default the script's own start).
void put(u32 a, std::initializer_list<u32> words, u32 start = 0) {
  // The argument a stays fixed as the default loop target while this cursor moves on. A start of 0
  // means "not given".
  u32 at = a;
  for (u32 w : words) {
    wr32(at, w == kLoop ? (start ? start : a) : w);
    at += 4;
  }
}

u32 fr(u32 f) { return fx::frame_ref(f); }

}  // namespace

const GameArray<u32, 10 * kPieceKinds> piece_scripts{
    "piece_scripts", [](u32 a) {
      for (u32 k = 0; k < kPieceKinds; ++k) {
        // Nine of the ten words in each 40-byte slot are written. The jump keeps the tumble in the
        // first two frames, so the splash, at byte 20 of the slot, is reached only by moving a
        // script pointer past the first 0.
        put(a + 40 * k, {fr(fx::kPiece0 + 2 * k), fr(fx::kPiece0 + 2 * k + 1), kAniJump, kLoop, 0,
                         fr(fx::kSplash0), fr(fx::kSplash0 + 1), fr(fx::kSplash0 + 2), 0});
      }
    }};
// Kinds wrap instead of running off the array: kind 7 gives slot 2, at byte 80.
u32 piece_script(u32 kind) { return piece_scripts.addr() + 40 * (kind % kPieceKinds); }

const GameArray<u32, 10 * 3> debris_scripts{
    "debris_scripts", [](u32 a) {
      for (u32 k = 0; k < 3; ++k) {
        // Takes the first two of every three rock frames: 0 and 1, 3 and 4, 6 and 7.
        put(a + 40 * k, {fr(fx::kRock0 + 3 * k), fr(fx::kRock0 + 3 * k + 1), kAniJump, kLoop, 0,
                         fr(fx::kSplash0), fr(fx::kSplash0 + 1), fr(fx::kSplash0 + 2), 0});
      }
    }};
u32 debris_script(u32 kind) { return debris_scripts.addr() + 40 * (kind % 3); }

const GameArray<u32, 5> a_ground_explode{
    "a_ground_explode", [](u32 a) {
      put(a, {fr(fx::kGroundBlast0), fr(fx::kGroundBlast0 + 1), fr(fx::kGroundBlast0 + 2),
              fr(fx::kGroundBlast0 + 3), 0});
    }};
const GameArray<u32, 6> a_small_explode{
    "a_small_explode",
    [](u32 a) {
      // The 0 in the middle splits the blast, so playing on from the start stops after two frames.
      put(a, {fr(fx::kSmallBlast0), fr(fx::kSmallBlast0 + 1), 0, fr(fx::kSmallBlast0 + 2),
              fr(fx::kSmallBlast0 + 3), 0});
    },
    &a_ground_explode};
const GameArray<u32, 4> splat_script{
    "splat_script", [](u32 a) {
      put(a, {fr(fx::kSplat0), fr(fx::kSplat0 + 1), fr(fx::kSplat0 + 2), 0});
    }};
const GameArray<u32, 4> a_puff{
    "a_puff", [](u32 a) {
      put(a, {fr(fx::kPuff0), fr(fx::kPuff0 + 1), fr(fx::kPuff0 + 2), 0});
    }};

const GameArray<u32, 5 * kRubbleScripts> rubble_script_words{
    "rubble_script_words", [](u32 a) {
      // Pairs each rock with the one three further on, wrapping at nine: script 7 tumbles between
      // rocks 7 and 1.
      for (u32 i = 0; i < kRubbleScripts; ++i)
        put(a + 20 * i,
            {fr(fx::kRock0 + i), fr(fx::kRock0 + (i + 3) % kRubbleScripts), kAniJump, kLoop, 0});
    }};
const GameArray<u32, kRubbleScripts> rubble_scripts{"rubble_scripts", [](u32 a) {
                                                      // The 20 bytes here must match the stride of the
                                                      // filler above, five words a script.
                                                      for (u32 i = 0; i < kRubbleScripts; ++i)
                                                        wr32(a + 4 * i,
                                                             rubble_script_words.addr() + 20 * i);
                                                    }};

const GameArray<u32, 2 * kBodyParts> body_part_scripts{"body_part_scripts", [](u32 a) {
                                                         for (u32 i = 0; i < kBodyParts; ++i)
                                                           put(a + 8 * i, {fr(fx::kPart0 + i), 0});
                                                       }};
const GameArray<u32, 2 * kBodyParts + 1> body_part_list{"body_part_list", [](u32 a) {
                                                          // Fills eight of the nine words; the end of the list
                                                          // relies on the ninth being 0.
                                                          for (u32 i = 0; i < kBodyParts; ++i) {
                                                            wr32(a + 8 * i, fr(fx::kPart0 + i));
                                                            wr32(a + 8 * i + 4,
                                                                 body_part_scripts.addr() + 8 * i);
                                                          }
                                                        }};

namespace {
// The drip swelling (its frames), the fall (looping), then the splash that ends on the puddle.
void drip_script(u32 a, std::initializer_list<u32> swelling) {
  u32 at = a;
  for (u32 f : swelling) wr32(at, fr(f)), at += 4;
  // The loop target is given because the default would be the 0 at the cursor. With three swelling
  // frames that 0 sits at byte 12 and the jump goes to the fall at byte 16.
  put(at, {0, fr(fx::kDripFall), kAniJump, kLoop, 0, fr(fx::kSplash0), fr(fx::kPuddle), 0}, at + 4);
}
}  // namespace
const GameArray<u32, kDripScriptWords> skinny_blood_script{
    "skinny_blood_script", [](u32 a) {
      drip_script(a, {fx::kDrip1, fx::kDrip1 + 1, fx::kDrip});
    }};
const GameArray<u32, kDripScriptWords> ir_skinny_blood_script{
    "ir_skinny_blood_script", [](u32 a) {
      // Four swelling frames and the eight fixed words fill all twelve; a fifth would overrun the
      // array.
      drip_script(a, {fx::kDrip1, fx::kDrip1 + 1, fx::kDrip1 + 2, fx::kDrip});
    }};
const GameArray<u32, kDripScriptWords> nj_skinny_blood_script{
    "nj_skinny_blood_script", [](u32 a) {
      drip_script(a, {fx::kDrip1 + 1, fx::kDrip});
    }};

// Half a turn, then the same mirrored, round and round.
const GameArray<u32, 10> a_spinner{
    "a_spinner", [](u32 a) {
      // The second flip undoes the first, so every round starts facing the same way.
      put(a, {fr(fx::kSpin0), fr(fx::kSpin0 + 1), fr(fx::kSpin0 + 2), kAniFlip, fr(fx::kSpin0),
              fr(fx::kSpin0 + 1), fr(fx::kSpin0 + 2), kAniFlip, kAniJump, kLoop});
    }};
// The palette of its first frame, then still, left, right, left, and again from the first frame.
const GameArray<u32, 7> a_zare_shakbod{
    "a_zare_shakbod", [](u32 a) {
      // Looping to the second word leaves the palette command out of later rounds.
      put(a,
          {kAniSwpal, fr(fx::kShakeBody0), fr(fx::kShakeBody0 + 1), fr(fx::kShakeBody0 + 2),
           fr(fx::kShakeBody0 + 1), kAniJump, kLoop},
          a + 4);
    }};

// One skeleton serves every pairing of winner and victim.
namespace {
void skeleton_script(u32 a) { put(a, {fr(fx::kSkel0), fr(fx::kSkel0 + 1), fr(fx::kSkel0 + 2), 0}); }
}  // namespace
// Six separate arrays share one filler, so an edit to it changes every pairing.
const GameArray<u32, 4> a_normal_skel{"a_normal_skel", skeleton_script};
const GameArray<u32, 4> a_ir_skel{"a_ir_skel", skeleton_script};
const GameArray<u32, 4> a_ir_normal_skel{"a_ir_normal_skel", skeleton_script};
const GameArray<u32, 4> a_ir_ir_skel{"a_ir_ir_skel", skeleton_script};
const GameArray<u32, 4> a_nj_normal_skel{"a_nj_normal_skel", skeleton_script};
const GameArray<u32, 4> a_nj_ir_skel{"a_nj_ir_skel", skeleton_script};

const GameArray<u32, 3> a_finish_grimtide{
    "a_finish_grimtide", [](u32 a) {
      // The repeat holds the picture for a second step. The first word must stay a frame, since
      // finish_picture reads it to create the object.
      put(a, {fr(fx::kFinishGrimtide), fr(fx::kFinishGrimtide), 0});
    }};
const GameArray<u32, 3> a_finish_feralux{
    "a_finish_feralux", [](u32 a) {
      put(a, {fr(fx::kFinishFeralux), fr(fx::kFinishFeralux), 0});
    }};
const GameArray<u32, 3> a_finish_amicade{
    "a_finish_amicade", [](u32 a) {
      put(a, {fr(fx::kFinishAmicade), fr(fx::kFinishAmicade), 0});
    }};
const GameArray<u32, 5> a_finish_star{
    "a_finish_star", [](u32 a) {
      // Shown one way for one step, then mirrored for two, and left mirrored.
      put(a, {fr(fx::kFinishStar), kAniFlip, fr(fx::kFinishStar), fr(fx::kFinishStar), 0});
    }};
const GameArray<u32, 7> a_finish_ravagix{"a_finish_ravagix", [](u32 a) {
                                           const u32 f = fr(fx::kFinishRavagix);
                                           // Each entry is one blow in fx_finish_title_6, which
                                           // moves the victim 28 pixels a step: six carry it 168.
                                           put(a, {f, f, f, f, f, f, 0});
                                         }};

}  // namespace vz
