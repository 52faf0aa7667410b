/*
 * Defines the two program-wide state objects, which start from their member defaults.
 */
#include "world/session.h"

namespace yrk {

SessionState Session;
WorkBufferSet WorkBuffers;

}  // namespace yrk
