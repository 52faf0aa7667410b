#pragma once
// Keeps the terminal usable whatever way the program ends: the settings at
// start are saved; Ctrl-C, SIGTERM and SIGHUP only ask the program to close;
// a fatal signal restores the terminal and is then raised again.
namespace yrk {

// Saves the terminal settings and installs the handlers; call before curses
// starts (so curses keeps these handlers rather than its own).
void InstallTerminalGuards();

// Puts the handlers back as they were (after curses has ended normally).
void RemoveTerminalGuards();

// True once an interrupt, terminate or hang-up signal arrived.
bool TerminalCloseSignalled();

// Restores the saved settings and leaves the alternate screen with the
// cursor shown; async-signal-safe.
void RestoreTerminalSettings();

}  // namespace yrk
