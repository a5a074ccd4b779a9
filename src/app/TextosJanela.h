#pragma once
// Texts the window shows that depend on the user's regional settings or on
// how the toolkit reports an error.
#include <filesystem>

#include <QLocale>
#include <QString>

#include "xml/Currency.h"
#include "xml/Texto.h"

inline QString ParaQString(TextoView t) {
  return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}
// File names both ways, never throwing on names that are not valid text.
QString NomeQString(const std::filesystem::path& caminho);
std::filesystem::path ParaCaminho(const QString& caminho);

// The message of an error box: a full stop is appended when the message ends
// in a character above "." (a letter or a digit, say).
QString MensagemErro(const QString& mensagem);

// An amount in the locale's currency format (symbol, separators, number of
// currency decimals), rounded half to even to those decimals.
QString TextoMoeda(Currency valor, const QLocale& local);

// "Valor Total: R$ 1234,57" with the locale's decimal separator.
QString TextoValorTotalLocal(Currency soma, const QLocale& local);

// 100 x progress / maximum, truncated, followed by "%"; "0%" for a maximum
// of 0 or less.
QString TextoPercentual(long long progresso, long long maximo);
