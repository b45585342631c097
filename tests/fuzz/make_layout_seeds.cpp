// Writes the seed corpora of the layout and region-list fuzzers under <dir>/layout and
// <dir>/regions: generated art, resident art and backgrounds of each kind (prefixed with the
// byte that picks their reader), and the manifest's frame groups.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/manifest.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/bytes.h"

int main(int argc, char** argv) {
  using namespace vz::tools::datagen;
  namespace mf = vz::data::manifest;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  auto seed = [&](const std::string& name, uint8_t which, const std::vector<uint8_t>& file) {
    std::vector<uint8_t> b{which};
    b.insert(b.end(), file.begin(), file.end());
    write_file(root / "layout" / name, b);
  };
  seed("art_rle", 0, make_art_file(vz::data::kFileFighterArt));
  seed("art_text", 0, make_art_file(vz::data::kFileText));
  seed("misc", 1, make_art_file(vz::data::kFileMisc));
  // One background of each kind: single, first part, second part, floorless.
  for (int n : {2, 0, 1, 10}) {
    seed("background_" + std::to_string(n), uint8_t(2 + int(mf::background_kind(n))),
         make_art_file(mf::kBgDatTable[size_t(n)]));
  }
  int i = 0;
  for (const mf::DecodedArt* art :
       {&mf::kFighterArt, &mf::kStanceArt, &mf::kVersusArt, &mf::kOptionsArt}) {
    std::vector<uint8_t> b{uint8_t(art->group_count - 1)};
    for (int g = 0; g < art->group_count; ++g) {
      const mf::FrameGroup& grp = art->groups[size_t(g)];
      b.insert(b.end(), {grp.width, grp.height, grp.frames, grp.regions});
    }
    write_file(root / "regions" / std::to_string(i++), b);
  }
  return 0;
}
