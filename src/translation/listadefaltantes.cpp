#include "translation/listadefaltantes.h"

#include <QSet>
#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/arquivodeacrescimo.h"
#include "platform/arquivotexto.h"
#include "program/programa.h"

namespace {

// The list is for the translators, never worth holding a run up: its lock is waited for this
// long at most, and once that wait failed the list is left alone for the rest of the run.
constexpr int kEsperaPelaTravaMs = 500;
constexpr auto kIntervaloDaTrava = std::chrono::milliseconds(2);
// A list grown past this size is neither read nor appended to: its look would cost a run more
// than the line is worth. The catalogue's every text fits in a tenth of it.
constexpr qint64 kMaiorLista = 1 << 20;

// What this run already recorded or found, by list and line, so that a text met again costs no
// open; and the lists whose lock could not be had.
struct Memoria {
    std::mutex guarda;
    QSet<QString> linhas;
    QSet<QString> listasOcupadas;
};

Memoria& MemoriaDoProcesso() {
    static Memoria memoria;
    return memoria;
}

// Where RetemTextosFaltantes gathers the texts its thread meets while it runs; none outside it.
thread_local QList<TextoFaltante>* retidos = nullptr;

bool TravaSemDemora(ArquivoDeAcrescimo& lista) {
    bool ocupada = false;
    QString motivo;
    return lista.TravaEmAte(kEsperaPelaTravaMs, kIntervaloDaTrava, nullptr, &ocupada, &motivo);
}

}  // namespace

void EsqueceTextosFaltantesDaExecucao() {
    Memoria& memoria = MemoriaDoProcesso();
    std::lock_guard trava(memoria.guarda);
    memoria.linhas.clear();
    memoria.listasOcupadas.clear();
}

QString CaminhoDaListaDeFaltantes() { return CaminhoApp + QStringLiteral("korvalen-trad.txt"); }

QList<TextoFaltante> RetemTextosFaltantes(const std::function<void()>& traducao) {
    QList<TextoFaltante> textos;
    retidos = &textos;
    try {
        traducao();
    } catch (...) {
        retidos = nullptr;
        throw;
    }
    retidos = nullptr;
    return textos;
}

void RegistraTextosFaltantes(const QList<TextoFaltante>& textos) {
    for (const TextoFaltante& faltante : textos)
        RegistraTextoFaltante(faltante.janela, faltante.texto);
}

bool RegistraTextoFaltante(const QString& janela, const QString& texto) {
    if (retidos != nullptr) {
        retidos->append({janela, texto});
        return true;
    }
    const QString linha = janela + u';' + texto;
    // Compare with the line as the file will hold it: a character outside the code page comes
    // back as "?", and must still be found on the next run.
    const QByteArray bytes = CodificaAnsi(linha) + "\r\n";
    const QString noArquivo = DecodificaAnsi(bytes.chopped(2)).toUpper();
    const QString caminho = CaminhoDaListaDeFaltantes();
    const QString chave = caminho + u'\n' + noArquivo;

    Memoria& memoria = MemoriaDoProcesso();
    {
        std::lock_guard trava(memoria.guarda);
        if (memoria.linhas.contains(chave)) return true;
        if (memoria.listasOcupadas.contains(caminho)) return false;
    }

    // Runs started together (the main application collects from several terminals at once) may
    // meet the same missing text at the same moment: each looks for the line and appends it while
    // holding the lock they take turns through, so the line is written once, and in one write at
    // the end of the file, so no run's line overwrites another's. A list another program holds
    // without sharing is not waited for.
    ArquivoDeAcrescimo lista;
    QString motivo;
    if (!lista.Abre(caminho, &motivo, 0)) return false;
    if (!TravaSemDemora(lista)) {
        std::lock_guard trava(memoria.guarda);
        memoria.listasOcupadas.insert(caminho);
        return false;
    }
    qint64 tamanho = 0;
    bool certo = lista.Tamanho(&tamanho, &motivo) && tamanho <= kMaiorLista;
    if (certo) {
        const auto linhas = LeLinhasAnsi(caminho, nullptr, kMaiorLista);
        certo = linhas.has_value();
        if (certo && std::none_of(linhas->cbegin(), linhas->cend(), [&](const QString& existente) {
                return existente.toUpper() == noArquivo;
            })) {
            certo = lista.Escreve(bytes.constData(), std::size_t(bytes.size()), &motivo);
            // A piece of the line (a full disk) would glue the next run's line to it.
            if (!certo) lista.Corta(tamanho, &motivo);
        }
    }
    lista.Destrava();
    certo = lista.Fecha(&motivo) && certo;
    if (certo) {
        std::lock_guard trava(memoria.guarda);
        memoria.linhas.insert(chave);
    }
    return certo;
}
