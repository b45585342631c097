#include "platform/fs/read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vz::fs {

bool read_file(const std::string& path, std::size_t max_bytes, std::vector<std::uint8_t>& out,
               std::string& error, bool* missing) {
  if (missing) *missing = false;
  // Opened without blocking, so that a FIFO in a file's place cannot hold the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    error = path + (errno == ENOENT ? ": no such file" : std::string(": ") + std::strerror(errno));
    return false;
  }
  struct Close {
    int fd;
    ~Close() { ::close(fd); }
  } close_it{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + (S_ISDIR(st.st_mode) ? ": a directory, not a file" : ": not a regular file");
    return false;
  }
  if (std::uintmax_t(st.st_size) > max_bytes) {
    error = path + ": larger than " + std::to_string(max_bytes) + " bytes";
    return false;
  }
  // Read to its end, whatever its size said: a file may grow while it is read, and some
  // (under /proc) say 0. One byte past the cap is enough to refuse it.
  std::vector<std::uint8_t> bytes(std::size_t(st.st_size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > max_bytes) {
        error = path + ": larger than " + std::to_string(max_bytes) + " bytes";
        return false;
      }
      bytes.resize(std::min(max_bytes + 1, got + std::max<std::size_t>(got, 4096)));
    }
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  bytes.resize(got);
  out = std::move(bytes);
  return true;
}

bool may_replace_unread(const std::string& path, std::size_t max_bytes) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && std::uintmax_t(st.st_size) > max_bytes;
}

std::FILE* open_regular(const std::string& path) {
  // Opened without blocking, so that a FIFO in a file's place cannot hold the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  int refused = 0;
  if (::fstat(fd, &st) != 0)
    refused = errno;
  else if (!S_ISREG(st.st_mode))
    refused = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    refused = errno;
  std::FILE* f = refused ? nullptr : ::fdopen(fd, "rb");
  if (!f) {
    if (!refused) refused = errno;
    ::close(fd);
    errno = refused;
  }
  return f;
}

}  // namespace vz::fs
