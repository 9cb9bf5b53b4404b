/*
 * Sends each message to the function held in one shared slot, or, when that is empty, to a modal
 * box.
 */
#include "program/mensagem.h"

#include <QApplication>
#include <QMessageBox>

namespace {
std::function<void(const QString&, Icone)>& mensageiro() {
    static std::function<void(const QString&, Icone)> m;
    return m;
}
}  // namespace

void DefineMensageiro(std::function<void(const QString&, Icone)> m) { mensageiro() = std::move(m); }

void MostraMensagem(const QString& texto, Icone icone) {
    if (mensageiro()) {
        mensageiro()(texto, icone);
        return;
    }
    // QMessageBox is a widget and needs a QApplication; with a plain QCoreApplication, or none,
    // the cast gives null.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;  // no window system: the text has already gone to standard error or nowhere
    }
    QMessageBox caixa(icone == Icone::Erro ? QMessageBox::Critical : QMessageBox::Information,
                      TituloDoPrograma, texto, QMessageBox::Ok);
    caixa.exec();
}
