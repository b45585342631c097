/*
 * Finds data files by id and copies them whole into game memory. GetFileLength and LoadFile both
 * go through locate, which turns the id into a table path, resolves it under the data directory
 * and takes the size from the file system. The directory is worked out again on each call, so a
 * change of setting applies from the next load. Failures end in a stop, not in a result the caller
 * has to test.
 */
#include "host/data/loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "content/file_table.h"
#include "host/machine/fatal.h"
#include "host/machine/memory.h"
#include "platform/fs/path.h"

namespace vz::data {
namespace {

std::string g_data_dir;  // set_data_directory's choice; empty: the environment decides

std::string beside_executable() {
  char buf[4096];
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "data";
  std::string exe(buf, size_t(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "data" : exe.substr(0, slash) + "/data";
}

std::string table_path(int id) {
  const std::string_view p = file_path(id);
  if (p.empty()) fatal_stop("Data file id " + std::to_string(id) + " is not in the file table");
  return std::string(p);
}

// The real path of file `id`, which must be a regular file; the missing-file report otherwise.
std::string locate(int id, u64& size) {
  const std::string name = table_path(id);
  const std::optional<std::string> real = vz::fs::resolve(data_directory(), name);
  struct stat st;
  // FFError does not return, so below this line real holds a path and st is filled.
  if (!real || ::stat(real->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) FFError(name);
  size = u64(st.st_size);
  return *real;
}

// A file that is there but cannot be read whole.
[[noreturn]] void read_error(int id) {
  file_error_stop("File Read Error - " + table_path(id) + "!");
}

}  // namespace

std::string data_directory() {
  if (!g_data_dir.empty()) return g_data_dir;
  // A VZ_DATA that is set but empty counts as unset.
  if (const char* env = std::getenv("VZ_DATA"); env && *env) return env;
  return beside_executable();
}

void set_data_directory(const std::string& dir) { g_data_dir = dir; }

std::string data_directory_hint() {
  const std::string dir = data_directory();
  struct stat st;
  const bool there = ::stat(dir.c_str(), &st) == 0;
  return "The data directory searched was \"" + dir + "\"" +
         (!there                 ? ", which does not exist"
          : !S_ISDIR(st.st_mode) ? (S_ISREG(st.st_mode) ? ", which is a file, not a directory"
                                                        : ", which is not a directory")
                                 : "") +
         ".\nSet VZ_DATA to the directory that holds the data set (the build writes it to "
         "build/data).";
}

void FFError(const std::string& name) { file_error_stop("File Find Error - " + name + "!"); }

u32 GetFileLength(int id) {
  u64 size = 0;
  locate(id, size);
  // Nothing in game memory can hold more than 4 GB; such a file cannot be loaded.
  if (size > std::numeric_limits<u32>::max()) read_error(id);
  return u32(size);
}

u32 LoadFile(int id, u32 buffer) { return LoadFile(id, buffer, std::numeric_limits<u32>::max()); }

u32 LoadFile(int id, u32 buffer, u32 capacity) {
  u64 size = 0;
  const std::string real = locate(id, size);
  // Checked while size is still 64 bits wide: as capacity is at most the u32 maximum, the casts
  // below lose nothing.
  if (size > capacity) read_error(id);
  // An empty file counts as loaded; the buffer address is not even looked up.
  if (size == 0) return 1;
  u8* dest = mem.at(buffer, u32(size));
  std::FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) read_error(id);
  const size_t got = std::fread(dest, 1, size_t(size), f);
  std::fclose(f);
  if (got != size) read_error(id);  // a short read would leave stale bytes behind
  return 1;
}

// The data is in the buffer when this returns, and a failure stops the program as in LoadFile.
void LoadFileAsync(int id, u32 buffer) { LoadFile(id, buffer); }

}  // namespace vz::data
