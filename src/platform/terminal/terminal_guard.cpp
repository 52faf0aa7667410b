/*
 * Holds the saved terminal settings and the earlier signal handlers in file-wide state, since a
 * signal handler gets no object to work on. Close signals only set a flag that the program polls
 * through TerminalCloseSignalled; fatal ones restore the terminal at once. Install has to come
 * before Remove, which puts back what Install stored.
 */
#include "platform/terminal/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace yrk {
namespace {

volatile std::sig_atomic_t close_signalled = 0;
volatile std::sig_atomic_t saved_valid = 0;
termios saved_settings{};

constexpr std::array<int, 3> kCloseSignals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, kCloseSignals.size()> old_close{};
std::array<struct sigaction, kFatalSignals.size()> old_fatal{};

void OnCloseSignal(int) { close_signalled = 1; }

void OnFatalSignal(int sig) {
  RestoreTerminalSettings();
  // SA_RESETHAND put the default action back: the signal now ends the
  // program as it would have without this handler (core dump included).
  raise(sig);
}

}  // namespace

void RestoreTerminalSettings() {
  static const char kReset[] = "\033[0m\033[?25h\033[?1049l\r\n";
  // Skipped if no settings were saved; TCSAFLUSH also discards input not yet read.
  if (saved_valid != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
  // write() and not stdio, which may not be used in a signal handler; the - 1 leaves out the
  // closing zero.
  [[maybe_unused]] const ssize_t ignored = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
}

void InstallTerminalGuards() {
  // Done before the handlers are installed, so a fatal signal finds the settings complete.
  if (tcgetattr(STDIN_FILENO, &saved_settings) == 0) saved_valid = 1;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnCloseSignal;
  for (std::size_t i = 0; i < kCloseSignals.size(); ++i) sigaction(kCloseSignals[i], &action, &old_close[i]);
  action.sa_handler = OnFatalSignal;
  // SA_NODEFER leaves the signal unblocked in its own handler, so the raise() there takes effect
  // at once.
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &action, &old_fatal[i]);
}

void RemoveTerminalGuards() {
  for (std::size_t i = 0; i < kCloseSignals.size(); ++i) sigaction(kCloseSignals[i], &old_close[i], nullptr);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &old_fatal[i], nullptr);
}

bool TerminalCloseSignalled() { return close_signalled != 0; }

}  // namespace yrk
