/*
 * Runs the script checker over the edited text and turns its findings into line marks, reached
 * through the editor's CheckEditedScript hook.
 */
#include "worldsrc/editor_marks.h"

#include <string>
#include <vector>

#include "editor/script_marks.h"
#include "worldsrc/script_check.h"

namespace yrk::worldsrc {
namespace {

std::vector<ScriptMark> MarksOf(const std::string& script) {
  Diagnostics found;
  CheckScript(Bytes(script.begin(), script.end()), "script", found);
  std::vector<ScriptMark> marks;
  for (const Diagnostic& d : found.Items) {
    if (d.Line < 1) continue;
    marks.push_back({d.Line, d.Level == Severity::kError, d.Message});
  }
  return marks;
}

}  // namespace

void InstallEditorScriptMarks() { CheckEditedScript = MarksOf; }

}  // namespace yrk::worldsrc
