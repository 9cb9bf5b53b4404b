#pragma once
// Event processing at the fixed points where the program lets the window system breathe: inside the
// shared pause and during a collection run. The program has one thread; these are called on it.

/// Handles every window event that is pending now (clicks, timers, repaints), then returns.
void ProcessaEventos();

/// The shared pause: keeps handling window events until `segundos` have passed on a monotonic
/// clock (midnight and clock changes do not matter), sleeping on the event loop between events
/// rather than spinning. While it waits, the open window's handlers (buttons, timers) can run.
/// Zero, negative or NaN seconds return at once without handling any event. While a test's clock
/// stands in (relogio.h), the time passes on that clock instead: the events pending when the pause
/// starts are handled, the clock is told to let the time pass, and what that brought is handled,
/// with no wait on the computer's clock.
void Aguarda(float segundos);
