#pragma once
// The three standard descriptors: input, output and error. One implementation per platform
// (descritorespadrao_posix.cpp, _windows.cpp).

/// Puts the null device on each standard descriptor the program was started without (closed by
/// whoever started it). The system gives a file the lowest free number: a file opened later would
/// otherwise take one of them, and the error report's line, or any warning printed, would land
/// in that file. Called first, before anything is opened. Nothing to do on Windows, whose
/// handles are not numbered so.
void GaranteDescritoresPadrao();
