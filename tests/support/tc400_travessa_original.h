#pragma once
// The stand-in library that tc400_travessa forwards to, one file per platform
// (tc400_travessa_posix.cpp, tc400_travessa_windows.cpp).

/// The address of the stand-in library's function `nome`; nullptr when it cannot be had.
void* FuncaoDoOriginal(const char* nome);
