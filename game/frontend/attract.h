// Attract mode: the idle loop the machine runs until a player presses Start. Each pass shows a
// story crawling up over the darkened lair, a demonstration fight announced by the versus
// screen, the staged scenes, a fighter's biography and the title picture.
#pragma once

#include "game/kernel/frontend_services.h"
#include "host/machine/code.h"
#include "host/machine/image.h"

namespace vz {

constexpr u16 kCrawlCleanerId = 40;
constexpr u32 kCrawlArtFile = 109, kCrawlBackground = 27;
constexpr u32 kAttractMusic = 24;
constexpr i16 kCrawlDarken = -64;
constexpr i32 kCrawlX = 160, kCrawlFirstY = 256, kCrawlLineStep = 32, kCrawlGoneY = -10;
constexpr u32 kCrawlPageTicks = 220, kCrawlHoldTicks = 240;
constexpr u32 kDemoFadeTicks = 32, kDemoSettleTicks = 48;
constexpr i16 kFirstBio = 15;
constexpr u32 kStoryPageEnd = 0xFFFFFFFE, kStoryEnd = 0xFFFFFFFF;

extern const GameVar<i16> story_index;  // the story the next crawl shows, 0 or 1
extern const GameVar<i16> c_amodeloop;  // the biography the next pass shows, 0..31
// Two pointers, one per story, each to its line pointers; kStoryPageEnd ends a page and
// kStoryEnd the story.
extern const GameArray<u32, 2> story_table;
// The demonstration fights' pairs: (player 1, player 2) by row.
extern const GameArray<i16, 2 * kDemoPairs> amode_demo_pairs;

// Kills every process but the immune ones, forgets the objects, empties the display, the sky
// and the flip, and hides the scores.
void amode_init_no_score();
// The biography after `at`: the next index with a title, wrapping from 31 to 0.
i16 next_bio(i16 at);

VZ_DECLARE(gover_amode_entry);  // jump: attract mode after a game over
VZ_DECLARE(death_to_words);     // process: deletes the crawl's lines once they have left the top
VZ_DECLARE(amode_crawl);        // jsrp: one story
VZ_DECLARE(amode_demo_fight);   // jsrp: a demonstration fight
VZ_DECLARE(amode_scenes);       // jsrp: the staged scenes

}  // namespace vz
