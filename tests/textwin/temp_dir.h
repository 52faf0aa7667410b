#pragma once
// A fresh directory for one test, made current while the test runs (help
// files and the chooser work in the current directory); removed afterwards.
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
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~CurrentTempDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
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
  std::filesystem::path path_;
  std::filesystem::path old_;
};

}  // namespace yrk::testing
