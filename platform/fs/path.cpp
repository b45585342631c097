/*
 * Turns DOS-style paths into paths below a root folder. The text is first split and checked
 * without touching the disk; the resolvers then walk down from the root one component at a time,
 * each step searching the folder the last one found. Drive paths lose their letter, take the same
 * walk below a root kept for the whole process, and are then checked against the real location on
 * disk.
 */
#include "platform/fs/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <strings.h>
#include <cstdlib>
#include <vector>

namespace vz::fs {
namespace {

std::optional<std::vector<std::string>> components(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (path[0] == '\\' || path[0] == '/') return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') return std::nullopt;
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&]() -> bool {
    // Refuses the whole path, even one like "a\..\b" that would end up inside the root.
    if (cur == "..") return false;
    if (!cur.empty() && cur != ".") out.push_back(cur);
    cur.clear();
    return true;
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!flush()) return std::nullopt;
    } else if (c == '\0') {
      // The C calls stop at a zero byte, so the name they used would differ from the one checked
      // here.
      return std::nullopt;
    } else {
      cur += c;
    }
  }
  // A path such as "." leaves no components and is refused, so callers may rely on at least one.
  if (!flush() || out.empty()) return std::nullopt;
  return out;
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// One component below `dir`: the exact name if present, else the first case-insensitive match
// in name order (so the choice does not depend on directory order).
std::optional<std::string> match(const std::string& dir, const std::string& name) {
  std::string exact = dir + "/" + name;
  if (exists(exact)) return exact;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    // Keeps the smallest name in byte order: asked for "a.dat" with "A.dat" and "A.DAT" present,
    // it settles on "A.DAT".
    if (::strcasecmp(e->d_name, name.c_str()) == 0 && (!best || *best > e->d_name))
      best = e->d_name;
  }
  ::closedir(d);
  if (!best) return std::nullopt;
  return dir + "/" + *best;
}

}  // namespace

std::optional<std::string> normalise(std::string_view path) {
  auto parts = components(path);
  if (!parts) return std::nullopt;
  std::string out;
  for (auto& p : *parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  return out;
}

std::optional<std::string> resolve(const std::string& root, std::string_view path) {
  auto parts = components(path);
  if (!parts) return std::nullopt;
  std::string cur = root.empty() ? "." : root;
  for (auto& p : *parts) {
    // The choice at each level is final: if "ART" and "art" both exist, only the one chosen is
    // searched.
    auto next = match(cur, p);
    if (!next) return std::nullopt;
    cur = *next;
  }
  return cur;
}

std::optional<std::string> resolve_for_writing(const std::string& root, std::string_view path) {
  auto parts = components(path);
  if (!parts) return std::nullopt;
  std::string cur = root.empty() ? "." : root;
  for (size_t i = 0; i + 1 < parts->size(); ++i) {
    auto next = match(cur, (*parts)[i]);
    if (!next) return std::nullopt;
    cur = *next;
  }
  // An existing file's own spelling wins, so writing "save.dat" over "SAVE.DAT" does not make a
  // second file.
  auto last = match(cur, parts->back());
  return last ? *last : cur + "/" + parts->back();
}

namespace {
std::string& drive_root_dir() {
  static std::string d;
  return d;
}

// The real path of `p` (symbolic links followed), or nothing.
std::optional<std::string> real(const std::string& p) {
  char* r = ::realpath(p.c_str(), nullptr);
  if (!r) return std::nullopt;
  std::string out(r);
  std::free(r);
  return out;
}
}  // namespace

void set_drive_root(const std::string& dir) { drive_root_dir() = dir; }
const std::string& drive_root() { return drive_root_dir(); }

std::optional<std::string> resolve_drive_path(std::string_view path, bool writing) {
  const std::string& root = drive_root_dir();
  if (root.empty() || path.size() < 2 || path[1] != ':' || (path[0] != 'c' && path[0] != 'C'))
    return std::nullopt;
  // "c:x" (relative to the drive's current folder) is the root's "x": the drive has no other.
  path.remove_prefix(2);
  while (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.remove_prefix(1);
  // The remainder is checked like any relative path, so "c:\" alone or a second drive letter gives
  // nothing.
  auto found = writing ? resolve_for_writing(root, path) : resolve(root, path);
  if (!found) return std::nullopt;
  // A link inside the drive must not lead out of it.
  const auto top = real(root);
  const std::string folder = found->substr(0, found->find_last_of('/'));
  const auto at = real(writing ? folder : *found);
  // The slash is part of the comparison: with the root at "/x/c", "/x/c/f" passes but "/x/cd/f"
  // does not.
  if (!top || !at || (*at != *top && at->compare(0, top->size() + 1, *top + "/") != 0))
    return std::nullopt;
  return found;
}

}  // namespace vz::fs
