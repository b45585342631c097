// The scripts of the effects' art: the pictures themselves are the miscellaneous art's (bank 0,
// laid out in content/fx_content.h); the scripts live in game memory, where the effects'
// processes step them.
#pragma once

#include "content/fx_content.h"
#include "host/machine/image.h"

namespace vz {

// The frame reference of an effect picture.
constexpr u32 fx_frame(content::fx::Frame f) { return content::fx::frame_ref(f); }

constexpr u32 kPieceKinds = 5, kRubbleScripts = 9, kBodyParts = 4;

// Piece scripts by piece kind: two tumbling frames looping, then the splash part.
extern const GameArray<u32, 10 * kPieceKinds> piece_scripts;
u32 piece_script(u32 kind);
// Background debris scripts (three kinds): two tumbling rubble frames, then the splash.
extern const GameArray<u32, 10 * 3> debris_scripts;
u32 debris_script(u32 kind);
// Explosions: the ground explosion, then the small one in two parts.
extern const GameArray<u32, 5> a_ground_explode;
extern const GameArray<u32, 6> a_small_explode;
extern const GameArray<u32, 4> splat_script;
extern const GameArray<u32, 4> a_puff;
// Rubble: nine scripts of two tumbling frames, and the table of their addresses.
extern const GameArray<u32, 5 * kRubbleScripts> rubble_script_words;
extern const GameArray<u32, kRubbleScripts> rubble_scripts;
// Body parts: {frame, script} pairs, ended by 0.
extern const GameArray<u32, 2 * kBodyParts + 1> body_part_list;
extern const GameArray<u32, 2 * kBodyParts> body_part_scripts;
// Drips by the victim: the drip swelling (3 frames for character 6, 4 for 11, 2 for anyone
// else), the fall (looping), the splash ending on the puddle.
constexpr u32 kDripScriptWords = 12;
extern const GameArray<u32, kDripScriptWords> skinny_blood_script;
extern const GameArray<u32, kDripScriptWords> ir_skinny_blood_script;
extern const GameArray<u32, kDripScriptWords> nj_skinny_blood_script;
// The spinning victim: six frames looping (three pictures, mirrored for the second half).
extern const GameArray<u32, 10> a_spinner;
// A finishing move's body shake: palette of the first frame, four frames looping.
extern const GameArray<u32, 7> a_zare_shakbod;
// Skeletons of three frames, by winner and victim.
extern const GameArray<u32, 4> a_normal_skel;
extern const GameArray<u32, 4> a_ir_skel;
extern const GameArray<u32, 4> a_ir_normal_skel;
extern const GameArray<u32, 4> a_ir_ir_skel;
extern const GameArray<u32, 4> a_nj_normal_skel;
extern const GameArray<u32, 4> a_nj_ir_skel;
// Finishing titles.
extern const GameArray<u32, 3> a_finish_grimtide;
extern const GameArray<u32, 3> a_finish_feralux;
extern const GameArray<u32, 3> a_finish_amicade;
extern const GameArray<u32, 5> a_finish_star;
extern const GameArray<u32, 7> a_finish_ravagix;

}  // namespace vz
