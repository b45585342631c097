// vz_datagen DIR: writes the generated data set into DIR.
// vz_datagen --check DIR: validates the data set in DIR against the manifest and the budgets.
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/datagen/data_set.h"
#include "tools/datagen/validate.h"

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] DATA_DIR\n", argv[0]);
    return 2;
  }
  try {
    if (check) {
      const auto problems = vz::tools::datagen::validate_data_set(argv[2]);
      for (const std::string& p : problems) std::fprintf(stderr, "vz_datagen: %s\n", p.c_str());
      return problems.empty() ? 0 : 1;
    }
    vz::tools::datagen::write_data_set(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vz_datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
