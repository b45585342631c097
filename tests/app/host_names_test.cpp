// The host finds some of the game's variables by name. In the program (the game linked in) every
// such name must be there: a name that is not stops the start, naming it, instead of reading 0.
#include <gtest/gtest.h>

#include <string>

#include "app/game_host.h"
#include "host/machine/fatal.h"
#include "host/machine/image.h"

namespace vz {
namespace {

TEST(HostNames, EveryNameTheHostLooksUpIsInTheGame) {
  ASSERT_GE(app::host_names().size(), 26u);
  for (const char* name : app::host_names()) EXPECT_NE(image_find(name), nullptr) << name;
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
