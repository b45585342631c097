#include "tools/datagen/data_set.h"

#include <stdexcept>
#include <string>

#include "content/character_content.h"
#include "content/ending_content.h"
#include "content/score_content.h"
#include "platform/pc/af_file.h"
#include "tools/datagen/art_set.h"
#include "tools/datagen/bytes.h"
#include "tools/datagen/font_file.h"
#include "tools/datagen/intro_pictures.h"
#include "tools/datagen/kernel_check.h"
#include "tools/datagen/move_check.h"
#include "tools/datagen/sound_set.h"
#include "tools/datagen/text_art.h"

namespace vz::tools::datagen {

std::string animation_problem(const content::anims::Tables& anims) {
  content::anims::Fault f = content::anims::check(anims);
  if (f.rule.empty()) f = content::anims::pairing_fault(anims);
  if (f.rule.empty()) f = content::anims::counted_positions_fault(anims);
  if (f.rule.empty()) return "";
  return "fighter " + std::to_string(f.ch) + " (" +
         std::string(content::characters::kTable[size_t(f.ch)].name) + "), table " +
         std::to_string(f.table) + ", slot " + std::to_string(f.slot) +
         (f.part ? ", part " + std::to_string(f.part) : std::string()) + ": " + std::string(f.rule);
}

std::vector<DataFile> make_data_set(const content::anims::Tables& anims) {
  if (std::string problem = animation_problem(anims); !problem.empty())
    throw std::runtime_error("animation tables: " + problem);
  if (std::vector<std::string> problems = check_kernel_content(); !problems.empty())
    throw std::runtime_error("kernel content: " + problems.front());
  if (std::vector<std::string> problems = check_move_content(); !problems.empty())
    throw std::runtime_error("move rows: " + problems.front());
  if (std::vector<std::string> problems = content::score::content_problems(content::score::kArt);
      !problems.empty())
    throw std::runtime_error("overlay art: " + problems.front());
  if (std::vector<std::string> problems = content::endings::content_problems(); !problems.empty())
    throw std::runtime_error("ending texts: " + problems.front());
  std::vector<DataFile> files;
  files.push_back({"pc8x8.fnt", encode_font(make_font_8x8())});
  for (IntroPicture& p : make_intro_pictures()) files.push_back({p.path, encode_bmp(p.image)});
  for (DataFile& f : make_sound_files()) files.push_back(std::move(f));
  for (DataFile& f : make_art_files()) files.push_back(std::move(f));
  // The "accel" display profile's drive C:.
  files.push_back(
      {kAccelDriverPath, vz::platform::pc::af::write_file(vz::platform::pc::af::accelerator())});
  return files;
}

namespace {

namespace fs = std::filesystem;

// A directory this generator wrote carries this file, so a rewrite may replace it whole: files a
// set no longer has must go (the digest and the loaders see every file), but a directory someone
// else filled is never emptied.
constexpr const char* kMarker = ".vz-data-set";

bool replaceable(const fs::path& dir) {
  if (!fs::exists(dir)) return true;
  if (!fs::is_directory(dir)) return false;
  // Sets written before the marker existed are known by their font file.
  return fs::is_regular_file(dir / kMarker) || fs::is_regular_file(dir / "pc8x8.fnt") ||
         fs::is_empty(dir);
}

}  // namespace

void write_data_files(const fs::path& dir, const std::vector<DataFile>& files) {
  if (!replaceable(dir))
    throw std::runtime_error(dir.string() +
                             " holds files this generator did not write; not replacing it");
  const fs::path fresh = dir.string() + ".new";
  const fs::path old = dir.string() + ".old";
  // The folders beside it are emptied too: only when this generator made them (a write cut short
  // leaves its marked folder behind).
  for (const fs::path& aside : {fresh, old})
    if (!replaceable(aside))
      throw std::runtime_error(aside.string() +
                               " holds files this generator did not write; not replacing it");
  fs::remove_all(fresh);
  fs::remove_all(old);
  write_file(fresh / kMarker, {});
  for (const DataFile& f : files) write_file(fresh / f.path, f.bytes);
  if (fs::exists(dir)) fs::rename(dir, old);
  fs::rename(fresh, dir);
  fs::remove_all(old);
}

void write_data_set(const fs::path& dir, const content::anims::Tables& anims) {
  if (!replaceable(dir))
    throw std::runtime_error(dir.string() +
                             " holds files this generator did not write; not replacing it");
  // The whole set is made before anything is written: a refused content check leaves the old set.
  write_data_files(dir, make_data_set(anims));
}

}  // namespace vz::tools::datagen
