// The audit window's "EFD" tab and the choice of the EFD files.
#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/JanelaAuditoria.h"
#include "app/ModeloAuditoria.h"
#include "exportacao/FormatoValor.h"
#include "xml/Cnpj.h"

namespace {

// Builds the EFD page with one list per group, fills it from the rows of LinhasDaEfd, and lets the
// user add EFD files to the audit. The group number ties everything together: it numbers the
// object names and indexes both listasEfd_ and the row counts. Every list has the same six
// columns, so one piece of code writes the rows of all groups. MostrarEfd relies on the widgets
// made by CriarAbaEfd. AdicionarEfd touches no list itself: it extends efds_ and calls Iniciar.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The columns of each group (Arquivo, Linha, Chave, Descrição, Quantidade,
// Valor as the rows carry them); a column a group does not use is hidden.
QStringList Titulos(std::size_t grupo) {
  // Each case returns exactly six titles, because MostrarEfd writes six cells whatever the group.
  // An empty title is what makes CriarAbaEfd hide the column: the totals, for example, show only
  // columns 3, 4 and 5.
  switch (static_cast<exportacao::TGrupoEfd>(grupo)) {
    case exportacao::geArquivos:
      return {"Arquivo EFD", "", "CNPJ", "Descrição", "", ""};
    case exportacao::geErros:
      return {"Arquivo EFD", "Linha", "", "Erro", "", ""};
    case exportacao::geEscrituradasSemXml:
      return {"Arquivo EFD", "Linha", "Chave", "Registro", "", "Valor na EFD"};
    case exportacao::geXmlSemEscrituracao:
      return {"Arquivo XML", "", "Chave", "Documento", "", "Valor"};
    case exportacao::geSituacaoDivergente:
      return {"Arquivo", "Linha", "Chave", "Divergência", "", ""};
    case exportacao::geValorDivergente:
      return {"Arquivo EFD", "Linha", "Chave", "Valores", "", "Valor na EFD"};
    case exportacao::geTotais:
      return {"", "", "", "Emissão e situação", "Quantidade", "Valor"};
    case exportacao::geTresVias:
      break;
  }
  return {"", "", "", "Combinação", "Quantidade", ""};
}

// The length is passed along with the pointer, so the text need not end in a null character.
QString Codigo(std::uint8_t codSit) {
  return EfdEmPalavras(
      QString::fromUtf8(efd::CodigoSituacao(codSit).data(),
                        static_cast<qsizetype>(efd::CodigoSituacao(codSit).size())));
}

// Hyphens in the code become spaces, so that it reads as words within the sentence.
QString SituacaoXml(efd::TSituacaoXml s) {
  return QString::fromUtf8(efd::CodigoSituacaoXml(s).data(),
                           static_cast<qsizetype>(efd::CodigoSituacaoXml(s).size()))
      .replace(u'-', u' ');
}

// A situation that differs, in words ("inutilização sem XML: …, EFD 05 numeração inutilizada").
QString Divergencia(const efd::TSituacaoDivergente& s) {
  QString texto;
  switch (s.tipo) {
    case efd::TTipoDivergenciaSituacao::Documento:
      texto = QStringLiteral("situação diferente");
      break;
    case efd::TTipoDivergenciaSituacao::InutilizacaoSemXml:
      texto = QStringLiteral("inutilização sem XML");
      break;
    case efd::TTipoDivergenciaSituacao::InutilizacaoNaoEscriturada:
      texto = QStringLiteral("inutilização não escriturada");
      break;
  }
  // Both texts are filled in by one arg call, so a percent sign inside the first is not taken for
  // a place of the second.
  texto += QStringLiteral(": modelo %1, série %2, ").arg(Q(s.modelo), Q(s.serie));
  // Equal ends make a single number: 5 and 5 give "número 5", 5 and 9 give "números 5 a 9".
  texto += s.numeroFinal != s.numeroInicial
               ? QStringLiteral("números %1 a %2").arg(s.numeroInicial).arg(s.numeroFinal)
               : QStringLiteral("número %1").arg(s.numeroInicial);
  // Either side may be missing, as when the XML or the booking does not exist; its part is then
  // left out.
  if (s.situacaoXml) texto += QStringLiteral(", XML %1").arg(SituacaoXml(*s.situacaoXml));
  if (s.situacaoEfd) texto += QStringLiteral(", EFD %1").arg(Codigo(*s.situacaoEfd));
  return texto;
}

QString TituloGrupo(std::size_t grupo) {
  return QString::fromUtf8(exportacao::TituloGrupoEfd(static_cast<exportacao::TGrupoEfd>(grupo)));
}

}  // namespace

// Returned without a parent for the caller to place. Like the findings page it must be built once,
// since each call appends to listasEfd_.
QWidget* TJanelaAuditoria::CriarAbaEfd() {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* conteudo = new QWidget;
  auto* layout = new QVBoxLayout(conteudo);
  auto* aviso = new QLabel(
      QStringLiteral(
          "Nenhum arquivo EFD: use \"Adicionar EFD…\" para comparar com a escrituração."),
      conteudo);
  // MostrarEfd looks the notice up by this name and does not check for null.
  aviso->setObjectName(QStringLiteral("AvisoSemEfd"));
  layout->addWidget(aviso);
  for (std::size_t i = 0; i < exportacao::kGruposEfd; ++i) {
    auto* titulo = new QLabel(QStringLiteral("<b>%1</b>").arg(TituloGrupo(i)), conteudo);
    titulo->setObjectName(QStringLiteral("TituloEfd_%1").arg(i));
    auto* lista = new QTreeWidget(conteudo);
    lista->setObjectName(QStringLiteral("Efd_%1").arg(i));
    lista->setRootIsDecorated(false);
    lista->setAlternatingRowColors(true);
    const QStringList titulos = Titulos(i);
    lista->setHeaderLabels(titulos);
    // Columns are hidden rather than removed, so a column number means the same in every group.
    for (int c = 0; c < titulos.size(); ++c) lista->setColumnHidden(c, titulos[c].isEmpty());
    lista->setMinimumHeight(70);
    layout->addWidget(titulo);
    layout->addWidget(lista);
    listasEfd_.push_back(lista);
  }
  // The stretch takes the spare height at the bottom, which keeps the titles and lists together at
  // the top.
  layout->addStretch(1);
  area->setWidget(conteudo);
  return area;
}

void TJanelaAuditoria::MostrarEfd() {
  std::vector<int> quantos(exportacao::kGruposEfd, 0);
  for (QTreeWidget* l : listasEfd_) l->clear();
  // The rows of the situations and of the totals come in the comparison's
  // order: their words are made here from the records.
  std::size_t divergencia = 0, total = 0;
  // The body reads resultado_.Efd without a check, so it counts on there being no rows when there
  // is no EFD result.
  for (const exportacao::TLinhaEfd& l : exportacao::LinhasDaEfd(resultado_)) {
    QString chave = Q(l.Chave), descricao = Q(l.Descricao);
    const efd::TResultadoEfd& x = resultado_.Efd->Resultado;
    // In the group of files the key field carries a CNPJ, which is formatted here; in the other
    // groups it is shown as it comes.
    if (l.Grupo == exportacao::geArquivos) chave = Q(CnpjFormatado(l.Chave));
    // The nth row of this group takes the nth record. The counter moves only on rows of this
    // group, so rows of other groups in between do no harm. Should the records run out, the row
    // keeps its own description.
    if (l.Grupo == exportacao::geSituacaoDivergente && divergencia < x.situacaoDivergente.size())
      descricao = Divergencia(x.situacaoDivergente[divergencia++]);
    // The same pairing with a counter of its own; sharing one counter would shift the words of
    // both groups.
    if (l.Grupo == exportacao::geTotais && total < x.totaisPorSituacao.size()) {
      const efd::TTotalSituacaoEfd& t = x.totaisPorSituacao[total++];
      descricao = QStringLiteral("%1, situação %2")
                      .arg(t.emissaoPropria ? QStringLiteral("emissão própria")
                                            : QStringLiteral("terceiros"),
                           Codigo(t.situacao));
    }
    auto* item =
        new QTreeWidgetItem({Q(l.Arquivo), l.Linha ? QString::number(*l.Linha) : QString(), chave,
                             descricao, l.Quantidade ? QString::number(*l.Quantidade) : QString(),
                             l.Valor ? Q(exportacao::TextoDecimalAgrupado(*l.Valor)) : QString()});
    // Line, quantity and value are numbers and align to the right.
    for (int c : {1, 4, 5}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(0, Q(l.Arquivo));
    listasEfd_[l.Grupo]->addTopLevelItem(item);
    ++quantos[l.Grupo];
  }
  const bool comEfd = resultado_.Efd.has_value();
  // The notice and the group titles are never shown together: one needs the EFD result to be
  // absent, the other to be present.
  findChild<QLabel*>(QStringLiteral("AvisoSemEfd"))->setVisible(!comEfd);
  for (std::size_t i = 0; i < listasEfd_.size(); ++i) {
    auto* titulo = findChild<QLabel*>(QStringLiteral("TituloEfd_%1").arg(i));
    titulo->setText(QStringLiteral("<b>%1</b> (%2)").arg(TituloGrupo(i)).arg(quantos[i]));
    titulo->setVisible(comEfd);
    for (int c = 0; c < 6; ++c) listasEfd_[i]->resizeColumnToContents(c);
    // An empty list is only its title; the lists fit their rows.
    listasEfd_[i]->setVisible(quantos[i] > 0);
    // The height grows with the rows up to twelve: 3 rows give 3 * 22 + 30 = 96 pixels, 12 or more
    // give 294. Longer lists scroll.
    listasEfd_[i]->setMinimumHeight(std::min(quantos[i], 12) * 22 + 30);
  }
}

void TJanelaAuditoria::AdicionarEfd() {
  // No files are added during an audit, as the last step here starts a new one.
  if (Auditando()) return;
  const QStringList arquivos = dialogos_.EscolherArquivos(
      this, QStringLiteral("Arquivos da EFD ICMS/IPI"),
      QStringLiteral("EFD ICMS/IPI (*.txt *.TXT);;Todos os arquivos (*)"),
      PastaLembrada(QStringLiteral("efd"), pastas_.value(0)));
  // A cancelled dialog changes nothing: no folder is remembered and no audit starts.
  if (arquivos.isEmpty()) return;
  LembrarPasta(QStringLiteral("efd"), QFileInfo(arquivos.first()).absolutePath());
  for (const QString& a : arquivos) {
    // Absolute paths without redundant parts make the comparison reliable, so a file chosen again
    // is not added twice. Symbolic links are not resolved.
    const QString absoluto = QDir(a).absolutePath();
    if (!efds_.contains(absoluto)) efds_ << absoluto;
  }
  // Starts the audit even when all the chosen files were already in the list.
  Iniciar();
}
