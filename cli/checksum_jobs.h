#pragma once
// The board's checksums in the command line's jobs: `verify` by checksum,
// reading back only the pages whose checksum differs, and the waits for the
// checksum sequence. When the checksums cannot be had, the job says why and
// reads back instead.

#include <optional>
#include <string>
#include <vector>

#include "cli/job.h"

struct FlashImage;

// The CRC-32s of `ranges` computed on the board into
// job.target.checksums.results. With `keepLoaded` the routine stays in the
// work area until putBackWorkArea. False after saying why they could not be
// had, "...; reading back instead".
bool computeBoardChecksums(Job& job, const std::vector<ChecksumRange>& ranges, bool keepLoaded);

// Puts back what the routine borrowed, when it is loaded. False after a message.
bool putBackBoardWorkArea(Job& job);

// `verify` by checksum: the exit status, or none when the checksums could not
// be had and everything is to be read back.
std::optional<int> verifyByChecksums(Job& job, const FlashImage& image, const std::string& path);
