// The program behind the start-up's seams: the game entry and option reset hand on to the game
// kernel, or one of the developer runs takes the game's place (a moving test card reading the pads
// as the game would, an arena viewer, the arenas' frame hashes, the data check). The window, the
// contexts and the frame's presentation are the window framework's; the menus and dialogs are
// the menus'.
#pragma once

#include <cstdint>

#include "app/switches.h"
#include "host/window/graphics.h"

namespace vz::app {

class ProgramSubsystems : public window::WindowSubsystems {
 public:
  explicit ProgramSubsystems(RunChoice run = {});
  // Failures of the data check or of the arena hashes (0 when neither ran).
  int check_failures() const { return check_failures_; }
  // The arena hashes were asked for but the program ended before they ran.
  bool hashes_not_run() const { return run_.mode == RunMode::arena_hashes && !hashes_ran_; }
  // The data check was asked for but the program ended before it ran.
  bool check_not_run() const { return run_.mode == RunMode::data_check && !check_ran_; }

  void reset_options() override;
  void vz_main() override;

 private:
  void run_test_card();
  void draw_test_card(std::uint32_t frame);
  RunChoice run_;
  int check_failures_ = 0;
  bool hashes_ran_ = false;
  bool check_ran_ = false;
};

}  // namespace vz::app
