#include "startup/modulo.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "clock/frmenvio.h"
#include "collection/frmcoleta.h"
#include "controls/aposaprimeirapintura.h"
#include "controls/estilodoscontroles.h"
#include "diagnostics/leiautedasjanelas.h"
#include "journal/diario.h"
#include "numbers/conversoes.h"
#include "platform/codigoansi.h"
#include "platform/executavel.h"
#include "platform/formatoregional.h"
#include "platform/linhadecomando.h"
#include "program/programa.h"
#include "startup/split.h"
#include "terminal/figuradoterminal.h"
#include "terminal/frmconfig.h"
#include "translation/idioma.h"
#include "translation/traduz.h"

namespace {

// The terminal number names the settings file and fills a fixed-width field of the export line,
// so only whole numbers from 0 to 2147483647 are taken. It is read in the computer's regional
// number format, the one its user writes numbers in; the main application's plain digits read the
// same in every format.
std::optional<qint32> NumeroDoEquipamento(const QString& texto) {
    const auto numero = NumeroNoFormato(texto, MarcasNumericasDoSistema());
    const auto inteiro = numero ? ArredondaParaInteiro(*numero) : std::nullopt;
    if (!inteiro || *inteiro < 0) {
        return std::nullopt;
    }
    return inteiro;
}

}  // namespace

QString PastaDoPrograma(const QString& pastaDoExecutavel) {
    QString pasta = QDir::toNativeSeparators(pastaDoExecutavel);
    if (!pasta.endsWith(QDir::separator())) {
        pasta += QDir::separator();
    }
    return pasta;
}

QStringList ComecaAExecucao(const QString& pastaDoExecutavel, const QString& argumentos) {
    CaminhoApp = PastaDoPrograma(pastaDoExecutavel);
    const QStringList pecas = Split(argumentos, QStringLiteral(" "));
    // As soon as the arguments are read, before anything can end the run.
    DiarioRegistraInicio(CaminhoApp, pecas.value(0), pecas.value(1));
    return pecas;
}

void Main(const QString& pastaDoExecutavel, const QString& argumentos) {
    Despacha(ComecaAExecucao(pastaDoExecutavel, argumentos));
}

void Despacha(const QStringList& pecas) {
    // Every window and message box carries it, the error reports included, from the first frame
    // the program shows on, so that handing the drawings to the window system never delays that
    // frame. On Windows the program file's own icon stands in until then.
    AposAPrimeiraPinturaDoPrograma([] { QApplication::setWindowIcon(IconeDoPrograma()); });
    // Before anything is read: without the code page, every file would read as empty text. The
    // language is not known yet, so the report stays in Portuguese.
    if (!CodigoAnsiDisponivel()) {
        RelataErro(QStringLiteral("Este computador não oferece a conversão de textos para a "
                                  "página de código %1, na qual o programa lê e grava os seus "
                                  "arquivos. Instale o programa com as bibliotecas Qt que o "
                                  "acompanham.")
                       .arg(NomeDoCodigoAnsi()),
                   Desfecho::ErroPaginaDeCodigo);
    }
    LerIdioma();

    if (pecas.size() < 2) {
        RelataErro(Traduz(QStringLiteral("Faltou parâmetros")), Desfecho::FaltouParametros);
    }

    const auto numero = NumeroDoEquipamento(pecas[0]);
    if (!numero) {
        RelataErro(Traduz(QStringLiteral("O número do equipamento na linha de comando não é "
                                         "válido:")) +
                       QStringLiteral(" \"%1\". ").arg(pecas[0]) +
                       Traduz(QStringLiteral("Informe um número inteiro de 0 a 2147483647.")),
                   Desfecho::ErroNumero);
    }
    NumEquipamento = *numero;

    if (!AbreTela(pecas[1].toLower())) {
        // The silent end: the main application hears nothing, the journal does.
        DiarioAnotaDesfecho(Desfecho::OperacaoDesconhecida);
        DiarioRegistraFim(0);
    }
}

bool AbreTela(QString operacao) {
    operacao = operacao.toUpper();
    // Each window is created here and shown modeless; from then on it decides when the program
    // ends.
    if (operacao == u"CONF") {
        frmCONFIG::Carrega().show();
    } else if (operacao == u"ENV") {
        // Lives until it ends the program itself.
        (new frmENVIO())->show();
    } else if (operacao == u"COL") {
        // Starts its run by itself and ends the program when the run is over.
        (new frmCOLETA())->show();
    } else {
        return false;
    }
    return true;
}

bool HaJanelaAberta() {
    const auto janelas = QApplication::topLevelWidgets();
    return std::any_of(janelas.cbegin(), janelas.cend(),
                       [](const QWidget* janela) { return janela->isVisible(); });
}

int ProgramaPrincipal(int argc, char* argv[]) {
    // The arguments exactly as the main application gave them.
    const QString argumentos = TextoDosArgumentos(argc, argv);
    // Before Qt starts, which ends the process itself when it finds no display or no display
    // plugin: every run that got this far leaves at least its start line.
    const QStringList pecas = ComecaAExecucao(PastaDoExecutavel(), argumentos);

    // Qt reads options of its own among its arguments ("-platform nada" ends the process when no
    // such platform exists), but every argument here is the main application's: Qt gets the
    // program's name alone.
    int argcDoQt = argc > 0 ? 1 : 0;
    char* argvDoQt[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication aplicacao(argcDoQt, argvDoQt);
    // The control library's look for every window, set before any: the controls then need no
    // style of their own.
    QApplication::setStyle(EstiloDosControles::DoPrograma());
    // Only for the checks of the windows at several display scales; unset, it does nothing.
    RegistraLeiauteSePedido();
    Despacha(pecas);
    if (!HaJanelaAberta()) {
        return 0;
    }
    const int status = QApplication::exec();
    // Every window ends the program itself; should the loop ever end otherwise, the run still
    // gets its end line.
    DiarioRegistraFim(status);
    return status;
}
