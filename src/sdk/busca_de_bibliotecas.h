#pragma once
// Where the system looks for a library asked for by its bare name, one file per platform
// (busca_de_bibliotecas_posix.cpp, busca_de_bibliotecas_windows.cpp).

/// Takes the current folder out of the places the system searches for a library named without a
/// folder, for the rest of the process, and keeps the others in their order: the program's
/// folder first, then the system's folders and PATH. Call it first thing in main, before anything
/// loads a library. Linux's loader never looks in the current folder: there it does nothing.
void TiraAPastaAtualDaBusca();
