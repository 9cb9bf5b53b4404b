#pragma once
// The program's message box: one OK button, the program's title as caption.

#include <QString>
#include <functional>

enum class Icone { Erro, Informacao };

/// The caption of every message box.
inline const QString TituloDoPrograma = QStringLiteral("Comunicador");

/// Shows `texto` and waits until the operator closes the box. `texto` is shown as given: callers
/// translate it first.
void MostraMensagem(const QString& texto, Icone icone);

/// Test seam: while set, MostraMensagem calls this instead of opening a box (it answers at once,
/// as an operator pressing OK would). An empty function restores the real box.
void DefineMensageiro(std::function<void(const QString& texto, Icone icone)> mensageiro);
