#include "app/same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/settings/settings.h"
#include "host/settings/streak_file.h"
#include "host/startup/instance.h"
#include "platform/fs/write.h"

namespace vz::app {
namespace {

namespace fs = std::filesystem;

// Where a run's file lives: the file itself when there is one, else the place it would be made.
struct Place {
  bool exists = false;
  bool regular = false;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string path;  // where it would be made (when it does not exist)
};

// The path a link that names no file yet leads to: opening it for writing makes that file.
fs::path through_links(fs::path p) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::array<char, PATH_MAX> buf{};
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) break;
    const fs::path to(std::string(buf.data(), static_cast<std::size_t>(n)));
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

Place place_of(const std::string& path) {
  Place at;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    at.exists = true;
    at.regular = S_ISREG(st.st_mode);
    at.dev = st.st_dev;
    at.ino = st.st_ino;
    return at;
  }
  std::error_code ec;
  const fs::path whole = fs::weakly_canonical(fs::absolute(through_links(path), ec), ec);
  at.path = ec ? path : whole.lexically_normal().string();
  return at;
}

bool same(const Place& a, const Place& b) {
  if (a.exists != b.exists) return false;
  if (a.exists) return a.regular && b.regular && a.dev == b.dev && a.ino == b.ino;
  return a.path == b.path;
}

// The files the program keeps in the folder it runs in (and beside the file a link there names),
// and what each is to the player.
struct OwnFile {
  std::string name;
  std::string what;
};
std::vector<OwnFile> own_files() {
  std::vector<OwnFile> files;
  const std::pair<const char*, std::string> kept[] = {{settings::kSettingsFile, "settings"},
                                                      {settings::kStreakFile, "winning streaks"}};
  for (const auto& [name, what] : kept) {
    files.push_back({name, "its " + what});
    // A save makes its new file beside the file it replaces, which a link has elsewhere.
    const std::string target = vz::fs::replace_target(name);
    for (const std::string& beside : {std::string(name), target}) {
      for (int n = 1; n <= vz::fs::kMostTempNames; ++n)
        files.push_back({vz::fs::temp_name(beside, n), "its " + what + " while they are saved"});
      if (target == name) break;
    }
    for (int n = 1; n <= vz::fs::kMostSetAside; ++n)
      files.push_back({vz::fs::aside_name(name, n), "a damaged " + what + " file kept aside"});
  }
  files.push_back({shell::kLockFile, "its lock"});
  return files;
}

// Empty when the output `path` of `option` is none of the program's own files; otherwise the
// message naming it.
std::string own_file_clash(const char* option, const std::string& path) {
  const Place out = place_of(path);
  for (const OwnFile& own : own_files()) {
    if (!same(out, place_of(own.name))) continue;
    return std::string(option) + "=" + path + " is the program's own file " + own.name + " (" +
           own.what + "): writing there would cut it; give " + option + " a file of its own";
  }
  return {};
}

}  // namespace

std::string same_file_clash(const ProgramOptions& options) {
  const std::array<std::pair<const char*, const std::string*>, 3> files = {{
      {"--pads", &options.pads_path},
      {"--record", &options.record_path},
      {"--hashes", &options.hashes_path},
  }};
  std::array<Place, 3> places;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!files[i].second->empty()) places[i] = place_of(*files[i].second);
  for (std::size_t i = 0; i < files.size(); ++i)
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (files[i].second->empty() || files[j].second->empty() || !same(places[i], places[j]))
        continue;
      return std::string(files[i].first) + "=" + *files[i].second + " and " + files[j].first + "=" +
             *files[j].second +
             " are one file: writing one would cut the other; give each a file of its own";
    }
  // The outputs: all but the pads.
  for (std::size_t i = 1; i < files.size(); ++i)
    if (!files[i].second->empty())
      if (std::string clash = own_file_clash(files[i].first, *files[i].second); !clash.empty())
        return clash;
  return {};
}

}  // namespace vz::app
