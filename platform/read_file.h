// Reading a small file whole, for the store and the level files: never a FIFO or a device
// (the open does not wait on one), and never more than a cap into memory.
#pragma once

#include <string>

namespace pt {

enum class ReadStatus { Ok, Missing, Error, TooLarge };

// Reads the regular file at `path` into `out`; each status but Ok comes with a reason in
// `error`. Past `maxBytes` it stops with TooLarge, `out` holding what was read by then
// (at most one read of 64 KiB past the cap).
ReadStatus ReadBoundedFile(const std::string& path, long maxBytes, std::string& out, std::string& error);

}  // namespace pt
