#pragma once
// What the bridge needs of the system, one file per platform (ponte_posix.cpp,
// ponte_windows.cpp): the terminal library opened by file name, and its standard input and
// output as raw byte streams.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tc400::ponte {

/// Takes the current folder out of the places the system searches for a library asked for by its
/// bare name, keeping the others in their order (the bridge's own folder first, the system's
/// folders, PATH): it is whatever folder the program was started in. Call it first thing in main.
void TiraAPastaAtualDaBusca();

/// Opens the terminal library: the file in the bridge's own folder first, then the bare name
/// from the system's library path. Its handle, with `*arquivo` the file opened; nullptr when
/// neither opens, with `*erro` giving the system's reason for each.
void* AbreBiblioteca(std::string* arquivo, std::string* erro);

/// The address of the function the library exports as `nome`; nullptr when it has none.
void* FuncaoDaBiblioteca(void* biblioteca, const char* nome);

/// Makes standard input and output carry bytes unchanged, and a write to a program that went
/// away fail instead of ending the bridge by a signal. The frames keep a duplicate of standard
/// output, and standard output itself (the system's handle and the C runtime's descriptor 1) goes
/// to standard error, or to the null device when the program gave none, so that what the library
/// prints never reaches them: call it before the library is loaded.
void PreparaEntradaESaida();

/// Reads what standard input holds, at least one byte and at most `maximo`, waiting for it. 0 when
/// the input ended or failed.
std::size_t LeEntrada(std::uint8_t* destino, std::size_t maximo);

/// Whether standard input holds bytes not yet read, or has ended: a read would not wait. Does not
/// wait itself.
bool EntradaPronta();

/// Writes all `quantos` bytes to the frames' output, the standard output the program gave. False
/// when the program no longer reads.
bool EscreveSaida(const std::uint8_t* origem, std::size_t quantos);

}  // namespace tc400::ponte
