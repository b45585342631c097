// Writes the seed corpus of the network message fuzzer under <dir>/network_message (one message
// of each type, the host's answer, and a few that are refused) and of the session fuzzer under
// <dir>/session (runs of datagrams in its record layout, see fuzz_session.cpp).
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
  std::vector<std::pair<const char*, std::vector<unsigned char>>> seeds = {
      {"pad", {0x11, 1, 0, 0, 0, 0x80, 0x08, 0, 0}},
      {"start", {0x22, 0, 1, 0, 0, 0x8C, 0x1A, 0x26, 0x81, 0x73, 0xE5, 0xD9, 0x7E}},
      {"resend", {0x33, 0xD0, 0x07, 0, 0}},
      {"short_pad", {0x11, 1, 0, 0}},
      {"unknown", {0x44, 1, 2, 3, 4}},
  };
  // The host's answer: the start with its build identity, its streak table and its two options.
  std::vector<unsigned char> answer = {0x22, 0,    1, 0, 0, 0x8C, 0x1A, 0x26, 0x81, 0x73, 0xE5,
                                       0xD9, 0x7E, 8, 7, 6, 5,    4,    3,    2,    1};
  for (int i = 0; i < 137; ++i) answer.push_back(static_cast<unsigned char>(i));
  answer.insert(answer.end(), {1, 0});
  seeds.emplace_back("answer", answer);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream f(root / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  // Session records: control, length, datagram. "VZDP" then a kind; 12 bytes of number and key
  // that the fuzzer may overwrite with the real ones; then the kind's fields.
  auto record = [](std::vector<unsigned char>& out, unsigned char control,
                   std::vector<unsigned char> d) {
    out.push_back(control);
    out.push_back(static_cast<unsigned char>(d.size()));
    out.insert(out.end(), d.begin(), d.end());
  };
  auto datagram = [](unsigned char kind, std::vector<unsigned char> fields) {
    std::vector<unsigned char> d = {'V', 'Z', 'D', 'P', kind, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    d.insert(d.end(), fields.begin(), fields.end());
    return d;
  };
  const std::filesystem::path sessions = std::filesystem::path(argv[1]) / "session";
  std::filesystem::create_directories(sessions);
  std::vector<std::pair<const char*, std::vector<unsigned char>>> runs(5);
  runs[0].first = "spliced_data";  // sender id 0x100 is unlikely, so this is mostly dropped
  record(runs[0].second, 2 | 4 | 16,
         datagram(6, {0, 1, 0, 0, 0, 0, 0, 0, 0x11, 1, 0, 0, 0, 0x80, 0, 0, 0}));
  runs[1].first = "spliced_leave";
  record(runs[1].second, 1 | 2 | 4 | 16, datagram(7, {0, 0, 0, 0}));
  record(runs[1].second, 8 | 16, {});
  runs[2].first = "stranger_data";
  record(runs[2].second, 4 | 16, datagram(6, {0, 0, 0, 0, 0, 0, 0, 0, 'x'}));
  runs[3].first = "enquiry_and_join";
  std::vector<unsigned char> enquiry = {'V', 'Z', 'D', 'P', 1};
  enquiry.insert(enquiry.end(), 16, 0x46);
  record(runs[3].second, 0, enquiry);
  std::vector<unsigned char> join = enquiry;
  join[4] = 3;
  join.insert(join.end(), 8, 0);
  record(runs[3].second, 2 | 16, join);
  runs[4].first = "welcome_and_session";
  record(runs[4].second, 1 | 2 | 16, {'V', 'Z', 'D', 'P', 4, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0,
                                      0,   0,   4,   0,   0, 0, 5, 0, 0, 0, 0, 0, 0, 0});
  record(runs[4].second, 1 | 8 | 16, {'V', 'Z', 'D', 'P', 2});
  for (const auto& [name, bytes] : runs) {
    std::ofstream f(sessions / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
