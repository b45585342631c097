// vz_datagen DIR: writes the generated data set into DIR.
#include <cstdio>
#include <exception>

#include "tools/datagen/data_set.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 2;
  }
  try {
    vz::tools::datagen::write_data_set(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vz_datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
