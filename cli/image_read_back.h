#pragma once
// A flash image read back from the board and compared, byte for byte: what
// `harnox verify` does, and `harnox program` after programming.

#include <cstdint>
#include <string>

#include "cli/job.h"
#include "cli/progress_meter.h"

struct FlashImage;

// Reads back every present cell of `image` from cell `from` to `to`, region
// by region with the region's page selected, in the largest blocks the
// monitor reads, each from a present cell to the last one within its reach.
// The first byte that differs is named as the file named it ("3D:8123 reads
// 00, params.s19 has 5A", or "40F0 reads ..."), by `path`. The exit status.
int readBackImage(Job& job, const FlashImage& image, const std::string& path, int32_t from, int32_t to,
                  ProgressStyle style);
