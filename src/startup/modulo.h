#pragma once
// The startup module: the program's entry, the command line and the dispatch to one window.

/// Runs the program: fixes the program folder, reads the language, checks the command line and
/// opens the window of the requested operation, then runs the event loop. Returns the exit status.
int ProgramaPrincipal(int argc, char* argv[]);
