// The catalogue carried in the program, checked on the compiled data itself.
#include "resources/catalogo.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "textos_do_programa.h"

namespace {

constexpr int kEntradas = kEntradasNoCatalogo;

// Portuguese entries sit at their own number, while the other two languages keep that number and
// add the start of their range, so one index names the same entry in all three.
QString Pt(int i) { return StringDoRecurso(i); }
QString En(int i) { return StringDoRecurso(i + kInicioDoIngles); }
QString Es(int i) { return StringDoRecurso(i + kInicioDoEspanhol); }

TEST(Catalogo, TresFaixasCheiasENadaForaDelas) {
    for (int i = 1; i <= kEntradas; ++i) {
        ASSERT_FALSE(Pt(i).isEmpty()) << i;
        ASSERT_FALSE(En(i).isEmpty()) << i;
        ASSERT_FALSE(Es(i).isEmpty()) << i;
    }
    // These probe both edges of the ranges: the start of the English or Spanish range is its empty
    // slot 0, and kEntradas + 1 is the first number past the last entry.
    for (int numero : {-1, 0, kEntradas + 1, kInicioDoIngles, kInicioDoIngles + kEntradas + 1,
                       kInicioDoEspanhol, kInicioDoEspanhol + kEntradas + 1, 30001}) {
        EXPECT_TRUE(StringDoRecurso(numero).isEmpty()) << numero;
    }
}

TEST(Catalogo, NenhumPortuguesRepetidoIgnorandoMaiusculas) {
    QHash<QString, int> vistos;
    for (int i = 1; i <= kEntradas; ++i) {
        // Texts differing only in case count as repeats, because the lookup by upper-case text
        // could return just one of their numbers.
        const QString chave = Pt(i).toUpper();
        EXPECT_FALSE(vistos.contains(chave)) << i << " repeats " << vistos.value(chave);
        vistos.insert(chave, i);
    }
}

TEST(Catalogo, TextosDoProgramaNosSeusNumeros) {
    for (const auto& e : kEntradasDoPrograma) {
        EXPECT_EQ(Pt(e.numero), QString::fromUtf8(e.portugues)) << e.numero;
        EXPECT_EQ(En(e.numero), QString::fromUtf8(e.ingles)) << e.numero;
        EXPECT_EQ(Es(e.numero), QString::fromUtf8(e.espanhol)) << e.numero;
    }
}

// The label "IP", the list item "TCP-IP" and the startup message reach the missing-text list.
TEST(Catalogo, TextosSemEntradaFicamSemEntrada) {
    QSet<QString> portugues;
    for (int i = 1; i <= kEntradas; ++i) {
        portugues.insert(Pt(i).toUpper());
    }
    for (const char* ausente : kTextosSemEntrada) {
        EXPECT_FALSE(portugues.contains(QString::fromUtf8(ausente).toUpper())) << ausente;
    }
}

TEST(Catalogo, IndiceDaAPrimeiraEntradaDeCadaTexto) {
    for (int i = 1; i <= kEntradas; ++i) {
        // This holds only while no two entries share an upper-case form; a repeat would answer
        // with a single number for both.
        ASSERT_EQ(EntradaPorMaiusculas(Pt(i).toUpper()), i) << Pt(i).toStdString();
    }
    EXPECT_EQ(EntradaPorMaiusculas(u"CONFIGURAÇÕES"), 3525);
    EXPECT_EQ(EntradaPorMaiusculas(u"Configurações"), 0);  // the caller upper-cases
    // Zero can mean "not found" because entries start at 1. "&CANCELAR" shows that the lookup does
    // not strip the accelerator mark, although "Cancelar" is an entry.
    for (const char* ausente : {"", "IP", "TCP-IP", "FALTOU PARÂMETROS", "&CANCELAR", "ZZZZ"}) {
        EXPECT_EQ(EntradaPorMaiusculas(QString::fromUtf8(ausente)), 0) << ausente;
    }
}

}  // namespace
