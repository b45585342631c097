// Writes the seed corpus of the sound-bank fuzzer under <dir>/sound_bank: generated banks of a
// few sizes and formats, and the empty bank.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/datagen/bytes.h"
#include "tools/datagen/sound_set.h"

int main(int argc, char** argv) {
  using namespace vz::tools::datagen;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "sound_bank";
  write_file(root / "empty", encode_sound_bank({}));
  write_file(root / "one", encode_sound_bank({encode_wav(synth_effect(1, 0, 11025), 11025, 8, 1)}));
  write_file(root / "mixed",
             encode_sound_bank({encode_wav({1, -1, 2, -2}, 22050, 16, 2),
                                encode_wav({100, 200, 300}, 8000, 16, 1),
                                encode_wav(synth_effect(2, 3, 11025), 11025, 8, 1)}));
  return 0;
}
