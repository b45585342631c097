// Writes the seed corpus of the recording fuzzer under <dir>/recording: recordings of both
// versions, with runs, options, steps between frames, comments and a cut end.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/recording.h"
#include "content/streak_content.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "recording";
  std::filesystem::create_directories(root);
  vz::app::Recording r{0x81261A8C, 0x7ED9E573, 1, {0, 0, 0, 0x800, 0x00100010, 0x00100010, 0},
                       1,          1};
  const std::string formatted = vz::app::format_recording(r);
  // A network game that ended, the joiner's own table back, and a network game asked for later.
  vz::app::Recording steps = r;
  const vz::content::streaks::Table factory = vz::content::streaks::factory_table();
  steps.steps = {
      {vz::app::RecordedStep::Kind::network_ended, 3, 0, 1, {factory.begin(), factory.end()}},
      {vz::app::RecordedStep::Kind::network_asked, 5}};
  const std::pair<const char*, std::string> seeds[] = {
      {"formatted", formatted},
      {"steps", vz::app::format_recording(steps)},
      {"cut", formatted.substr(0, formatted.size() - 4)},
      {"first_version", "# by hand\r\nVZ Quenary pads 1\r\n\nseed 1 ffffffff\n  800  x2\n0\n"},
      {"empty_run", "VZ Quenary pads 2\nseed 0 0\nb1Butt 0\nend 0\n"},
  };
  for (const auto& [name, text] : seeds) std::ofstream(root / name, std::ios::binary) << text;
  return 0;
}
