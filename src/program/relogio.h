#pragma once
// The computer's clock, read where the program decides by it (the clock push): one seam, so that a
// test stands the program at a moment of its choosing, midnight above all, instead of waiting
// for it.

#include <QDateTime>
#include <functional>

/// The computer's local date and time now, read once: its date and its time belong to one moment.
QDateTime AgoraNoRelogio();

/// Replaces the clock AgoraNoRelogio reads; for tests. An empty function restores the computer's.
void DefineRelogio(std::function<QDateTime()> relogio);
