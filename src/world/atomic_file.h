#pragma once
// Replacing a file safely: the new content goes to a temporary file in the
// same directory, is flushed to the disk, and only then renamed over the old
// file. A write that fails at any point leaves the old file as it was and
// removes the temporary file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace yrk {

// One file being written. Plain record: open with AtomicFileOpen, add bytes
// with AtomicFileWrite, end with AtomicFileCommit or AtomicFileAbort.
struct AtomicFile {
  int Fd = -1;
  std::string Path;      // the file to replace
  std::string TempPath;  // the temporary file next to it
  std::size_t Written = 0;
  bool Failed = false;   // a write failed: Commit will abort
};

// Creates the temporary file next to path. False (nothing created) when the
// directory cannot be written.
bool AtomicFileOpen(AtomicFile& file, const std::string& path);
// Appends len bytes; false once any write has failed.
bool AtomicFileWrite(AtomicFile& file, const std::uint8_t* bytes, std::size_t len);
// Flushes, closes and renames the temporary file over path. False when any
// step failed; the temporary file is then removed and path is untouched.
bool AtomicFileCommit(AtomicFile& file);
// Closes and removes the temporary file; path is untouched.
void AtomicFileAbort(AtomicFile& file);

// The whole sequence for bytes already in memory.
bool WriteFileAtomically(const std::string& path, const std::uint8_t* bytes, std::size_t len);

// Test hook: where a write is made to fail. kFailWrite fails the write that
// would take the file past fail_after_bytes.
enum class AtomicFault : std::uint8_t { kNone, kFailOpen, kFailWrite, kFailSync, kFailRename };
void SetAtomicFault(AtomicFault fault, std::size_t fail_after_bytes = 0);

}  // namespace yrk
