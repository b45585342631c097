#include "platform/fs/write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vz::fs {

namespace {

volatile std::sig_atomic_t g_saving = 0;
volatile std::sig_atomic_t g_end_code = 0;

// Marks a save running; a request to end that came meanwhile is carried out at its end.
struct Saving {
  Saving() { g_saving = 1; }
  ~Saving() {
    g_saving = 0;
    if (g_end_code != 0) ::_exit(g_end_code);
  }
  Saving(const Saving&) = delete;
  Saving& operator=(const Saving&) = delete;
};

bool write_all(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// A termination request's signal interrupts a call that sleeps (its handler does not restart
// them), as fsync does on a network file system: it is asked again. close is not: the
// descriptor is gone even when it is interrupted, and the data was synced before it.
bool synced(int fd) {
  int r;
  while ((r = ::fsync(fd)) != 0 && errno == EINTR) {}
  return r == 0;
}
bool closed(int fd) { return ::close(fd) == 0 || errno == EINTR; }

void sync_folder_of(const std::string& path) {
  const std::string::size_type slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    synced(dir);
    ::close(dir);
  }
}

}  // namespace

std::string replace_target(const std::string& path) {
  // A dangling link has nothing to follow and is replaced by the file.
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string target = real;
  std::free(real);
  return target;
}

std::string temp_name(const std::string& target, int n) {
  return target + ".new" + (n == 1 ? "" : "." + std::to_string(n));
}

bool end_after_save(int code) {
  if (!g_saving) return false;
  g_end_code = code;
  // The save may have ended meanwhile, before it could see the code: then the caller ends.
  return g_saving != 0;
}

bool replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                  std::string& error, void (*before_replace)()) {
  // Whatever ends the program at once waits for the save: a "<file>.new" it made is never left.
  const Saving saving;
  // A link is followed: the file it names is replaced beside itself and the link stays a link.
  const std::string target = replace_target(path);
  // The file keeps its permissions; a new one is made 0644 (less the umask).
  mode_t mode = 0644;
  bool keep_mode = false;
  {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      mode = old.st_mode & 07777;
      keep_mode = true;
    }
  }
  // The new file is made where no name is taken: whatever holds a name already (a user's file, a
  // link, a crashed save's leftover) may not be ours and is left alone.
  constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  std::string temp;
  int fd = -1;
  for (int n = 1; n <= kMostTempNames && fd < 0; ++n) {
    temp = temp_name(target, n);
    fd = ::open(temp.c_str(), kCreate, 0644);
    if (fd < 0 && errno != EEXIST) {
      error = "cannot write " + temp + ": " + std::strerror(errno);
      return false;
    }
  }
  if (fd < 0) {
    error = "cannot write " + temp_name(target, 1) + ": its " + std::to_string(kMostTempNames) +
            " names are all taken";
    return false;
  }
  bool ok = write_all(fd, bytes, size) && (!keep_mode || ::fchmod(fd, mode) == 0) && synced(fd);
  ok = closed(fd) && ok;
  if (ok && before_replace) before_replace();
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot save " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry. It is done either way: a folder
  // that cannot be synced (some file systems refuse) leaves the new file in place.
  sync_folder_of(target);
  return true;
}

std::FILE* open_output(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    error = path + ": another program is writing it";
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = nullptr;
  if (regular && ::ftruncate(fd, 0) != 0) {
    error = path + ": " + std::strerror(errno);
  } else if (!(f = ::fdopen(fd, "w"))) {
    error = path + ": " + std::strerror(errno);
  }
  if (!f) ::close(fd);
  return f;
}

bool start_over(std::FILE* f) {
  if (std::fflush(f) != 0) return false;
  struct stat st {};
  const int fd = ::fileno(f);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
  if (::ftruncate(fd, 0) != 0) return false;
  std::rewind(f);
  return true;
}

std::string aside_name(const std::string& path, int n) {
  return path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
}

std::string free_aside_name(const std::string& path) {
  for (int n = 1; n <= kMostSetAside; ++n) {
    const std::string to = aside_name(path, n);
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) != 0 && errno == ENOENT) return to;
  }
  return {};
}

bool set_aside(const std::string& path, std::string& kept, std::string& error) {
  for (int n = 1; n <= kMostSetAside; ++n) {
    const std::string to = aside_name(path, n);
    int r = ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system that cannot refuse to replace: the name is looked at first.
      struct stat taken {};
      if (::lstat(to.c_str(), &taken) == 0) continue;
      r = errno == ENOENT ? std::rename(path.c_str(), to.c_str()) : -1;
    }
    if (r == 0) {
      sync_folder_of(to);
      kept = to;
      return true;
    }
    if (errno == EEXIST) continue;
    error = "cannot keep " + path + " as " + to + ": " + std::strerror(errno);
    return false;
  }
  error = "cannot keep " + path + ": " + std::to_string(kMostSetAside) +
          " damaged copies are kept beside it already";
  return false;
}

}  // namespace vz::fs
