#pragma once
// Fatal run-time errors: 203 heap overflow, 204 invalid pointer operation.
// They end the program; there is no recovery.

namespace yrk {

constexpr int kHeapOverflow = 203;
constexpr int kInvalidPointer = 204;

using RunTimeErrorHandler = void (*)(int code);

// Reports the error through the current handler. The default handler prints
// "Runtime error N" and a reason on stderr and aborts the process; a test
// handler may return, in which case the caller carries on with a safe no-op.
void RunTimeError(int code);

// Replaces the handler (nullptr restores the default); returns the old one.
RunTimeErrorHandler SetRunTimeErrorHandler(RunTimeErrorHandler handler);

}  // namespace yrk
