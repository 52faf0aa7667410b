/*
 * Defines the script checker's pointer, null until the program sets it.
 */
#include "editor/script_marks.h"

namespace yrk {

ScriptChecker CheckEditedScript = nullptr;

}  // namespace yrk
