// A folder of a test's own under the system's temporary folder: made afresh by mkdtemp, so that
// no other process (another run of the same test on the machine) or earlier run shares it, and
// removed with all it holds when the helper goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vz::test {

class TempFolder {
 public:
  // `prefix` names the folder for a reader ("vz_svga-" gives vz_svga-Ab12Cd).
  explicit TempFolder(const std::string& prefix) {
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(name.data()))
      throw std::runtime_error("cannot make a temporary folder like " + name);
    path_ = name;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vz::test
