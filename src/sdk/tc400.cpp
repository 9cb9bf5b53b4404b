/*
 * Gives the program's nine terminal calls a table of functions to run through, filled from a
 * test's fake, the vendor's library in process, or the bridge. Each CKT_ call fetches the table
 * with Funcoes, which loads it on first need, and passes its arguments on through Chama. The fake
 * and the loaded table sit in two separate statics, and the fake wins while it is set. Loading
 * tries the candidates in order and settles on the first that loads or that needs the bridge.
 */
#include "sdk/tc400.h"

#include <QDir>
#include <QLibrary>
#include <memory>

#include "ckt_tipos.h"
#include "platform/executavel.h"
#include "platform/tradutor.h"
#include "program/programa.h"
#include "sdk/tc400_palavra.h"
#include "sdk/tc400_ponte.h"

namespace {

std::optional<FuncoesTc400>& Falsas() {
    static std::optional<FuncoesTc400> falsas;
    return falsas;
}

std::optional<FuncoesTc400>& Carregadas() {
    static std::optional<FuncoesTc400> carregadas;
    return carregadas;
}

// A failed load is never kept. RelataErro ends the program, so the last line is reached only with
// a table in place.
const FuncoesTc400& Funcoes() {
    if (Falsas()) return *Falsas();
    if (!Carregadas()) {
        QString erro;
        Desfecho desfecho = Desfecho::ErroBiblioteca;
        Carregadas() = CarregaTc400(CandidatosTc400(), &erro, &desfecho);
        if (!Carregadas()) RelataErro(erro, desfecho);
    }
    return *Carregadas();
}

// A fake may leave out what its test does not use: that function then fails.
template <typename Funcao, typename... Argumentos>
std::int32_t Chama(const Funcao& funcao, Argumentos... argumentos) {
    // Calling an empty std::function would throw std::bad_function_call; 0 is what callers already
    // take for failure.
    return funcao ? funcao(argumentos...) : 0;
}

// A function of the loaded library, looked up when first called.
template <typename Ponteiro>
auto Preguicosa(std::shared_ptr<QLibrary> biblioteca, const char* nome) {
    // The closure is mutable because it keeps the address it found, so the name is looked up once
    // per closure. Its shared_ptr keeps the QLibrary object alive for a lookup that may come long
    // after loading.
    return [biblioteca, nome, funcao = Ponteiro(nullptr)](auto... argumentos) mutable {
        if (funcao == nullptr) {
            funcao = reinterpret_cast<Ponteiro>(biblioteca->resolve(nome));
            if (funcao == nullptr) {
                RelataErro(FuncaoAusenteTc400(biblioteca->fileName(), nome),
                           Desfecho::ErroBiblioteca);
            }
        }
        return funcao(argumentos...);
    };
}

// Never unloaded: batches the program still reads live in the library's memory. (A QLibrary
// going out of scope leaves the library loaded.)
FuncoesTc400 FuncoesDaBiblioteca(const std::shared_ptr<QLibrary>& b) {
    // Filled by position, so the order must match the members of FuncoesTc400. SetDeviceDate and
    // SetDeviceTime swapped would still compile, as their integers convert. The last {} leaves
    // Falha empty: a library in process has no failure to report.
    return FuncoesTc400{
        Preguicosa<ckt::RegisterNet>(b, "CKT_RegisterNet"),
        Preguicosa<ckt::RegisterSno>(b, "CKT_RegisterSno"),
        Preguicosa<ckt::UnregisterSnoNet>(b, "CKT_UnregisterSnoNet"),
        Preguicosa<ckt::SetDeviceDate>(b, "CKT_SetDeviceDate"),
        Preguicosa<ckt::SetDeviceTime>(b, "CKT_SetDeviceTime"),
        Preguicosa<ckt::GetClockingRecordEx>(b, "CKT_GetClockingRecordEx"),
        Preguicosa<ckt::GetClockingRecordProgress>(b, "CKT_GetClockingRecordProgress"),
        Preguicosa<ckt::FreeMemory>(b, "CKT_FreeMemory"),
        Preguicosa<ckt::ClearClockingRecord>(b, "CKT_ClearClockingRecord"),
        {}};
}

}  // namespace

void DefineFuncoesTc400(std::optional<FuncoesTc400> falsas) {
    Falsas() = std::move(falsas);
    // Only clearing the fake drops the loaded table, so the next call goes through the candidates
    // and TC400_PONTE again. Setting a fake leaves the loaded one as it was.
    if (!Falsas()) Carregadas().reset();
}

std::optional<QString> FalhaDaBibliotecaTc400() {
    // Reads the statics directly, since Funcoes would load the library just to answer this. Both
    // branches are references, so no table is copied.
    const std::optional<FuncoesTc400>& funcoes = Falsas() ? Falsas() : Carregadas();
    if (!funcoes || !funcoes->Falha) return std::nullopt;
    return funcoes->Falha();
}

QString PastaDoProgramaTc400() { return CaminhoApp.isEmpty() ? PastaDoExecutavel() : CaminhoApp; }

QStringList CandidatosTc400() {
#ifdef Q_OS_WIN
    const QString arquivo = QStringLiteral("tc400.dll");
#else
    const QString arquivo = QStringLiteral("libtc400.so");
#endif
    const QString pasta = PastaDoProgramaTc400();
    QStringList candidatos;
    // Joined without a separator, so the folder must end with one. With an empty folder the result
    // would be a bare file name, searched for in the system's path instead.
    if (!pasta.isEmpty()) candidatos << pasta + arquivo;
    // QLibrary adds the platform's prefix and suffix itself: on Linux, "tc400" is also tried as
    // libtc400.so.
    candidatos << QStringLiteral("tc400");
    return candidatos;
}

QString FuncaoAusenteTc400(const QString& biblioteca, const char* funcao) {
    // One arg call with all four texts replaces them in a single pass, so a "%4" inside the
    // library's path stays as it is.
    return QStringLiteral("%1 %2 (%3). %4")
        .arg(TraduzNaPlataforma(QStringLiteral(
                 "A biblioteca do terminal não tem uma função de que o programa precisa:")),
             QString::fromLatin1(funcao), QDir::toNativeSeparators(biblioteca),
             TraduzNaPlataforma(
                 QStringLiteral("Instale a versão da biblioteca tc400 que acompanha o programa.")));
}

std::optional<FuncoesTc400> CarregaTc400(const QStringList& candidatos, QString* erro,
                                         Desfecho* desfecho) {
    // Only the exact value "1" counts; the candidates are then not looked at.
    if (qEnvironmentVariable("TC400_PONTE") == QLatin1String("1")) {
        return CarregaPelaPonte(QString(), erro, desfecho);
    }
    QStringList motivos;
    for (const QString& candidato : candidatos) {
        auto biblioteca = std::make_shared<QLibrary>(candidato);
        if (biblioteca->load()) return FuncoesDaBiblioteca(biblioteca);
        // Asked only after the load failed. The bridge's answer is final: if it fails too, the
        // remaining candidates are not tried.
        if (EDeOutraPalavra(candidato)) {
            return CarregaPelaPonte(candidato, erro, desfecho);
        }
        motivos << biblioteca->errorString();
    }
    if (desfecho != nullptr) *desfecho = Desfecho::ErroBiblioteca;
    QStringList onde;
    for (const QString& candidato : candidatos) {
        // A candidate with a slash or backslash is shown as a path; a bare name gets the words for
        // the system's library path after it, as in "tc400 no caminho de bibliotecas do sistema".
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

std::int32_t CKT_GetClockingRecordProgress(std::int32_t handle, std::int32_t* total,
                                           std::int32_t* quantidade, std::uintptr_t* lote) {
    return Chama(Funcoes().GetClockingRecordProgress, handle, total, quantidade, lote);
}

// The table is chosen at the time of the call, so a batch must go back before DefineFuncoesTc400
// changes tables; otherwise its address reaches functions that did not hand it out.
std::int32_t CKT_FreeMemory(std::uintptr_t lote) { return Chama(Funcoes().FreeMemory, lote); }

std::int32_t CKT_ClearClockingRecord(std::int32_t terminal, std::int32_t modo1,
                                     std::int32_t modo2) {
    return Chama(Funcoes().ClearClockingRecord, terminal, modo1, modo2);
}
