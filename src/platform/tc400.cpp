/*
 * Passes each terminal call on to a table of functions, taken from the tc400 library the first
 * time one is needed. A table of fakes, while set, comes first, so no call loads the library
 * meanwhile. Loading walks a list of candidates and gives either a full table or a message for the
 * operator; at first use that message ends the program through RelataErro. CaminhoApp has to be
 * set before the first call for its folder to be searched.
 */
#include "platform/tc400.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "platform/programa.h"
#include "platform/tradutor.h"

namespace {

using RegisterNet_t = std::int32_t(TC400_CHAMADA*)(std::int32_t, const char*);
using RegisterSno_t = std::int32_t(TC400_CHAMADA*)(std::int32_t, std::int32_t);
using UnregisterSnoNet_t = std::int32_t(TC400_CHAMADA*)(std::int32_t);
using SetDeviceDate_t = std::int32_t(TC400_CHAMADA*)(std::int32_t, std::int16_t, std::uint8_t,
                                                     std::uint8_t);
using SetDeviceTime_t = std::int32_t(TC400_CHAMADA*)(std::int32_t, std::uint8_t, std::uint8_t,
                                                     std::uint8_t);
using GetClockingRecordEx_t = std::int32_t(TC400_CHAMADA*)(std::int32_t, std::int32_t*);
using GetClockingRecordProgress_t = std::int32_t(TC400_CHAMADA*)(std::int32_t, std::int32_t*,
                                                                 std::int32_t*, std::uintptr_t*);
using FreeMemory_t = std::int32_t(TC400_CHAMADA*)(std::uintptr_t);
using ClearClockingRecord_t = std::int32_t(TC400_CHAMADA*)(std::int32_t, std::int32_t,
                                                           std::int32_t);

std::optional<FuncoesTc400>& Falsas() {
    static std::optional<FuncoesTc400> falsas;
    return falsas;
}

// Filled at the first call that finds no fakes, then kept, so later calls skip the search.
std::optional<FuncoesTc400>& Carregadas() {
    static std::optional<FuncoesTc400> carregadas;
    return carregadas;
}

const FuncoesTc400& Funcoes() {
    if (Falsas()) return *Falsas();
    if (!Carregadas()) {
        QString erro;
        Carregadas() = CarregaTc400(CandidatosTc400(), &erro);
        // RelataErro does not return, so the dereference below has a table whenever it is reached.
        if (!Carregadas()) RelataErro(erro);
    }
    return *Carregadas();
}

// A fake may leave out what its test does not use: that function then fails.
template <typename Funcao, typename... Argumentos>
std::int32_t Chama(const Funcao& funcao, Argumentos... argumentos) {
    // An empty entry cannot be called, so it is tested first; 0 is the answer that stands for
    // failure.
    return funcao ? funcao(argumentos...) : 0;
}

}  // namespace

void DefineFuncoesTc400(std::optional<FuncoesTc400> falsas) {
    Falsas() = std::move(falsas);
    // Taking the fakes away also drops the loaded table, so the next call goes through the
    // candidates again. Setting fakes leaves that table as it is.
    if (!Falsas()) Carregadas().reset();
}

// The order is the order of the search: the program's own folder comes before the system's library
// path, so a copy beside the program wins.
QStringList CandidatosTc400() {
#ifdef Q_OS_WIN
    const QString arquivo = QStringLiteral("tc400.dll");
#else
    const QString arquivo = QStringLiteral("libtc400.so");
#endif
    QString pasta = CaminhoApp;
    // Until startup fills CaminhoApp the folder comes from Qt, which knows it only once an
    // application object exists. With neither, only the bare name is left.
    if (pasta.isEmpty() && QCoreApplication::instance() != nullptr) {
        pasta = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    }
    QStringList candidatos;
    // No separator is added, because CaminhoApp ends with one: on Linux "/opt/app/" gives
    // "/opt/app/libtc400.so".
    if (!pasta.isEmpty()) candidatos << pasta + arquivo;
    // QLibrary completes a bare name with the platform's prefix and suffix, so the same text
    // serves every system.
    candidatos << QStringLiteral("tc400");
    return candidatos;
}

// Takes the first candidate that loads. `erro` is written only when the result is empty, and must
// not be null.
std::optional<FuncoesTc400> CarregaTc400(const QStringList& candidatos, QString* erro) {
    QStringList motivos;
    for (const QString& candidato : candidatos) {
        // Never unloaded: batches the program still reads live in the library's memory. (A
        // QLibrary going out of scope leaves the library loaded.)
        QLibrary biblioteca(candidato);
        if (!biblioteca.load()) {
            // Each reason is kept, as a later candidate may still load; they are shown together
            // only if none does.
            motivos << biblioteca.errorString();
            continue;
        }
        QString ausente;
        auto resolve = [&](const char* nome, auto& destino) {
            using Ponteiro = std::decay_t<decltype(destino)>;
            // `destino` is a reference to a pointer; decay_t strips the reference, so the address
            // is cast to exactly the signature declared for that function.
            const auto endereco = reinterpret_cast<Ponteiro>(biblioteca.resolve(nome));
            // Only the first missing name is kept for the message; the remaining lookups still
            // run.
            if (endereco == nullptr && ausente.isEmpty()) ausente = QString::fromLatin1(nome);
            destino = endereco;
        };
        RegisterNet_t registerNet = nullptr;
        RegisterSno_t registerSno = nullptr;
        UnregisterSnoNet_t unregisterSnoNet = nullptr;
        SetDeviceDate_t setDeviceDate = nullptr;
        SetDeviceTime_t setDeviceTime = nullptr;
        GetClockingRecordEx_t getClockingRecordEx = nullptr;
        GetClockingRecordProgress_t getClockingRecordProgress = nullptr;
        FreeMemory_t freeMemory = nullptr;
        ClearClockingRecord_t clearClockingRecord = nullptr;
        resolve("CKT_RegisterNet", registerNet);
        resolve("CKT_RegisterSno", registerSno);
        resolve("CKT_UnregisterSnoNet", unregisterSnoNet);
        resolve("CKT_SetDeviceDate", setDeviceDate);
        resolve("CKT_SetDeviceTime", setDeviceTime);
        resolve("CKT_GetClockingRecordEx", getClockingRecordEx);
        resolve("CKT_GetClockingRecordProgress", getClockingRecordProgress);
        resolve("CKT_FreeMemory", freeMemory);
        resolve("CKT_ClearClockingRecord", clearClockingRecord);
        // A library that loads but lacks a function ends the search: later candidates are not
        // tried, and the message names the file that was found. The texts go into one arg call,
        // which fills all places in a single pass, so a "%1" inside a path is not taken for a
        // place.
        if (!ausente.isEmpty()) {
            *erro =
                QStringLiteral("%1 %2 (%3). %4")
                    .arg(TraduzNaPlataforma(QStringLiteral(
                             "A biblioteca do terminal não tem uma função de que o programa "
                             "precisa:")),
                         ausente, QDir::toNativeSeparators(biblioteca.fileName()),
                         TraduzNaPlataforma(QStringLiteral(
                             "Instale a versão da biblioteca tc400 que acompanha o programa.")));
            return std::nullopt;
        }
        // Filled by position: the order here must follow the order of the members in FuncoesTc400.
        return FuncoesTc400{
            registerNet,        registerSno,         unregisterSnoNet,          setDeviceDate,
            setDeviceTime,      getClockingRecordEx, getClockingRecordProgress, freeMemory,
            clearClockingRecord};
    }
    QStringList onde;
    for (const QString& candidato : candidatos) {
        // A separator marks a path, shown as it is; a bare name gets a note instead, so "tc400"
        // reads "tc400 no caminho de bibliotecas do sistema" when no translator is set.
        onde << (candidato.contains(QLatin1Char('/')) || candidato.contains(QLatin1Char('\\'))
                     ? QDir::toNativeSeparators(candidato)
                     : candidato + QLatin1Char(' ') +
                           TraduzNaPlataforma(
                               QStringLiteral("no caminho de bibliotecas do sistema")));
    }
    *erro = QStringLiteral("%1 (%2 %3). %4 %5 %6")
                .arg(TraduzNaPlataforma(
                         QStringLiteral("A biblioteca do terminal tc400 não foi encontrada")),
                     TraduzNaPlataforma(QStringLiteral("procurada em:")),
                     onde.join(QStringLiteral("; ")),
                     TraduzNaPlataforma(
                         QStringLiteral("Instale a biblioteca tc400 na pasta do programa.")),
                     TraduzNaPlataforma(QStringLiteral("Detalhes:")),
                     motivos.join(QStringLiteral("; ")));
    return std::nullopt;
}

// The address text is handed on as a plain pointer, neither copied nor checked here.
std::int32_t CKT_RegisterNet(std::int32_t terminal, const char* enderecoIp) {
    return Chama(Funcoes().RegisterNet, terminal, enderecoIp);
}

std::int32_t CKT_RegisterSno(std::int32_t terminal, std::int32_t porta) {
    return Chama(Funcoes().RegisterSno, terminal, porta);
}

std::int32_t CKT_UnregisterSnoNet(std::int32_t terminal) {
    return Chama(Funcoes().UnregisterSnoNet, terminal);
}

std::int32_t CKT_SetDeviceDate(std::int32_t terminal, std::int16_t ano, std::uint8_t mes,
                               std::uint8_t dia) {
    return Chama(Funcoes().SetDeviceDate, terminal, ano, mes, dia);
}

std::int32_t CKT_SetDeviceTime(std::int32_t terminal, std::uint8_t hora, std::uint8_t minuto,
                               std::uint8_t segundo) {
    return Chama(Funcoes().SetDeviceTime, terminal, hora, minuto, segundo);
}

std::int32_t CKT_GetClockingRecordEx(std::int32_t terminal, std::int32_t* handle) {
    return Chama(Funcoes().GetClockingRecordEx, terminal, handle);
}

// The first argument is a handle, not a terminal number. `lote` is an integer wide enough for an
// address, the type CKT_FreeMemory takes.
std::int32_t CKT_GetClockingRecordProgress(std::int32_t handle, std::int32_t* total,
                                           std::int32_t* quantidade, std::uintptr_t* lote) {
    return Chama(Funcoes().GetClockingRecordProgress, handle, total, quantidade, lote);
}

// Goes to the table in force now, so a batch has to be freed before fakes are set or removed, or
// another table would receive it.
std::int32_t CKT_FreeMemory(std::uintptr_t lote) { return Chama(Funcoes().FreeMemory, lote); }

std::int32_t CKT_ClearClockingRecord(std::int32_t terminal, std::int32_t modo1,
                                     std::int32_t modo2) {
    return Chama(Funcoes().ClearClockingRecord, terminal, modo1, modo2);
}
