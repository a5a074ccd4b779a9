// The audit window's "Achados" tab: one list per kind of finding, each with
// the columns of what it lists, codes in words and CNPJs formatted.
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/JanelaAuditoria.h"
#include "auditoria/TiposEvento.h"
#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "xml/Cnpj.h"

namespace {

// Builds the page of finding lists once and refills it from resultado_ whenever MostrarAchados
// runs. The kind's enum value is the shared key: it numbers the object names of title and list,
// and it is the list's position in listasAchados_. CriarAbaAchados therefore has to run before the
// lists are filled. Each row keeps an index into resultado_.Arquivos under this role in column 0,
// and a double click hands the row to AbrirPastaDoAchado, which turns the index back into a
// folder. The index means something only for the resultado_ the rows were made from.
constexpr int kPapelArquivo = Qt::UserRole;  // index of the finding's first file, or -1

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// An absent value gives an empty cell, not a zero, so the two can be told apart.
QString Valor(const std::optional<Currency>& v) {
  return v ? Q(exportacao::TextoDecimalAgrupado(*v)) : QString();
}

QString Cnpj(const std::string& cnpj) {
  return Q(CnpjFormatado(cnpj));
}

QString Ambiente(int ambiente) {
  // Only 2 is tested, so any other code reads as "produção".
  return ambiente == 2 ? QStringLiteral("homologação") : QStringLiteral("produção");
}

// A range of one number is shown as that number: 15 to 15 gives "15", 15 to 18 gives "15 a 18".
QString Numeros(std::int64_t inicio, std::int64_t fim) {
  return inicio == fim ? QString::number(inicio) : QStringLiteral("%1 a %2").arg(inicio).arg(fim);
}

QString Anomalia(auditoria::TTipoAnomalia tipo) {
  switch (tipo) {
    case auditoria::anVnftotDiferenteEm2026:
      return QStringLiteral("vNFTot diferente antes de 2027");
    case auditoria::anCfeSpAposSat:
      return QStringLiteral("CF-e-SAT de São Paulo após 2025");
    case auditoria::anChaveInvalida:
      return QStringLiteral("chave inválida");
    // The last kind leaves the switch for the return below, so every path returns a text. Without
    // a default, a compiler that checks enum switches can point out a kind added later.
    case auditoria::anInutilizacaoComDocumento:
      break;
  }
  return QStringLiteral("inutilização com documento");
}

QString Cancelamento(const std::string& tpEvento) {
  // An empty event code marks a cancellation that did not come as an event, so there is no code to
  // look up.
  if (tpEvento.empty()) return QStringLiteral("CFeCanc sem a venda");
  // The lookup may give null; the code is then shown alone, without a description in brackets.
  const auditoria::TTipoEvento* tipo = auditoria::TipoEvento(tpEvento);
  return QStringLiteral("evento %1").arg(Q(tpEvento)) +
         (tipo ? QStringLiteral(" (%1)").arg(
                     QString::fromUtf8(tipo->descricao.data(), tipo->descricao.size()))
               : QString());
}

// The titles must match, in number and order, the cells MostrarAchados passes for the same kind,
// because the header labels also set how many columns the list has. The two kinds of gap differ
// only in the sixth column, "Inutilização".
QStringList Titulos(exportacao::TTipoAchado tipo) {
  switch (tipo) {
    case exportacao::taDuplicada:
      return {"Chave", "Arquivos", "Cópias"};
    case exportacao::taConflitoNumeracao:
      return {"Emitente", "Modelo", "Série", "Número", "Chaves", "Arquivos"};
    case exportacao::taLacunaInutilizada:
      return {"Emitente", "Modelo", "Série", "Números", "Ambiente", "Inutilização"};
    case exportacao::taLacunaFaltando:
      return {"Emitente", "Modelo", "Série", "Números", "Ambiente"};
    case exportacao::taLancadaSemXml:
      return {"Chave", "Valor lançado"};
    case exportacao::taEventoSemDocumento:
      return {"Chave", "Cancelamento", "Arquivo"};
    case exportacao::taArquivoIlegivel:
      return {"Arquivo", "Motivo"};
    case exportacao::taLancadaPeloVnf:
      return {"Chave", "vNF", "vNFTot", "Valor lançado", "Arquivo"};
    case exportacao::taAnomalia:
      break;
  }
  return {"Anomalia", "Chave", "Descrição", "Arquivo"};
}

}  // namespace

// Meant to run once: a second call would append another set of lists, while the enum values would
// go on pointing at the first set. The page is returned without a parent, so the caller has to
// place it in the window; everything inside belongs to it.
QWidget* TJanelaAuditoria::CriarAbaAchados() {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* conteudo = new QWidget;
  auto* layout = new QVBoxLayout(conteudo);
  for (std::size_t i = 0; i < exportacao::kTiposAchado; ++i) {
    const auto tipo = static_cast<exportacao::TTipoAchado>(i);
    auto* titulo = new QLabel(conteudo);
    // MostrarAchados finds the title by this name and uses it without a null check, so both places
    // must build the same name.
    titulo->setObjectName(QStringLiteral("TituloAchados_%1").arg(i));
    titulo->setText(
        QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(exportacao::TituloAchado(tipo))));
    auto* lista = new QTreeWidget(conteudo);
    lista->setObjectName(QStringLiteral("Achados_%1").arg(i));
    lista->setRootIsDecorated(false);
    lista->setAlternatingRowColors(true);
    lista->setHeaderLabels(Titulos(tipo));
    lista->setMinimumHeight(70);
    // The slot takes only the item and drops the column that the signal also sends, so a double
    // click on any cell does the same.
    connect(lista, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { AbrirPastaDoAchado(item); });
    layout->addWidget(titulo);
    layout->addWidget(lista);
    // The push order must follow the enum, as the vector is later indexed by kind.
    listasAchados_.push_back(lista);
  }
  area->setWidget(conteudo);
  return area;
}

void TJanelaAuditoria::MostrarAchados() {
  // Clearing deletes the old rows but keeps the headers.
  for (QTreeWidget* l : listasAchados_) l->clear();
  const auditoria::TResultadoAuditoria& r = resultado_;
  // The index is not checked here; the findings must refer to files of this same result.
  auto Nome = [&r](std::size_t arquivo) { return Q(r.Arquivos[arquivo].Fonte.Nome); };
  auto Nomes = [&](const std::vector<std::size_t>& arquivos) {
    QStringList n;
    for (std::size_t a : arquivos) n << Nome(a);
    return n;
  };
  // A row of `tipo`; a double click opens the folder of `arquivo` (when there is one).
  auto Incluir = [this](exportacao::TTipoAchado tipo, const QStringList& celulas,
                        std::optional<std::size_t> arquivo, const QString& dica = {}) {
    auto* item = new QTreeWidgetItem(celulas);
    // The -1 has to be written out: an unset value would read back as 0 and open the folder of the
    // first file.
    item->setData(0, kPapelArquivo, arquivo ? static_cast<int>(*arquivo) : -1);
    // The tooltip repeats the cell in full for columns too narrow to show it; a given dica
    // replaces it in every column.
    for (int c = 0; c < celulas.size(); ++c)
      item->setToolTip(c, dica.isEmpty() ? celulas[c] : dica);
    listasAchados_[tipo]->addTopLevelItem(item);
  };
  // Taking the front of an empty vector is undefined, so an empty list gives no file.
  auto Primeiro = [](const std::vector<std::size_t>& v) {
    return v.empty() ? std::nullopt : std::optional<std::size_t>(v.front());
  };
  for (const auditoria::TDuplicada& d : r.Duplicadas) {
    // Two copies a.xml and b.xml show as "a.xml | b.xml" with count 2, and the tooltip puts one
    // name on each line.
    const QStringList nomes = Nomes(d.Arquivos);
    Incluir(exportacao::taDuplicada,
            {Q(d.chave), nomes.join(QStringLiteral(" | ")), QString::number(d.Arquivos.size())},
            Primeiro(d.Arquivos), nomes.join(u'\n'));
  }
  for (const auditoria::TConflitoNumeracao& c : r.ConflitosNumeracao) {
    // A conflict holds indices of documents, not of files. They go through Documentos first; used
    // directly as file indices they would name the wrong files.
    std::vector<std::size_t> arquivos;
    for (std::size_t d : c.Documentos) arquivos.push_back(r.Documentos[d].Arquivo);
    QStringList chaves;
    for (const std::string& k : c.Chaves) chaves << Q(k);
    Incluir(exportacao::taConflitoNumeracao,
            {Cnpj(c.cnpj_emitente), QString::number(c.modelo), QString::number(c.serie),
             QString::number(c.numero), chaves.join(QStringLiteral(" | ")),
             Nomes(arquivos).join(QStringLiteral(" | "))},
            Primeiro(arquivos));
  }
  for (const auditoria::TLacuna& l : r.Lacunas) {
    QStringList celulas{Cnpj(l.cnpj_emitente), QString::number(l.modelo), QString::number(l.serie),
                        Numeros(l.inicio, l.fim), Ambiente(l.ambiente)};
    // Only a gap covered by an inutilização gets the sixth cell, to match its header; the cell
    // stays empty when no file is known.
    if (l.Inutilizada) celulas << (l.Arquivo ? Nome(*l.Arquivo) : QString());
    Incluir(l.Inutilizada ? exportacao::taLacunaInutilizada : exportacao::taLacunaFaltando, celulas,
            l.Arquivo);
  }
  // These entries have no XML, hence no file, and a double click on them does nothing.
  for (const auditoria::TLancadaSemXml& l : r.LancadasSemXml)
    Incluir(exportacao::taLancadaSemXml, {Q(l.chave), Valor(l.valor_banco)}, std::nullopt);
  for (const auditoria::TEventoSemDocumento& e : r.EventosSemDocumento)
    Incluir(exportacao::taEventoSemDocumento,
            {Q(e.chave), Cancelamento(e.tpEvento), Nome(e.Arquivo)}, e.Arquivo);
  // Erros holds indices into Arquivos, and the reason is read from that file's optional Erro.
  for (std::size_t e : r.Erros)
    Incluir(exportacao::taArquivoIlegivel, {Nome(e), Q(r.Arquivos[e].Erro.value_or(""))}, e);
  // The finding holds the three values but only the document's index; the key and the file come
  // from that document.
  for (const auditoria::TLancadaPeloVnf& l : r.LancadasPeloVnf) {
    const auditoria::TDocumentoAuditado& d = r.Documentos[l.Documento];
    Incluir(exportacao::taLancadaPeloVnf,
            {Q(d.chave), Valor(l.valor_nf), Valor(l.valor_total), Valor(l.valor_banco),
             Nome(d.Arquivo)},
            d.Arquivo);
  }
  for (const auditoria::TAnomalia& x : r.Anomalias)
    Incluir(exportacao::taAnomalia, {Anomalia(x.tipo), Q(x.chave), Q(x.mensagem), Nome(x.Arquivo)},
            x.Arquivo);
  // Runs after all the rows are in, so that the counts in the titles and the column widths are
  // final.
  for (std::size_t i = 0; i < listasAchados_.size(); ++i) {
    QTreeWidget* lista = listasAchados_[i];
    const int quantos = lista->topLevelItemCount();
    auto* titulo = findChild<QLabel*>(QStringLiteral("TituloAchados_%1").arg(i));
    titulo->setText(QStringLiteral("<b>%1</b> (%2)")
                        .arg(QString::fromUtf8(
                            exportacao::TituloAchado(static_cast<exportacao::TTipoAchado>(i))))
                        .arg(quantos));
    for (int c = 0; c < lista->columnCount(); ++c) lista->resizeColumnToContents(c);
    lista->setVisible(quantos > 0);  // an empty list is only its title
  }
}

// The folder holding the file (the archive, for a member).
void TJanelaAuditoria::AbrirPastaDoAchado(QTreeWidgetItem* item) {
  const int arquivo = item->data(0, kPapelArquivo).toInt();
  // Stops rows without a file (-1) and any index beyond the files now held.
  if (arquivo < 0 || static_cast<std::size_t>(arquivo) >= resultado_.Arquivos.size()) return;
  const std::filesystem::path& caminho =
      resultado_.Arquivos[static_cast<std::size_t>(arquivo)].Fonte.Caminho;
  // absolutePath drops the last part of the path: /nfe/maio/a.xml opens /nfe/maio.
  abridor_(QFileInfo(Q(exportacao::CaminhoUtf8(caminho))).absolutePath());
}
