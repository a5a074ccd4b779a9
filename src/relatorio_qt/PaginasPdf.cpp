/*
 * Runs the painting of a report between the opening and the checked closing of its file, and
 * supplies the font, cell texts and footer that the pages use. GravarPaginasPdf paints into a
 * temporary file handed out by GravarSubstituindo; a failure at any stage leaves as an exception,
 * before the callback returns normally.
 */
#include "relatorio_qt/PaginasPdf.h"

#include <system_error>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "relatorio_qt/DispositivoArquivo.h"

namespace relatorio {

using exportacao::EExportacao;

QFont Fonte(double pontos, bool negrito) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(pontos);
  f.setBold(negrito);
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

void DesenharRodape(QPainter& p, const QPdfWriter& escritor, const QFont& fonte,
                    const QString& titulo, long long pagina, long long paginas) {
  // Coordinates are dots at 300 per inch, so a millimetre is 300 / 25.4, about 11.8 units.
  const double largura = escritor.width(), mm = kResolucao / 25.4;
  // Measured against the writer, not the screen, so the height comes in the page's own units.
  const double h = QFontMetricsF(fonte, &escritor).height() * 1.4, y = escritor.height() - h;
  p.setPen(QPen(Qt::gray, 0.2 * mm));
  p.drawLine(QPointF(0, y), QPointF(largura, y));
  p.setPen(Qt::black);
  p.setFont(fonte);
  p.drawText(QRectF(0, y, largura, h), Qt::AlignLeft | Qt::AlignVCenter, titulo);
  p.drawText(QRectF(0, y, largura, h), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas));
}

QString TextoCelula(const exportacao::TCelula& c) {
  if (const auto* s = std::get_if<std::string>(&c)) return Q(*s);
  if (const auto* n = std::get_if<std::int64_t>(&c)) return QString::number(*n);
  if (const auto* v = std::get_if<Currency>(&c)) return Q(exportacao::TextoDecimalAgrupado(*v));
  return {};
}

void GravarPaginasPdf(const std::filesystem::path& arquivo, const std::string& titulo,
                      const std::function<void(QPdfWriter&, QPainter&)>& desenhar) {
  exportacao::GravarSubstituindo(arquivo, [&](const std::filesystem::path& temporario) {
    TDispositivoArquivo saida(temporario);
    {
      // The block ends the painter and then the writer, which still use the device, before
      // Concluir closes it.
      QPdfWriter escritor(&saida);
      escritor.setResolution(kResolucao);
      escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm),
                                         QPageLayout::Millimeter));
      escritor.setTitle(Q(titulo));
      escritor.setCreator(QStringLiteral("Tessarin"));
      QPainter p;
      if (!p.begin(&escritor)) throw EExportacao(std::string("o arquivo não pôde ser criado"));
      desenhar(escritor, p);
      // Ending the painter finishes the document, so this must come before the file is closed and
      // measured.
      if (!p.end()) throw EExportacao(std::string("a escrita falhou"));
    }
    saida.Concluir();
    std::error_code ec;
    // A finished PDF is never empty; a size that cannot be read counts as a failure as well.
    if (std::filesystem::file_size(temporario, ec) == 0 || ec)
      throw EExportacao(std::string("a escrita falhou"));
  });
}

}  // namespace relatorio
