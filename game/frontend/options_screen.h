// The options screen behind mode select's last item: five blocks on the ladder backdrop (game
// options, the controls note, the hidden options once revealed, sound, exit), the emblem of the
// chosen block, and the pages the blocks open. The pages edit the option words in game memory,
// where every other setting of a run lives; the sound page's volumes reach the host's mixer at
// once.
#pragma once

#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

enum OptionsBlock : i16 { kBlockGame, kBlockControls, kBlockHidden, kBlockSound, kBlockExit };
enum OptionsPage : i16 { kPageNone = -1, kPageGame, kPageHidden, kPageSound };

constexpr u32 kRevealPolls = 60;
constexpr u32 kBlockStepTicks = 7, kPickTicks = 90, kRowTicks = 8, kMessageTicks = 180;
constexpr i32 kBlockX0 = 6, kBlockStep = 64, kBlockY = 20, kBlockZ = 60;
constexpr i32 kFrameX0 = 3, kFrameY = 18, kFrameW = 54, kFrameH = 49;
constexpr i16 kFrameColour = 0x18, kFrameBlink = 0x0F;
constexpr u32 kFrameBlinkTicks = 5;
constexpr u32 kEmblemStep = 8, kEmblemFull = 0x100, kEmblemFrameTicks = 8;
constexpr i32 kEmblemX = 160, kEmblemY = 140;
constexpr i16 kBarColour = 0x6000, kBarEdited = 0x031F;
constexpr i32 kBarX = 222, kBarH = 7, kVolumeFrameX = 208;
constexpr u32 kSoundRows = 2;

// The screen's state in game memory: the chosen block, the reveal code's polls, the page shown
// (kPageNone: the top screen) with its row and edit mode, the blinking frame, the volume bars.
extern const GameVar<i16> opt_block, opt_reveal, opt_page, opt_row, opt_edit;
extern const GameVar<u32> opt_frame;
extern const GameArray<u32, kSoundRows> opt_bars;

VZ_DECLARE(options_screen);       // jump, a return into mode select pushed
VZ_DECLARE(option_page);          // jsrp: the page opt_page until its EXIT
VZ_DECLARE(options_emblem_proc);  // process (id 40): the chosen block's emblem
VZ_DECLARE(options_frame_blink);  // process (id 40): the frame's colour

// The five blocks of the top screen, in the first object list.
void setup_top_blocks();
// The pad bits the options screens read: both players' halves, ORed.
u32 options_pads();

}  // namespace vz
