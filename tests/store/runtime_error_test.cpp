/*
 * Exercises the process-wide error handler: the default one must print the code with its name and
 * end the program, and a replacement must receive the code.
 */
#include <gtest/gtest.h>

#include "store/runtime_error.h"

namespace yrk {
namespace {

TEST(RunTimeErrorDeathTest, DefaultHandlerReportsAndEndsTheProgram) {
  SetRunTimeErrorHandler(nullptr);
  EXPECT_DEATH(RunTimeError(kHeapOverflow), "Runtime error 203 \\(heap overflow\\)");
  EXPECT_DEATH(RunTimeError(kInvalidPointer), "Runtime error 204 \\(invalid pointer operation\\)");
}

int seen = 0;
TEST(RunTimeErrorTest, ReplacedHandlerReceivesTheCodeAndCanBeRestored) {
  const RunTimeErrorHandler old = SetRunTimeErrorHandler([](int code) { seen = code; });
  RunTimeError(kInvalidPointer);
  EXPECT_EQ(seen, kInvalidPointer);
  // The setter returns the handler it displaces, here the lambda, so the result must not be null.
  EXPECT_NE(SetRunTimeErrorHandler(old), nullptr);
}

}  // namespace
}  // namespace yrk
