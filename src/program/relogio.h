#pragma once
// The computer's clock, read where the program decides by it (the clock push), and the time the
// shared pause lets pass: one seam, so that a test stands the program at a moment of its choosing,
// midnight above all, and lets the pauses pass on that clock instead of waiting them out.

#include <QDateTime>
#include <chrono>

/// A clock a test stands in for the computer's.
class Relogio {
public:
    virtual ~Relogio() = default;
    /// The local date and time now on this clock.
    virtual QDateTime Agora() = 0;
    /// Lets `duracao` pass on this clock. The shared pause (Aguarda) hands its time here instead
    /// of waiting it out, and handles the window's pending events before and after.
    virtual void Passa(std::chrono::nanoseconds duracao) = 0;
};

/// The local date and time now, read once: its date and its time belong to one moment. The
/// computer's clock, or the test's while one stands in.
QDateTime AgoraNoRelogio();

/// Stands `relogio` in for the computer's clock, for tests; nullptr puts the computer's back. The
/// caller keeps it alive while it stands in.
void DefineRelogio(Relogio* relogio);

/// The clock a test stood in; nullptr while the computer's stands.
Relogio* RelogioDefinido();
