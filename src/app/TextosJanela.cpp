#include "app/TextosJanela.h"

#include <cstdint>

#include <QFile>

#include "run/TextosApuracao.h"

QString NomeQString(const std::filesystem::path& caminho) {
  return QString::fromStdString(CaminhoUtf8(caminho));
}

std::filesystem::path ParaCaminho(const QString& caminho) {
#ifdef _WIN32
  return std::filesystem::path(caminho.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(caminho).toStdString());
#endif
}

QString MensagemErro(const QString& mensagem) {
  if (!mensagem.isEmpty() && mensagem.back() > QChar(u'.')) return mensagem + u'.';
  return mensagem;
}

namespace {

// Qt keeps the currency's decimals to itself: find the precision that
// formats like the locale's own choice.
int CasasMoeda(const QLocale& local) {
  const QString padrao = local.toCurrencyString(1.0, QStringLiteral("X"));
  for (int casas = 0; casas <= 4; ++casas)
    if (local.toCurrencyString(1.0, QStringLiteral("X"), casas) == padrao) return casas;
  return 2;
}

// Raw value (x 10 000) rounded half to even to `casas` decimals, still x 10 000.
std::int64_t Arredondado(std::int64_t bruto, int casas) {
  std::int64_t passo = 1;
  for (int i = casas; i < 4; ++i) passo *= 10;
  std::int64_t q = bruto / passo, r = bruto % passo;
  if (r < 0) r = -r;
  const bool negativo = bruto < 0;
  if (2 * r > passo || (2 * r == passo && q % 2 != 0)) q += negativo ? -1 : 1;
  return q * passo;
}

}  // namespace

QString TextoMoeda(Currency valor, const QLocale& local) {
  const int casas = CasasMoeda(local);
  // The rounded value converts to the nearest double, which prints back exactly.
  const double arredondado = static_cast<double>(Arredondado(valor.Raw(), casas)) / 10000.0;
  return local.toCurrencyString(arredondado, QString(), casas);
}

QString TextoValorTotalLocal(Currency soma, const QLocale& local) {
  // The only "." of the text is the decimal separator.
  QString texto = ParaQString(run::TextoValorTotal(soma, '.'));
  return texto.replace(u'.', local.decimalPoint());
}

QString TextoPercentual(long long progresso, long long maximo) {
  const long long pct = maximo > 0 ? 100 * progresso / maximo : 0;
  return QString::number(pct) + u'%';
}
