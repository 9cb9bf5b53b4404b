// The catalogue carried in the program, checked on the compiled data itself.
#include "resources/catalogo.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

namespace {

constexpr int kEntradas = 6815;

struct Entrada {
    int numero;
    const char* portugues;
    const char* ingles;
    const char* espanhol;
};

// The texts the program shows, at their numbers, as the catalogue stores them.
const Entrada kTextosDoPrograma[] = {
    {3525, "Configurações", "Settings", "Configuraciónes"},
    {5452, "Configurações do Equipamento", "Device Setup", "Configuraciones del equipo"},
    {373, "Comunicação", "Communication", "Comunicación"},
    {1116, "Porta COM", "COM Port", "Puerta COM"},
    {1368, "Tipo", "Kind", "Tipo"},
    {3822, "Concluir", "Finish", "Finalizar"},
    {322, "Cancelar", "Cancel", "Cancelar"},
    {1302, "Serial", "Serial", "Serial"},
    {1744, "Enviar dados", "Send data", "Enviar datos"},
    {554, "Enviar DATA e HORA", "Send DATE and TIME", "Enviar FECHA y HORA"},
    {641, "Fechar", "Close", "Cerrar"},
    {3698, "Coleta", "Collection", "Colecta"},
    {5457, "Receber Dados", "Receiving data", "Recibiendo datos"},
    {5456, "Coletando", "Collecting", "Colectando"},
    {2141, "As configurações foram salvas com êxito",
     "The configurations have been found successfully",
     "Las configuraciones fueron grabadas con éxito"},
    {4714, "Preencha o campo", "Fill the field", "Rellene el campo"},
    {1115, "Porta", "Access", "Puerta"},
    {4966, "corretamente", "correctly", "correctamente"},
    {5845, "Houve um erro na comunicação", "Houve um erro na comunicação",
     "Hubo un error en la comunicación"},
    {2953, "Comunicação concluída com êxito!", "Comunicação concluída com êxito!",
     "¡Comunicación finalizada con exito!"},
};

QString Pt(int i) { return StringDoRecurso(i); }
QString En(int i) { return StringDoRecurso(i + 10000); }
QString Es(int i) { return StringDoRecurso(i + 20000); }

TEST(Catalogo, TresFaixasCheiasENadaForaDelas) {
    for (int i = 1; i <= kEntradas; ++i) {
        ASSERT_FALSE(Pt(i).isEmpty()) << i;
        ASSERT_FALSE(En(i).isEmpty()) << i;
        ASSERT_FALSE(Es(i).isEmpty()) << i;
    }
    for (int numero : {-1, 0, 6816, 10000, 16816, 20000, 26816, 30001}) {
        EXPECT_TRUE(StringDoRecurso(numero).isEmpty()) << numero;
    }
}

TEST(Catalogo, NenhumPortuguesRepetidoIgnorandoMaiusculas) {
    QHash<QString, int> vistos;
    for (int i = 1; i <= kEntradas; ++i) {
        const QString chave = Pt(i).toUpper();
        EXPECT_FALSE(vistos.contains(chave)) << i << " repeats " << vistos.value(chave);
        vistos.insert(chave, i);
    }
}

TEST(Catalogo, TextosDoProgramaNosSeusNumeros) {
    for (const auto& e : kTextosDoPrograma) {
        EXPECT_EQ(Pt(e.numero), QString::fromUtf8(e.portugues)) << e.numero;
        EXPECT_EQ(En(e.numero), QString::fromUtf8(e.ingles)) << e.numero;
        EXPECT_EQ(Es(e.numero), QString::fromUtf8(e.espanhol)) << e.numero;
    }
}

// "IP:" is an entry; the label "IP", the list item "TCP-IP" and the startup message are not, so
// they reach the missing-text list.
TEST(Catalogo, IpComDoisPontosSimSemNao) {
    QSet<QString> portugues;
    for (int i = 1; i <= kEntradas; ++i) {
        portugues.insert(Pt(i).toUpper());
    }
    EXPECT_TRUE(portugues.contains("IP:"));
    for (const char* ausente : {"IP", "TCP-IP", "Faltou parâmetros", "..."}) {
        EXPECT_FALSE(portugues.contains(QString::fromUtf8(ausente).toUpper())) << ausente;
    }
}

// Numbers this program never shows hold reserved texts, not made-up translations.
TEST(Catalogo, DemaisNumerosReservados) {
    QSet<int> usados{1117};  // "IP:"
    for (const auto& e : kTextosDoPrograma) {
        usados.insert(e.numero);
    }
    for (int i = 1; i <= kEntradas; ++i) {
        if (usados.contains(i)) {
            continue;
        }
        const QString n = QString::number(i).rightJustified(4, u'0');
        ASSERT_EQ(Pt(i), "Reservado " + n);
        ASSERT_EQ(En(i), "Reserved " + n);
        ASSERT_EQ(Es(i), "Reservado " + n);
    }
}

TEST(Catalogo, IndiceDaAPrimeiraEntradaDeCadaTexto) {
    for (int i = 1; i <= kEntradas; ++i) {
        ASSERT_EQ(EntradaPorMaiusculas(Pt(i).toUpper()), i) << Pt(i).toStdString();
    }
    EXPECT_EQ(EntradaPorMaiusculas(u"CONFIGURAÇÕES"), 3525);
    EXPECT_EQ(EntradaPorMaiusculas(u"Configurações"), 0);  // the caller upper-cases
    for (const char* ausente : {"", "IP", "TCP-IP", "FALTOU PARÂMETROS", "&CANCELAR", "ZZZZ"}) {
        EXPECT_EQ(EntradaPorMaiusculas(QString::fromUtf8(ausente)), 0) << ausente;
    }
}

}  // namespace
