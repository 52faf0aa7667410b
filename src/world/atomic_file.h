#pragma once
// Replacing a file safely: the new content goes to a temporary file in the
// same directory, is flushed to the disk, and only then renamed over the old
// file. A write that fails at any point leaves the old file as it was and
// removes the temporary file.
#include <sys/uio.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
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
  int Error = 0;         // the system's error number of the step that failed
};

// Creates the temporary file next to path. False (nothing created) when the
// directory cannot be written. Every call that fails leaves the system's
// reason in file.Error (an errno value; 0 when there was none).
bool AtomicFileOpen(AtomicFile& file, const std::string& path);
// Appends len bytes; false once any write has failed.
bool AtomicFileWrite(AtomicFile& file, const std::uint8_t* bytes, std::size_t len);
// Appends the pieces in order, gathered into as few system calls as the
// system allows; the same bytes and the same failures as one
// AtomicFileWrite for each piece.
bool AtomicFileWrite(AtomicFile& file, std::span<const iovec> pieces);
// Flushes, closes and renames the temporary file over path. False when any
// step failed; the temporary file is then removed and path is untouched.
bool AtomicFileCommit(AtomicFile& file);
// Closes and removes the temporary file; path is untouched.
void AtomicFileAbort(AtomicFile& file);

// The whole sequence for bytes already in memory; error, when given, takes
// the reason of a failure.
bool WriteFileAtomically(const std::string& path, const std::uint8_t* bytes, std::size_t len,
                         int* error = nullptr);

// Test hook: where a write is made to fail, and with which system error
// (ENOSPC for a full disk, EROFS, EACCES ...). kFailWrite fails the write
// that would take the file past fail_after_bytes.
enum class AtomicFault : std::uint8_t { kNone, kFailOpen, kFailWrite, kFailSync, kFailRename };
void SetAtomicFault(AtomicFault fault, std::size_t fail_after_bytes = 0, int error = EIO);

}  // namespace yrk
