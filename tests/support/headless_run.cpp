/*
 * Runs a binary as a child process in a temporary directory and gathers what it leaves behind.
 * Each run makes the directory, spawns the program there with its output redirected to files,
 * waits for it, reads the files back and removes the directory. The headless variant also writes
 * input files beforehand and parses the screen dump afterwards.
 */
#include "support/headless_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/screen_dump.h"

extern char** environ;

namespace yrk::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Spawns binary in dir with stdout and stderr sent to files there; the
// display variables are removed so no window opens.
int Spawn(const std::string& binary, const std::vector<std::string>& arguments, const fs::path& dir,
          std::string* out, std::string* err) {
  std::vector<std::string> args{binary};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers refer into args, so args must be complete before this loop and must not change
  // until the spawn. The same holds for env_strings and envp below.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    // The '=' is part of the match, so a variable such as DISPLAY_MODE is kept.
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")) continue;
    env_strings.emplace_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string out_path = (dir / "stdout.txt").string();
  const std::string err_path = (dir / "stderr.txt").string();
  // The child carries out these actions in the order they are added: the output files are opened
  // before the change of directory, so their paths are resolved from the caller's directory.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string dir_text = dir.string();
  posix_spawn_file_actions_addchdir_np(&actions, dir_text.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number instead of setting errno, and on failure there is no child
  // to wait for.
  if (spawned != 0) {
    *err = "cannot start " + binary;
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  *out = ReadAll(out_path);
  *err = ReadAll(err_path);
  // An exit with status 3 gives 3; a program killed by a signal gives -1, as does one that could
  // not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path MakeRunDir() {
  std::string pattern = (fs::temp_directory_path() / "yrk-run-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern then holds the name of the new
  // folder.
  if (mkdtemp(pattern.data()) == nullptr) return fs::temp_directory_path();
  return pattern;
}

}  // namespace

// Needs a parsed Screen, since At dereferences it.
std::string HeadlessRun::Row(int y, int from, int count) const {
  std::string row;
  for (int x = from; x < from + count; ++x) row += static_cast<char>(At(x, y).Char);
  return row;
}

HeadlessRun RunBinaryHeadless(const std::string& binary, const std::vector<std::string>& arguments,
                        const std::vector<std::pair<std::string, std::string>>& files) {
  const fs::path dir = MakeRunDir();
  for (const auto& [name, content] : files) std::ofstream(dir / name, std::ios::binary) << content;
  const fs::path dump = dir / "screen.txt";
  std::vector<std::string> args{"--headless", "--dump-screen", dump.string()};
  args.insert(args.end(), arguments.begin(), arguments.end());
  HeadlessRun run;
  run.ExitStatus = Spawn(binary, args, dir, &run.Stdout, &run.Stderr);
  // Without a dump file Screen stays empty and nothing is reported; a dump that fails to parse
  // leaves its reason at the end of Stderr.
  if (fs::exists(dump)) {
    run.DumpText = ReadAll(dump);
    std::string error;
    run.Screen = ParseScreenDump(run.DumpText, &error);
    if (!run.Screen) run.Stderr += "\n(dump unreadable: " + error + ")";
  }
  // Must run before the folder is removed. Input files still present are collected too, with the
  // content the run left in them.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "screen.txt" && name != "stdout.txt" && name != "stderr.txt")
      run.Files[name] = ReadAll(entry.path());
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return run;
}

// Screen, DumpText and Files stay empty here.
HeadlessRun RunBinaryRaw(const std::string& binary, const std::vector<std::string>& arguments) {
  const fs::path dir = MakeRunDir();
  HeadlessRun run;
  run.ExitStatus = Spawn(binary, arguments, dir, &run.Stdout, &run.Stderr);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return run;
}

}  // namespace yrk::test
