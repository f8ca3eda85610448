// The ferrule executable: a thin entry over the library.
#include <malloc.h>

#include <iostream>

#include "driver/program.h"

int main(int argc, char** argv) {
  // The program writes through the C++ streams only and flushes where it
  // must; unsynchronised streams keep their own buffers.
  std::ios::sync_with_stdio(false);
  // Each thread's heap grows by a megabyte at a time rather than by what
  // one request needs: every growth changes the process's memory map,
  // which the page faults of all the other threads wait for. The room is
  // only reserved; a page costs memory once it is written.
  mallopt(M_TOP_PAD, 1 << 20);
  return program_main(argc, argv);
}
