// Writes the seed corpus of the network message fuzzer under <dir>/network_message: one message
// of each type, and a few that are refused.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "network_message";
  std::filesystem::create_directories(root);
  const std::pair<const char*, std::vector<unsigned char>> seeds[] = {
      {"pad", {0x11, 1, 0, 0, 0, 0x80, 0x08, 0, 0}},
      {"start", {0x22, 0, 1, 0, 0, 0x8C, 0x1A, 0x26, 0x81, 0x73, 0xE5, 0xD9, 0x7E}},
      {"resend", {0x33, 0xD0, 0x07, 0, 0}},
      {"short_pad", {0x11, 1, 0, 0}},
      {"unknown", {0x44, 1, 2, 3, 4}},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream f(root / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
