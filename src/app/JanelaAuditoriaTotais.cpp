// The audit window's "Totais" list over the period chosen, and the filter in words.
#include <map>
#include <optional>

#include <QLabel>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>

#include "app/JanelaAuditoria.h"
#include "auditoria/Achados.h"
#include "exportacao/FormatoValor.h"

namespace {

// Shows the totals of the chosen period and puts the active filter into words. ResultadoDoPeriodo
// cuts the audit down to the documents of the period and totals them again; MostrarListaTotais
// turns resultadoPeriodo_ into four groups: result, situation, model and series, and day. The
// first and last groups are summed here, the other two come from r.Totais, which Totalizar must
// have filled. The heading takes its dates from filtro_, so resultadoPeriodo_ has to be brought up
// to date before the list is shown.
QString Valor(Currency v) {
  return QString::fromStdString(exportacao::TextoDecimalAgrupado(v));
}

QString Dia(TDateTime dia) {
  return QString::fromStdString(DataDiaMesAno(dia));
}

// Per result: the XML value, the booked value, and the differences, the
// positive and the negative apart.
struct TSomaResultado {
  std::size_t Quantidade = 0;
  Currency Valor, Lancado, Diferenca, Positiva, Negativa;
  // A null document stands for a row that has none: it is counted but adds no value.
  void Somar(const auditoria::TDocumentoAuditado* d) {
    ++Quantidade;
    if (!d) return;
    Valor += d->valor;
    if (d->valor_banco) Lancado += *d->valor_banco;
    // Differences of +5 and -3 give Diferenca 2, Positiva 5 and Negativa -3, so that opposite
    // errors do not hide each other.
    if (d->diferenca) {
      Diferenca += *d->diferenca;
      (d->diferenca->Raw() > 0 ? Positiva : Negativa) += *d->diferenca;
    }
  }
  // Adds up whole subtotals, for the "Total" row.
  void Somar(const TSomaResultado& s) {
    Quantidade += s.Quantidade;
    Valor += s.Valor;
    Lancado += s.Lancado;
    Diferenca += s.Diferenca;
    Positiva += s.Positiva;
    Negativa += s.Negativa;
  }
};

QTreeWidgetItem* Linha(QTreeWidgetItem* grupo, const QString& nome, std::size_t quantidade,
                       Currency valor) {
  // The parent in the constructor both inserts the row and owns it. Only columns 0 to 2 are
  // filled; the other four are left to the caller.
  auto* item = new QTreeWidgetItem(grupo, {nome, QString::number(quantidade), Valor(valor)});
  for (int c = 1; c < 7; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

QTreeWidgetItem* Grupo(QTreeWidget* lista, const QString& nome) {
  auto* grupo = new QTreeWidgetItem(lista, {nome});
  // Spanning works only on an item already in a tree, which the constructor above has seen to.
  grupo->setFirstColumnSpanned(true);
  return grupo;
}

}  // namespace

// The documents issued in the period, with their totals; the findings, which
// span the folders, are left out (they are shown whole in their own tab).
auditoria::TResultadoAuditoria TJanelaAuditoria::ResultadoDoPeriodo() const {
  const TPeriodo periodo = filtro_->Periodo();
  auditoria::TResultadoAuditoria r;
  r.Pastas = resultado_.Pastas;
  r.ComBanco = resultado_.ComBanco;
  r.Cancelada = resultado_.Cancelada;
  // All the files are copied, not just those of the period, because documents and Erros refer to
  // them by index. The documents themselves get new positions, so an index into
  // resultado_.Documentos does not fit r.
  r.Arquivos = resultado_.Arquivos;
  r.Erros = resultado_.Erros;
  for (const auditoria::TDocumentoAuditado& d : resultado_.Documentos)
    if (periodo.Contem(d.emissao)) r.Documentos.push_back(d);
  // Must follow the filtering, so that the totals cover only the documents kept.
  auditoria::Totalizar(r);
  return r;
}

void TJanelaAuditoria::MostrarListaTotais() {
  const auditoria::TResultadoAuditoria& r = resultadoPeriodo_;
  totais_->clear();
  periodoTotais_->setText(QStringLiteral("Período: %1").arg(TextoDoPeriodo()));
  const std::size_t homologacao = r.Totais.Homologacao.quantidade;
  avisoHomologacao_->setText(
      homologacao == 1
          ? QStringLiteral("1 documento de homologação fora dos totais")
          : QStringLiteral("%1 documentos de homologação fora dos totais").arg(homologacao));
  avisoHomologacao_->setVisible(homologacao > 0);

  // One slot per result, at the position of its enum value, so the rows appear in enum order.
  std::vector<TSomaResultado> porResultado(exportacao::kResultadosLinha);
  for (const exportacao::TLinhaAuditoria& l : exportacao::LinhasDaAuditoria(r)) {
    // The index belongs to r.Documentos, the very result the rows were made from, not to
    // resultado_.
    const auditoria::TDocumentoAuditado* d = l.Documento ? &r.Documentos[*l.Documento] : nullptr;
    if (d && d->ambiente == 2) continue;  // in the line above the list
    porResultado[l.Resultado].Somar(d);
  }
  QTreeWidgetItem* grupo = Grupo(totais_, QStringLiteral("Resultado"));
  TSomaResultado total;
  // Captures grupo by reference, and grupo is reassigned further down. It may be called only up to
  // there; later calls would put their rows under another group.
  auto Resultado = [&](const QString& nome, const TSomaResultado& s) {
    QTreeWidgetItem* item = Linha(grupo, nome, s.Quantidade, s.Valor);
    // Without bank data the four booked columns stay empty, and they are hidden below.
    if (!r.ComBanco) return item;
    item->setText(3, Valor(s.Lancado));
    item->setText(4, Valor(s.Diferenca));
    item->setText(5, Valor(s.Positiva));
    item->setText(6, Valor(s.Negativa));
    return item;
  };
  for (std::size_t i = 0; i < porResultado.size(); ++i) {
    // Results without rows are left out; they would add nothing to the total either.
    if (!porResultado[i].Quantidade) continue;
    Resultado(
        QString::fromUtf8(exportacao::TextoResultado(static_cast<exportacao::TResultadoLinha>(i))),
        porResultado[i]);
    total.Somar(porResultado[i]);
  }
  QTreeWidgetItem* geral = Resultado(QStringLiteral("Total"), total);
  QFont negrito = geral->font(0);
  negrito.setBold(true);
  for (int c = 0; c < 7; ++c) geral->setFont(c, negrito);

  grupo = Grupo(totais_, QStringLiteral("Situação"));
  for (std::size_t i = 0; i < auditoria::kSituacoes; ++i)
    if (const auditoria::TSoma& s = r.Totais.PorSituacao[i]; s.quantidade)
      Linha(grupo, SituacaoEmPalavras(static_cast<auditoria::TSituacao>(i)), s.quantidade, s.valor);
  grupo = Grupo(totais_, QStringLiteral("Modelo e série"));
  for (const auto& [ms, s] : r.Totais.PorModeloSerie)
    Linha(grupo, QStringLiteral("modelo %1, série %2").arg(ms.first).arg(ms.second), s.quantidade,
          s.valor);
  // Authorised production documents per emission day.
  std::map<std::optional<TDateTime>, auditoria::TSoma> porDia;
  for (const auditoria::TDocumentoAuditado& d : r.Documentos)
    if (d.ambiente == 1 && d.situacao == auditoria::stAutorizada) {
      // The first document of a day creates its sum, starting from a count of zero.
      auditoria::TSoma& s = porDia[d.emissao];
      ++s.quantidade;
      s.valor += d.valor;
    }
  grupo = Grupo(totais_, QStringLiteral("Autorizado por dia"));
  // An empty optional sorts before any date, so "sem data" comes first and the days follow in
  // order.
  for (const auto& [dia, s] : porDia)
    Linha(grupo, dia ? Dia(*dia) : QStringLiteral("sem data"), s.quantidade, s.valor);
  for (int c = 3; c < 7; ++c) totais_->setColumnHidden(c, !r.ComBanco);  // nothing booked to show
  // Expanded before the columns are sized, because rows inside a collapsed group are not measured.
  totais_->expandAll();
  for (int c = 0; c < totais_->columnCount(); ++c) totais_->resizeColumnToContents(c);
}

QString TJanelaAuditoria::TextoDoPeriodo() const {
  const TPeriodo& p = filtro_->Periodo();
  if (p.Todos()) return QStringLiteral("todos os documentos");
  return QStringLiteral("%1 a %2").arg(Dia(*p.Inicio), Dia(*p.Fim));
}

QString TJanelaAuditoria::TextoDoFiltro() const {
  QStringList partes;
  if (!filtro_->Periodo().Todos()) partes << QStringLiteral("período de %1").arg(TextoDoPeriodo());
  QStringList escondidos;
  // The buttons stand in the order of the result enum, so the position gives the result.
  for (std::size_t i = 0; i < botoesFiltro_.size(); ++i) {
    const auto resultado = static_cast<exportacao::TResultadoLinha>(i);
    // isVisibleTo asks whether the button would show within the window, even if the window itself
    // is not on screen. Results whose button is hidden are not listed as left out.
    if (botoesFiltro_[i]->isVisibleTo(this) && !filtro_->Mostrando(resultado))
      escondidos << QString::fromUtf8(exportacao::TextoResultado(resultado));
  }
  if (!escondidos.isEmpty()) partes << QStringLiteral("sem: %1").arg(escondidos.join(u", "));
  if (!filtro_->Pesquisa().isEmpty())
    partes << QStringLiteral("pesquisa: %1").arg(filtro_->Pesquisa());
  // With all documents, nothing left out and no search the text is empty; otherwise the parts are
  // joined by semicolons.
  return partes.join(QStringLiteral("; "));
}
