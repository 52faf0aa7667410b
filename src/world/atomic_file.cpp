// Writing to a temporary file and renaming it over the old one.
#include "world/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace yrk {

namespace {

// Set only through SetAtomicFault and shared by every AtomicFile in the process; a fault stays in
// force until the next call, so a test puts kNone back when done.
AtomicFault fault = AtomicFault::kNone;
std::size_t fault_after_bytes = 0;
int fault_error = EIO;
unsigned temp_serial = 0;

constexpr int kTempAttempts = 100;

// "a/b.txt" gives "a" and a bare name gives "."; "/b.txt" needs its own case, as cutting at slash
// 0 would leave an empty name.
std::string DirectoryPart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Keeps the directory of path, because rename cannot cross file systems. For "saves/a.dat" in
// process 812 the first name is "saves/.a.dat.812.1.tmp"; the serial moves on at every call, so a
// retry gets a new name.
std::string TempName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return dir + "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(++temp_serial) + ".tmp";
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a signal
// before any byte was written only repeats the call.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t len) {
  while (len > 0) {
    const ssize_t n = ::write(fd, bytes, len);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    len -= static_cast<std::size_t>(n);
  }
  return true;
}

// Writes every byte of the pieces, which are consumed as they are written.
bool WriteAllGathered(int fd, std::vector<iovec>& pieces) {
  std::size_t first = 0;
  for (;;) {
    while (first < pieces.size() && pieces[first].iov_len == 0) ++first;
    if (first == pieces.size()) return true;
    // writev refuses more than IOV_MAX pieces in one call; the rest wait for the next round.
    const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - first, IOV_MAX));
    ssize_t n = ::writev(fd, pieces.data() + first, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // no progress: reported rather than retried for ever
      return false;
    }
    // Steps over what was written, which may end inside a piece.
    for (; static_cast<std::size_t>(n) >= pieces[first].iov_len; ++first) {
      n -= static_cast<ssize_t>(pieces[first].iov_len);
      // Leaves before the loop condition would read a piece past the last one.
      if (first + 1 == pieces.size()) return true;
    }
    // With pieces of 4, 6 and 5 bytes and n = 7, the first is stepped over, n becomes 3, and the
    // second keeps its last 3 bytes for the next call.
    pieces[first].iov_base = static_cast<std::uint8_t*>(pieces[first].iov_base) + n;
    pieces[first].iov_len -= static_cast<std::size_t>(n);
  }
}

// Makes the rename itself durable; a directory that cannot be synced does
// not undo a completed replacement.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetAtomicFault(AtomicFault which, std::size_t fail_after_bytes, int error) {
  fault = which;
  fault_after_bytes = fail_after_bytes;
  fault_error = error;
}

bool AtomicFileOpen(AtomicFile& file, const std::string& path) {
  // Forgets any descriptor the record held without closing it, so an open record is committed or
  // aborted before it is used again.
  file = AtomicFile{};
  if (path.empty() || path.back() == '/') {
    file.Error = EISDIR;
    return false;
  }
  if (fault == AtomicFault::kFailOpen) {
    file.Error = fault_error;
    return false;
  }
  file.Path = path;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    file.TempPath = TempName(path);
    // 0666 less the umask, as for any new file.
    file.Fd = ::open(file.TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.Fd >= 0) return true;
    file.Error = errno;
    // O_EXCL reports a taken name as EEXIST, and only that is cured by another name.
    if (errno != EEXIST) break;
  }
  // AtomicFileAbort unlinks whatever TempPath names, so a name this record did not create must not
  // stay.
  file.TempPath.clear();
  return false;
}

bool AtomicFileWrite(AtomicFile& file, const std::uint8_t* bytes, std::size_t len) {
  if (file.Fd < 0 || file.Failed) return false;
  // With a limit of 10 and 8 bytes written, 5 more bring 13: 2 are written and the call fails.
  // Reaching exactly 10 succeeds.
  if (fault == AtomicFault::kFailWrite && file.Written + len > fault_after_bytes) {
    // Whatever fits before the fault point is written, as a full disk would.
    const std::size_t part = fault_after_bytes > file.Written ? fault_after_bytes - file.Written : 0;
    WriteAll(file.Fd, bytes, part);
    file.Written += part;
    file.Failed = true;
    file.Error = fault_error;
    return false;
  }
  if (!WriteAll(file.Fd, bytes, len)) {
    file.Failed = true;
    file.Error = errno;
    return false;
  }
  file.Written += len;
  return true;
}

bool AtomicFileWrite(AtomicFile& file, std::span<const iovec> pieces) {
  if (file.Fd < 0 || file.Failed) return false;
  std::size_t total = 0;
  for (const iovec& piece : pieces) total += piece.iov_len;
  if (fault == AtomicFault::kFailWrite && file.Written + total > fault_after_bytes) {
    // The test fault cuts a piece where a full disk would: piece by piece.
    for (const iovec& piece : pieces) {
      if (!AtomicFileWrite(file, static_cast<const std::uint8_t*>(piece.iov_base), piece.iov_len))
        return false;
    }
    return true;
  }
  // WriteAllGathered moves the bases and lengths, so it gets a copy and the caller's pieces stay
  // as they were.
  std::vector<iovec> rest(pieces.begin(), pieces.end());
  if (!WriteAllGathered(file.Fd, rest)) {
    file.Failed = true;
    file.Error = errno;
    return false;
  }
  file.Written += total;
  return true;
}

bool AtomicFileCommit(AtomicFile& file) {
  if (file.Fd < 0) return false;
  // After a failed write the sync and rename are skipped, but the close and unlink below still
  // run. The sync comes before the rename so that path never names content not yet flushed.
  bool sound = !file.Failed;
  if (sound && fault == AtomicFault::kFailSync) {
    sound = false;
    file.Error = fault_error;
  } else if (sound && ::fsync(file.Fd) != 0) {
    sound = false;
    file.Error = errno;
  }
  // Closes in every case; testing sound afterwards keeps the first failure's error.
  if (::close(file.Fd) != 0 && sound) {
    sound = false;
    file.Error = errno;
  }
  file.Fd = -1;
  if (sound && fault == AtomicFault::kFailRename) {
    sound = false;
    file.Error = fault_error;
  } else if (sound && ::rename(file.TempPath.c_str(), file.Path.c_str()) != 0) {
    sound = false;
    file.Error = errno;
  }
  if (!sound) {
    ::unlink(file.TempPath.c_str());
    file.TempPath.clear();
    return false;
  }
  SyncDirectory(DirectoryPart(file.Path));
  file.TempPath.clear();
  return true;
}

// Does nothing after a commit or a failed open, since both leave Fd at -1 and TempPath empty.
void AtomicFileAbort(AtomicFile& file) {
  if (file.Fd >= 0) ::close(file.Fd);
  file.Fd = -1;
  if (!file.TempPath.empty()) ::unlink(file.TempPath.c_str());
  file.TempPath.clear();
}

bool WriteFileAtomically(const std::string& path, const std::uint8_t* bytes, std::size_t len,
                         int* error) {
  AtomicFile file;
  bool written = AtomicFileOpen(file, path);
  if (written) {
    // The result can be ignored: a failure is kept in file.Failed, and the commit then removes the
    // temporary file and returns false.
    AtomicFileWrite(file, bytes, len);
    written = AtomicFileCommit(file);
  }
  if (error != nullptr) *error = written ? 0 : file.Error;
  return written;
}

}  // namespace yrk
