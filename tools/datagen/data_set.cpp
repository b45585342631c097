#include "tools/datagen/data_set.h"

#include <stdexcept>
#include <string>

#include "tools/datagen/art_set.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/font_file.h"
#include "tools/datagen/kernel_check.h"
#include "tools/datagen/score_content.h"
#include "tools/datagen/intro_pictures.h"
#include "tools/datagen/sound_set.h"
#include "tools/datagen/text_art.h"

namespace vz::tools::datagen {

std::vector<DataFile> make_data_set() {
  if (std::vector<std::string> problems = check_kernel_content(); !problems.empty())
    throw std::runtime_error("kernel content: " + problems.front());
  if (std::vector<std::string> problems = content::score::content_problems(content::score::kArt); !problems.empty())
    throw std::runtime_error("overlay art: " + problems.front());
  std::vector<DataFile> files;
  files.push_back({"pc8x8.fnt", encode_font(make_font_8x8())});
  for (IntroPicture& p : make_intro_pictures()) files.push_back({p.path, encode_bmp(p.image)});
  for (DataFile& f : make_sound_files()) files.push_back(std::move(f));
  for (DataFile& f : make_art_files()) files.push_back(std::move(f));
  return files;
}

void write_data_set(const std::filesystem::path& dir) {
  for (const DataFile& f : make_data_set()) write_file(dir / f.path, f.bytes);
}

}  // namespace vz::tools::datagen
