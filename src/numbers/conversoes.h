#pragma once
// The number conversions the windows and the startup rely on, each in one place. None of them
// looks at the computer's regional settings itself: the decimal point is ".", as the main
// application writes it, except where the caller passes the marks of a regional format.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

#include "platform/formatoregional.h"

/// The text without the spaces at its ends. Only the space character counts, as the operator
/// types it and the main application writes it: a tab or a line break is content. Never fails; the
/// view points into `texto`.
QStringView SemEspacosEmVolta(QStringView texto);

/// The number a text begins with, read the way the old settings files were read: blanks, tabs and
/// line feeds are ignored anywhere; then an optional "+" or "-", digits, an optional
/// "." with digits, an optional exponent ("e" or "E", optional sign, digits). Reading stops at the
/// first character that cannot continue the number. A text without a number gives 0. Never fails;
/// a value too large for a double comes back as an infinity (which ArredondaParaInteiro refuses).
double ValorInicial(QStringView texto);

/// Whether the whole text reads as one number: spaces around it allowed; an optional sign, digits,
/// an optional "." with digits (at least one digit on either side of the point), an optional
/// exponent ("e"/"E", optional sign, at least one digit). Nothing else counts: no blanks inside,
/// no thousands separators, no currency signs, no hexadecimal, no "," as decimal point.
bool LeComoNumero(QStringView texto);

/// The whole text as a number when LeComoNumero accepts it; no value otherwise.
std::optional<double> NumeroDoTexto(QStringView texto);

/// The whole text as a number written with `marcas`: spaces around it allowed; an optional sign;
/// digits, in groups of three after a first group of one to three when the grouping mark is used;
/// an optional decimal mark with digits; an optional exponent ("e"/"E", optional sign, digits).
/// No value for anything else, a badly grouped number included. With "." and no grouping mark,
/// the same as NumeroDoTexto.
std::optional<double> NumeroNoFormato(QStringView texto, const MarcasNumericas& marcas);

/// The nearest 32-bit signed integer, a half going to the even neighbour (2.5 gives 2, 3.5 gives
/// 4, -2.5 gives -2). No value when the rounded result lies outside the 32-bit range or the value
/// is not finite.
std::optional<qint32> ArredondaParaInteiro(double valor);

/// The number with at least `digitos` digits, zeros filled on the left, all its digits when it has
/// more; a negative number gets its minus sign before the zero-filled digits. With 3 digits:
/// 7 gives "007", 1234 gives "1234", -7 gives "-007". With 10 digits: 12 gives "0000000012".
QString FormataNumero(qint64 valor, int digitos);
