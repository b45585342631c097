// Prints the program's code address table, one "address name" a line, in address order.
#include <cstdio>

#include "host/machine/code.h"

int main() {
  for (vz::u32 a : vz::code_addresses()) std::printf("%08X %s\n", a, vz::code_name(a).c_str());
  return 0;
}
