#include "script/interpreter_window.h"

namespace yrk {
namespace {

// Stand-in until the text window can open, select and close: the lines are
// not shown and no hyperlink is chosen.
std::string ShowStandIn(std::string_view, const std::vector<std::string>&) { return {}; }

constexpr ScriptWindowOps kDefaultWindow{.show = ShowStandIn};

}  // namespace

ScriptWindowOps ScriptWindow = kDefaultWindow;

void ResetScriptWindow() { ScriptWindow = kDefaultWindow; }

}  // namespace yrk
