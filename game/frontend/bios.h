// The biography page: a fighter's large picture slides in from the left over the ladder's
// backdrop and the fighter's story stands beside it for about twenty seconds. The endings reuse
// the sliding picture.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u32 kBioTitles = 32;
constexpr u32 kBioArtFile = 109, kBioBackground = 32;
constexpr u32 kBioMusic = 0x80000018;
constexpr i32 kBioX = 104, kBioY = 32, kBioLineStep = 12;
constexpr u32 kBioSlideTicks = 22, kBioStillTicks = 2;
constexpr u32 kBioTicks[3] = {16, 640, 640};

// One pointer per character id 0..31 to its zero-ended list of line pointers; 0: no biography.
extern const GameArray<u32, kBioTitles> bio_titles;

VZ_DECLARE(ultimate_bio);      // jsrp, rA0 a character with a title: the whole page
VZ_DECLARE(vs_screen_n_text);  // jsrp, rA0 character, rA1 a text table by character id
VZ_DECLARE(slide_in_left);     // jsrp, rA0 character: the picture slides in, then stands
VZ_DECLARE(page_0_zip_setup);  // jsrp: returns at once

}  // namespace vz
