#include "relatorio_qt/RelatorioPdf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "relatorio_qt/DispositivoArquivo.h"

using namespace exportacao;

namespace relatorio {

namespace {

constexpr int kResolucao = 300;  // dots per inch of the page's coordinates
constexpr double kMargemMm = 12;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString TextoCelula(const TCelula& c) {
  if (const auto* s = std::get_if<std::string>(&c)) return Q(*s);
  if (const auto* n = std::get_if<std::int64_t>(&c)) return QString::number(*n);
  if (const auto* v = std::get_if<Currency>(&c)) return Q(TextoDecimalAgrupado(*v));
  return {};
}

QFont Fonte(double pontos, bool negrito) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(pontos);
  f.setBold(negrito);
  // No ligatures: "fi" stays two letters for whoever copies or searches the text.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

// One column of a drawn table: its width and alignment.
struct TColunaDesenho {
  double largura;
  bool direita;
};

class TRelatorio {
 public:
  TRelatorio(QPdfWriter& escritor, QPainter& p, const TTabelaExportavel& t)
      : escritor_(escritor), p_(p), t_(t), resumo_(Resumir(t)) {
    largura_ = escritor.width();
    altura_ = escritor.height();
    mm_ = kResolucao / 25.4;
    alturaLinha_ = Metricas(celula_).height() * 1.4;
    colunas_ = LargurasDasLinhas();
  }

  void Desenhar() {
    const double fimCorpo = altura_ - Metricas(rodape_).height() * 1.6;
    const double inicioTabela = Cabecalho(false);
    const auto cabem = [&](double topo) {
      return std::max(0, static_cast<int>((fimCorpo - topo - alturaLinha_) / alturaLinha_));
    };
    const std::size_t naPrimeira = static_cast<std::size_t>(cabem(inicioTabela));
    const std::size_t porPagina = std::max<std::size_t>(1, static_cast<std::size_t>(cabem(0)));
    const std::size_t n = t_.Linhas.size();
    const std::size_t paginas =
        1 + (n > naPrimeira ? (n - naPrimeira + porPagina - 1) / porPagina : 0);
    std::size_t linha = 0;
    for (std::size_t pagina = 1; pagina <= paginas; ++pagina) {
      if (pagina > 1) escritor_.newPage();
      double y = pagina == 1 ? Cabecalho(true) : 0;
      y = TitulosDasLinhas(y);
      const std::size_t fim = std::min(n, linha + (pagina == 1 ? naPrimeira : porPagina));
      if (n == 0)
        Texto(QRectF(0, y, largura_, alturaLinha_), celula_, QStringLiteral("Nenhuma linha."),
              false);
      for (; linha < fim; ++linha, y += alturaLinha_) Linha(y, t_.Linhas[linha], linha % 2 == 1);
      Rodape(pagina, paginas);
    }
  }

 private:
  QFontMetricsF Metricas(const QFont& f) const { return QFontMetricsF(f, &escritor_); }

  void Texto(const QRectF& r, const QFont& f, const QString& texto, bool direita) {
    p_.setFont(f);
    const double folga = 1.2 * mm_;
    const QRectF dentro = r.adjusted(folga, 0, -folga, 0);
    const QString cabe = Metricas(f).elidedText(texto, Qt::ElideMiddle, dentro.width());
    p_.drawText(dentro, Qt::AlignVCenter | (direita ? Qt::AlignRight : Qt::AlignLeft), cabe);
  }

  // Natural widths (title or widest cell); spread to the page, or the text
  // columns narrowed (their texts then shortened in the middle) when too wide.
  std::vector<TColunaDesenho> LargurasDasLinhas() const {
    const QFontMetricsF normal = Metricas(celula_), negrito = Metricas(tituloColuna_);
    std::vector<TColunaDesenho> r;
    double total = 0;
    for (std::size_t c = 0; c < t_.Colunas.size(); ++c) {
      double w = negrito.horizontalAdvance(Q(t_.Colunas[c].Titulo));
      for (const TLinha& l : t_.Linhas)
        w = std::max(w, normal.horizontalAdvance(TextoCelula(l[c])));
      w += 2.6 * mm_;
      r.push_back({w, t_.Colunas[c].Tipo != TTipoColuna::Texto});
      total += w;
    }
    if (total <= largura_) {
      for (auto& c : r) c.largura *= largura_ / total;
      return r;
    }
    double estreitavel = 0;
    for (std::size_t c = 0; c < r.size(); ++c)
      if (!r[c].direita && c != t_.ColunaSituacao) estreitavel += r[c].largura;
    const double excesso = total - largura_;
    for (std::size_t c = 0; c < r.size(); ++c)
      if (!r[c].direita && c != t_.ColunaSituacao && estreitavel > 0)
        r[c].largura = std::max(8 * mm_, r[c].largura - excesso * r[c].largura / estreitavel);
    return r;
  }

  // Title, folder, kind, date and the summary per status; returns where the rows start.
  double Cabecalho(bool desenhar) {
    double y = 0;
    const double hTitulo = Metricas(titulo_).height() * 1.3;
    if (desenhar) {
      p_.setFont(titulo_);
      p_.drawText(QRectF(0, y, largura_, hTitulo), Qt::AlignLeft | Qt::AlignVCenter, Q(t_.Titulo));
    }
    y += hTitulo + 1.5 * mm_;
    const std::pair<QString, QString> dados[] = {
        {QStringLiteral("Pasta:"), Q(t_.Pasta)},
        {QStringLiteral("Tipo:"), Q(t_.Tipo)},
        {QStringLiteral("Data e hora:"), Q(TextoDataHora(t_.DataHora))}};
    const double hInfo = Metricas(info_).height() * 1.35, rotulo = 28 * mm_;
    for (const auto& [nome, valor] : dados) {
      if (desenhar) {
        Texto(QRectF(0, y, rotulo, hInfo), infoNegrito_, nome, false);
        Texto(QRectF(rotulo, y, largura_ - rotulo, hInfo), info_, valor, false);
      }
      y += hInfo;
    }
    y += 3 * mm_;
    std::vector<TColunaDesenho> colunas = {{45 * mm_, false}, {28 * mm_, true}};
    QStringList titulos = {QStringLiteral("Situação"), QStringLiteral("Quantidade")};
    for (std::size_t c : resumo_.ColunasMoeda) {
      colunas.push_back({42 * mm_, true});
      titulos << Q(t_.Colunas[c].Titulo);
    }
    auto linhaResumo = [&](const TResumoSituacao& s) {
      QStringList l = {Q(s.Situacao), QString::number(s.Quantidade)};
      for (Currency v : s.Somas) l << Q(TextoDecimalAgrupado(v));
      return l;
    };
    if (desenhar) LinhaDeTextos(y, colunas, titulos, tituloColuna_, true);
    y += alturaLinha_;
    for (const TResumoSituacao& s : resumo_.Situacoes) {
      if (desenhar) LinhaDeTextos(y, colunas, linhaResumo(s), celula_, false);
      y += alturaLinha_;
    }
    if (!t_.SomaTotal) return y + 5 * mm_;
    if (desenhar) {
      LinhaDeTextos(y, colunas, linhaResumo(resumo_.Total), tituloColuna_, false);
      double w = 0;
      for (const auto& c : colunas) w += c.largura;
      p_.setPen(QPen(Qt::black, 0.25 * mm_));
      p_.drawLine(QPointF(0, y), QPointF(w, y));
    }
    return y + alturaLinha_ + 5 * mm_;
  }

  void LinhaDeTextos(double y, const std::vector<TColunaDesenho>& colunas,
                     const QStringList& textos, const QFont& f, bool fundo) {
    double x = 0;
    for (std::size_t c = 0; c < colunas.size(); ++c) {
      const QRectF r(x, y, colunas[c].largura, alturaLinha_);
      if (fundo) p_.fillRect(r, QColor(0xD9, 0xDE, 0xE6));
      p_.setPen(Qt::black);
      Texto(r, f, textos.value(static_cast<int>(c)), colunas[c].direita);
      x += colunas[c].largura;
    }
  }

  double TitulosDasLinhas(double y) {
    QStringList titulos;
    for (const auto& c : t_.Colunas) titulos << Q(c.Titulo);
    LinhaDeTextos(y, colunas_, titulos, tituloColuna_, true);
    return y + alturaLinha_;
  }

  void Linha(double y, const TLinha& l, bool sombreada) {
    if (sombreada) p_.fillRect(QRectF(0, y, largura_, alturaLinha_), QColor(0xF2, 0xF4, 0xF7));
    QStringList textos;
    for (const TCelula& c : l) textos << TextoCelula(c);
    LinhaDeTextos(y, colunas_, textos, celula_, false);
  }

  void Rodape(std::size_t pagina, std::size_t paginas) {
    const double h = Metricas(rodape_).height() * 1.4, y = altura_ - h;
    p_.setPen(QPen(Qt::gray, 0.2 * mm_));
    p_.drawLine(QPointF(0, y), QPointF(largura_, y));
    p_.setPen(Qt::black);
    p_.setFont(rodape_);
    p_.drawText(QRectF(0, y, largura_, h), Qt::AlignLeft | Qt::AlignVCenter,
                Q(t_.Titulo) + QStringLiteral(" — ") + Q(TextoDataHora(t_.DataHora)));
    p_.drawText(QRectF(0, y, largura_, h), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas));
  }

  QPdfWriter& escritor_;
  QPainter& p_;
  const TTabelaExportavel& t_;
  const TResumo resumo_;
  QFont titulo_ = Fonte(15, true), info_ = Fonte(9, false), infoNegrito_ = Fonte(9, true);
  QFont celula_ = Fonte(8, false), tituloColuna_ = Fonte(8, true), rodape_ = Fonte(7, false);
  double largura_, altura_, mm_, alturaLinha_;
  std::vector<TColunaDesenho> colunas_;
};

}  // namespace

void GravarPdf(const std::filesystem::path& arquivo, const TTabelaExportavel& tabela) {
  Validar(tabela);
  GravarSubstituindo(arquivo, [&](const std::filesystem::path& temporario) {
    TDispositivoArquivo saida(temporario);
    {
      QPdfWriter escritor(&saida);
      escritor.setResolution(kResolucao);
      escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm),
                                         QPageLayout::Millimeter));
      escritor.setTitle(Q(tabela.Titulo));
      escritor.setCreator(QStringLiteral("Tessarin"));
      QPainter p;
      if (!p.begin(&escritor)) throw EExportacao(std::string("o arquivo não pôde ser criado"));
      TRelatorio(escritor, p, tabela).Desenhar();
      if (!p.end()) throw EExportacao(std::string("a escrita falhou"));
    }
    saida.Concluir();
    std::error_code ec;
    if (std::filesystem::file_size(temporario, ec) == 0 || ec)
      throw EExportacao(std::string("a escrita falhou"));
  });
}

}  // namespace relatorio
