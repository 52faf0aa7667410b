/*
 * Sends a fatal error code to the handler in force, or, when none is set, prints it with a reason
 * and aborts.
 */
#include "store/runtime_error.h"

#include <cstdio>
#include <cstdlib>

namespace yrk {
namespace {

const char* Reason(int code) {
  switch (code) {
    case kHeapOverflow: return "heap overflow";
    case kInvalidPointer: return "invalid pointer operation";
    default: return "fatal fault";
  }
}

[[noreturn]] void DefaultHandler(int code) {
  std::fprintf(stderr, "Runtime error %d (%s)\n", code, Reason(code));
  std::fflush(stderr);
  std::abort();  // a fatal fault, not an ordinary exit
}

RunTimeErrorHandler current_handler = nullptr;

}  // namespace

void RunTimeError(int code) {
  if (current_handler != nullptr) {
    current_handler(code);
    return;
  }
  DefaultHandler(code);
}

// Null stands for the default handler, so passing the returned value back later restores whichever
// was in force.
RunTimeErrorHandler SetRunTimeErrorHandler(RunTimeErrorHandler handler) {
  RunTimeErrorHandler old = current_handler;
  current_handler = handler;
  return old;
}

}  // namespace yrk
