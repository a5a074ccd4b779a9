#pragma once
// What the PDF reports share: A4 landscape pages at 300 dots per inch, their
// fonts and cell texts, and the writing of the file through a device that
// notices a failed write (a full disk, a size limit), replacing the target
// only once the file is complete.
#include <filesystem>
#include <functional>
#include <string>

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "exportacao/TabelaExportavel.h"

namespace relatorio {

inline constexpr int kResolucao = 300;  // dots per inch of the page's coordinates
inline constexpr double kMargemMm = 12;

inline QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The report's face (DejaVu Sans), without ligatures: "fi" stays two letters
// for whoever copies or searches the text.
QFont Fonte(double pontos, bool negrito);

// A cell as printed: numbers plain, amounts grouped ("1.234,50"), nothing for
// an absent one.
QString TextoCelula(const exportacao::TCelula& celula);

// The foot of a page of `escritor`: a grey rule over `titulo` on the left and
// "Página N de M" on the right, in `fonte`.
void DesenharRodape(QPainter& p, const QPdfWriter& escritor, const QFont& fonte,
                    const QString& titulo, long long pagina, long long paginas);

// Writes `arquivo` with pages that `desenhar` paints; throws
// exportacao::EExportacao naming it, and the file that was there stays.
void GravarPaginasPdf(const std::filesystem::path& arquivo, const std::string& titulo,
                      const std::function<void(QPdfWriter&, QPainter&)>& desenhar);

}  // namespace relatorio
