#pragma once
// The terminal's drawing (terminal.svg beside this file) as the program carries it: the pixels of
// terminal-32.png, terminal-64.png and terminal.png, read by the build and compiled in, ready to
// be shown. A window's first frame then decodes no picture: reading a PNG, however small, first
// pages in and sets up the PNG and zlib code, a third of a millisecond before that frame.

#include <QtGlobal>

struct DesenhoGuardado {
    int lado;               ///< width and height in pixels
    const quint32* pixels;  ///< lado * lado premultiplied ARGB words (0xAARRGGBB), row by row
};

/// How many sizes the drawing is kept at.
inline constexpr int kTamanhosDoDesenho = 3;

/// The drawing at 32, 64 and 128 pixels, from the smallest to the largest.
extern const DesenhoGuardado kDesenhosDoTerminal[kTamanhosDoDesenho];
