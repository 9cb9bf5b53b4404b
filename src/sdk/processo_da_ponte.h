#pragma once
// The bridge's process and the two byte streams to it, one file per platform
// (processo_da_ponte_posix.cpp, processo_da_ponte_windows.cpp): every call of a collection crosses
// here twice, so each side keeps to the fewest system calls its platform allows.

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

class ProcessoDaPonte {
public:
    /// Starts `programa` with `argumentos`, its standard input and output joined to this
    /// object and its standard error to the program's. It ends with the program, however the
    /// program ends (killed in the middle of a call too), even inside a library call that has not
    /// returned. Nothing, with `*erro` saying why, when it cannot be started.
    static std::unique_ptr<ProcessoDaPonte> Inicia(const QString& programa,
                                                   const QStringList& argumentos, QString* erro);

    /// Closes the bridge's input, so that it ends by itself, and waits a few seconds for that;
    /// ends it when it is still running then.
    virtual ~ProcessoDaPonte() = default;

    /// Writes all of `bytes` to the bridge's input. False when the bridge is gone.
    virtual bool Escreve(const std::uint8_t* bytes, std::size_t quantos) = 0;
    /// Reads exactly `quantos` bytes of the bridge's output before `prazo`. False when they did
    /// not come in time (`prazo` has then expired) or the bridge ended first.
    virtual bool Le(std::uint8_t* destino, std::size_t quantos, const QDeadlineTimer& prazo) = 0;
    /// Ends the bridge at once and waits for its end.
    virtual void Mata() = 0;
};
