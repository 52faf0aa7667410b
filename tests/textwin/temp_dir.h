#pragma once
// A fresh directory for one test, made current while the test runs (help
// files and the chooser work in the current directory); removed afterwards.
// It lies inside a fresh parent of its own, so "../name" stays private too.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace yrk::testing {

class CurrentTempDir {
 public:
  CurrentTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yrk_textwin_XXXXXX").string();
    root_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    path_ = root_ / "here";
    std::filesystem::create_directories(path_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~CurrentTempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

  void Write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << bytes;
  }
  void MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(path_ / relative);
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace yrk::testing
