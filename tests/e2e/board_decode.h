#pragma once
// The board-side decoding table: each case is one stream embedded in an image of its own,
// booted in tavrune-sim and held to the host build of the same decoder in the target's
// branching bit form. The console must report the host decoder's outcome, and the load
// area must hold exactly what the host decoder wrote into an area that started as the
// board's did (the loaded image, then the emulator's fill), over the declared size and a
// stretch behind it; the probability workspace must hold the host decoder's cells, group
// for group in their places.
#include <stdint.h>

#include <string>
#include <vector>

struct BoardCase {
  std::string name;
  std::vector<uint8_t> stream;
  // For an intact stream, what it holds: the host decoder must give DECODE_OK and exactly
  // these bytes. Empty for a damaged stream, whose outcome is whatever the host's is.
  std::vector<uint8_t> data;
  bool intact = false;
  // How much of the load area is compared; 0: the declared size and 4 KiB behind it, within
  // the load area.
  uint32_t compared_bytes = 0;
};

// Boots every case, several at a time, and checks each one; a failure names its case.
void expect_board_matches_host(const std::vector<BoardCase>& cases);
