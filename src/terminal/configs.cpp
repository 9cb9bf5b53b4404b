#include "terminal/configs.h"

#include <QDir>
#include <QFileInfo>

#include "numbers/conversoes.h"
#include "platform/arquivotexto.h"
#include "program/programa.h"
#include "translation/traduz.h"

QString ArquivoDeConfigs(qint32 numEquipamento) {
    return CaminhoApp + QStringLiteral("config") + FormataNumero(numEquipamento, 3) +
           QStringLiteral(".ini");
}

namespace {
// Three short lines are all the file holds: a huge file in its place must not take the program's
// memory and end it before the operator can save good settings.
constexpr qint64 kBytesDoArquivoDeConfigs = 1024 * 1024;
}  // namespace

LeituraDeConfigs LerConfigs(const QString& caminho) {
    LeituraDeConfigs leitura;
    if (!QFileInfo::exists(caminho)) {
        return leitura;
    }
    QString erro;
    const std::optional<QStringList> linhas =
        LeLinhasAnsi(caminho, &erro, kBytesDoArquivoDeConfigs);
    if (!linhas) {
        leitura.estado = LeituraDeConfigs::Falhou;
        leitura.erro = erro;
        return leitura;
    }
    leitura.estado = LeituraDeConfigs::Lido;
    // The writer only ever produces " 0 " or " 1 "; anything else came from another hand, and
    // TCP-IP is the type the window starts from.
    const std::optional<qint32> tipo = ArredondaParaInteiro(ValorInicial(linhas->value(0)));
    leitura.valores.tipo = tipo == TipoSerial ? TipoSerial : TipoTcpIp;
    leitura.valores.ip = linhas->value(1);
    leitura.valores.porta = linhas->value(2);
    return leitura;
}

QString LinhaDoTipo(qint16 tipo) {
    return (tipo < 0 ? QString() : QStringLiteral(" ")) + QString::number(tipo) +
           QStringLiteral(" ");
}

bool GravaConfigs(const QString& caminho, const Configuracoes& valores, QString* erro) {
    QString motivo;
    if (GravaLinhasAnsi(caminho, {LinhaDoTipo(valores.tipo), valores.ip, valores.porta}, &motivo)) {
        return true;
    }
    if (erro != nullptr) {
        *erro = QStringLiteral("%1 %2 (%3). %4 %5")
                    .arg(Traduz(QStringLiteral("Não foi possível gravar as configurações do "
                                               "equipamento no arquivo")),
                         QDir::toNativeSeparators(caminho), motivo,
                         Traduz(QStringLiteral("As configurações anteriores foram mantidas.")),
                         Traduz(QStringLiteral("Verifique se a pasta do programa existe, se há "
                                               "espaço em disco e se o usuário tem permissão de "
                                               "escrita nela e no arquivo.")));
    }
    return false;
}

std::optional<qint32> NumeroDaPorta(const QString& textoDaPorta) {
    return ArredondaParaInteiro(ValorInicial(textoDaPorta));
}
