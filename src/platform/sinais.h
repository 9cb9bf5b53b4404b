#pragma once
// Writes the system refuses come back to the program as failures, never as a signal that kills
// it. One implementation per platform (sinais_posix.cpp, _windows.cpp).

/// From now on a write past the file-size limit (ulimit -f, limits.conf, a service's LimitFSIZE)
/// or into a pipe nobody reads (standard error piped into a program that has ended) fails with
/// its reason, and takes the path a refused write takes: the report, the cut back, status 1.
/// Called first in main, before anything writes. Nothing to do on Windows, which has no such
/// signals.
void RecusaEscritasSemMorrer();
