#pragma once
// Findings about a world's source, each at a file and line, printed in the
// form editors and build logs understand: FILE:LINE: error|warning: message.
#include <ostream>
#include <string>
#include <vector>

namespace yrk::worldsrc {

enum class Severity { kError, kWarning };

struct Diagnostic {
  std::string File;
  int Line = 0;  // 0: the file as a whole
  Severity Level = Severity::kError;
  std::string Message;
};

struct Diagnostics {
  std::vector<Diagnostic> Items;
  void Error(const std::string& file, int line, const std::string& message) {
    Items.push_back({file, line, Severity::kError, message});
  }
  void Warning(const std::string& file, int line, const std::string& message) {
    Items.push_back({file, line, Severity::kWarning, message});
  }
  bool HasErrors() const {
    for (const Diagnostic& d : Items)
      if (d.Level == Severity::kError) return true;
    return false;
  }
};

inline void PrintDiagnostics(std::ostream& out, const Diagnostics& diagnostics) {
  for (const Diagnostic& d : diagnostics.Items) {
    out << d.File << ":" << d.Line << ": " << (d.Level == Severity::kError ? "error" : "warning") << ": "
        << d.Message << "\n";
  }
}

}  // namespace yrk::worldsrc
