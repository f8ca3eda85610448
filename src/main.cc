// The ferrule executable: a thin entry over the library.
#include <iostream>

#include "driver/program.h"

int main(int argc, char** argv) {
  // The program writes through the C++ streams only and flushes where it
  // must; unsynchronised streams keep their own buffers.
  std::ios::sync_with_stdio(false);
  return program_main(argc, argv);
}
