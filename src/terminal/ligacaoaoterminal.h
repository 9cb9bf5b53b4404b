#pragma once
// How a piece of work reaches the terminal: the registration with the terminal library before the
// first exchange and its release after the last. The settings window offers it, since it holds
// how the terminal is reached; the collection run and the clock push use it.

class LigacaoAoTerminal {
public:
    /// Registers the terminal with the terminal library; reports nothing (a failed link shows in
    /// the next call that talks to the terminal), unless the library itself failed: that ends the
    /// program with the error report.
    virtual void Conectar() = 0;
    /// Releases the registration; reports nothing.
    virtual void Desconectar() = 0;

protected:
    ~LigacaoAoTerminal() = default;
};
