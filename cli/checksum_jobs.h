#pragma once
// The board's checksums in the command line's jobs: `verify` by checksum,
// reading back only the pages whose checksum differs; `program` of only the
// pages that differ, each programmed page verified by checksum; and the
// waits for the checksum sequence. When the checksums cannot be had, the job
// says why and reads back (or erases and programs every page) instead.

#include <optional>
#include <string>
#include <vector>

#include "cli/flash_jobs.h"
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

// How `program` programs the target's image, erased first with `erase`: its
// exit status.
using ProgramStep = int (*)(Job& job, const std::string& path, bool erase);

// `program` with a work area. Each program page is compared by its checksum
// with what it will hold after programming: a page that holds it is neither
// erased nor programmed ("page 3E unchanged"), an erased page is programmed
// without an erase, the others are erased and programmed; `force` erases and
// programs every page. Every programmed page is then verified by its
// checksum, and a page that only looked erased is erased and programmed.
int programChangedPages(Job& job, const FlashImage& image, const std::string& path, const ProgramChoices& choices,
                        ProgramStep program);
