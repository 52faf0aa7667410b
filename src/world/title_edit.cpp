/*
 * Holds the null and false starting values of the title loop's editor hooks.
 */
#include "world/title_edit.h"

namespace yrk {

void (*EditWorldFromTitle)() = nullptr;
bool EditAtStart = false;
bool EditorTestPlay = false;

}  // namespace yrk
