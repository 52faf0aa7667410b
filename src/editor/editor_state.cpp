#include "editor/editor_state.h"

namespace yrk {

EditorState Editor;

}  // namespace yrk
