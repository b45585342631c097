// The host finds some of the game's variables by name. In the program (the game linked in) every
// such name must be there: a name that is not stops the start, naming it, instead of reading 0.
#include <gtest/gtest.h>

#include <string>

#include "source/machine/fatal.h"
#include "source/machine/image.h"

namespace vz {
namespace {

TEST(HostNames, EveryNameTheHostLooksUpIsInTheGame) {
  // The renderer's cells (source/render/cells.cpp), the voices' clock (source/sound), the common
  // sounds (source/startup), the pause flag (source/menus), the random state (source/network),
  // the life bars (source/input) and the loaders' cells (source/loaders).
  const char* names[] = {"dlists",      "f_auto_erase", "irqskye",         "worldtlx",   "worldtly",
                         "worldtly_t",  "scrolly",      "f_only_t",        "f_shadows",  "ground_y",
                         "p1_shadadj",  "p2_shadadj",   "p1_obj",          "p2_obj",     "f_game_paused",
                         "BGND_BRIGHTNESS", "f_inversus", "tick",          "triple_sndtab", "rand",
                         "p1_bar",      "p2_bar",       "curback",         "gstate",     "pMapBase",
                         "bg_map_addr"};
  for (const char* name : names) EXPECT_NE(image_find(name), nullptr) << name;
}

TEST(HostNames, ANameTheGameDoesNotHaveStopsTheStartNamingIt) {
  const FatalHook previous = set_fatal_hook(&throwing_fatal_hook);
  try {
    image_require("no_such_cell");
    ADD_FAILURE() << "went on";
  } catch (const FatalStop& e) {
    EXPECT_NE(std::string(e.what()).find("\"no_such_cell\""), std::string::npos) << e.what();
  }
  set_fatal_hook(previous);
  EXPECT_EQ(&image_require("tick"), image_find("tick"));
}

}  // namespace
}  // namespace vz
