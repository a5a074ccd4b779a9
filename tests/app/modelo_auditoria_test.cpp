// The audit window's documents model and its filter, on rows made here: the
// texts and colours each row shows, numbers and amounts sorted as numbers
// (absent ones first), and the rows that the result switches and the search
// leave, in the order shown.
#include <QTest>

#include "app/ModeloAuditoria.h"

using exportacao::TLinhaAuditoria;
using exportacao::TResultadoLinha;

namespace {

// Builds a document whose total, vNF and, unless it is cancelled, booked value are all the same; a
// test that needs a difference changes it afterwards.
auditoria::TDocumentoAuditado Documento(std::size_t arquivo, std::int64_t numero,
                                        const std::string& chave, std::int64_t centavos,
                                        auditoria::TSituacao situacao,
                                        auditoria::TConciliacao conciliacao) {
  auditoria::TDocumentoAuditado d;
  d.Arquivo = arquivo;
  d.Tipo = auditoria::tqNFCe;
  d.modelo = 65;
  d.serie = 2;
  d.numero = numero;
  d.chave = chave;
  // Currency counts ten-thousandths, so centavos are multiplied by 100: 130950 centavos become
  // 13095000 raw, shown as "1.309,50".
  d.valor = d.valor_nf = Currency::FromRaw(centavos * 100);
  d.situacao = situacao;
  d.conciliacao = conciliacao;
  // A cancelled document is left with no booked value at all, which isn't the same as zero.
  if (conciliacao != auditoria::ccCancelada) d.valor_banco = d.valor;
  return d;
}

// Numbers 10, 100 and 11 and an unreadable file (its name "NOTA 9" sorts
// first as text); the keys hold neither a 1 nor a 9, so a search names one
// column.
auditoria::TResultadoAuditoria Resultado() {
  auditoria::TResultadoAuditoria r;
  r.ComBanco = true;
  // The position in this list is the file index that the documents, Erros and the expected results
  // of the tests refer to.
  for (const char* nome :
       {"Março/nota 10.xml", "Março/nota 100.xml", "Março/NOTA 9.xml", "Abril/cancelada 11.xml"}) {
    auditoria::TArquivoAuditado a;
    a.Fonte.Nome = nome;
    a.Tipo = auditoria::tqNFCe;
    r.Arquivos.push_back(a);
  }
  // File 2 becomes the unreadable one. It has no document, and its index in Erros is what gives it
  // a row.
  r.Arquivos[2].Tipo = auditoria::tqErro;
  r.Arquivos[2].Erro = "O conteúdo não é XML";
  r.Erros = {2};
  // The first argument is the file index, so the documents belong to files 0, 1 and 3.
  r.Documentos = {Documento(0, 10, "35240622222222222222650020000000202000000020", 130950,
                            auditoria::stAutorizada, auditoria::ccConferida),
                  Documento(1, 100, "35240633333333333333650020000000302000000030", 2000,
                            auditoria::stAutorizada, auditoria::ccDivergente),
                  Documento(3, 11, "35240644444444444444650020000000402000000040", 4000,
                            auditoria::stCancelada, auditoria::ccCancelada)};
  // Makes the second document really divergent: 20,00 in the XML against 20,01 booked.
  r.Documentos[1].valor_banco = Currency::FromRaw(200100);
  return r;
}

// The model has one column more than the export, so the tests go through this mapping instead of
// using an export column as an index.
int Coluna(exportacao::TColunaAuditoria c) {
  return TModeloDocumentosAuditoria::Coluna(c);
}

// Reduces the rows shown to their file indexes in the order shown, so one comparison checks both
// which rows are left and how they are sorted.
std::vector<std::size_t> Arquivos(const TFiltroAuditoria& f) {
  std::vector<std::size_t> r;
  for (const TLinhaAuditoria& l : f.LinhasMostradas()) r.push_back(l.Arquivo);
  return r;
}

}  // namespace

// QTest's addColumn and QFETCH need the type known to Qt's metatype system; the macro has to stand
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(std::vector<std::size_t>)

class TesteModeloAuditoria : public QObject {
  Q_OBJECT

 private slots:
  void textosECores() {
    TModeloDocumentosAuditoria m;
    m.Definir(Resultado());
    // The documents in reading order, then the unreadable file.
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.columnCount(), int(exportacao::kColunasAuditoria) + 1);  // and "Emissão"
    QCOMPARE(m.headerData(Coluna(exportacao::caNumero), Qt::Horizontal).toString(),
             QString("Número"));
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QString("Número"));
    QCOMPARE(m.index(0, Coluna(exportacao::caValor)).data().toString(), QString("1.309,50"));
    // Row 3 is the unreadable file, whose missing amount shows as empty text rather than "0,00".
    QCOMPARE(m.index(3, Coluna(exportacao::caValor)).data().toString(), QString());
    QCOMPARE(m.index(0, Coluna(exportacao::caArquivo)).data().toString(), QString("nota 10.xml"));
    // The cell shows the name alone; the tooltip keeps the folder, which tells apart equal names
    // in different folders.
    QCOMPARE(m.index(0, Coluna(exportacao::caArquivo)).data(Qt::ToolTipRole).toString(),
             QString("Março/nota 10.xml"));
    QCOMPARE(m.index(1, Coluna(exportacao::caResultado)).data().toString(), QString("divergente"));
    // Numbers and amounts to the right, texts as the style puts them.
    QCOMPARE(
        m.index(0, Coluna(exportacao::caNumero)).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
        Qt::AlignRight | Qt::AlignVCenter);
    // An invalid variant leaves the alignment to the view.
    QVERIFY(!m.index(0, Coluna(exportacao::caArquivo)).data(Qt::TextAlignmentRole).isValid());
    // Each row in its result's colours; an unreadable file white on dark red.
    for (int r = 0; r < 4; ++r) {
      // The row's result comes from column 0 through the model's own role, and the background is
      // read from column 3.
      const auto resultado = static_cast<TResultadoLinha>(
          m.index(r, 0).data(TModeloDocumentosAuditoria::kPapelResultado).toInt());
      QCOMPARE(m.index(r, 3).data(Qt::BackgroundRole).value<QColor>(), CorResultado(resultado));
    }
    QCOMPARE(m.index(3, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(m.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // The loop above would also pass if all results shared one colour.
    QVERIFY(CorResultado(exportacao::rlConferida) != CorResultado(exportacao::rlNaoLancada));
  }

  void ordem_data() {
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("sentido");
    QTest::addColumn<std::vector<std::size_t>>("arquivos");
    // As numbers the order is 10, 11, 100, files 0, 3, 1; as text 100 would come before 11. File 2
    // has no number and comes first.
    QTest::newRow("number ascending, as numbers")
        << Coluna(exportacao::caNumero) << int(Qt::AscendingOrder)
        << std::vector<std::size_t>{2, 0, 3, 1};
    // The exact reverse, so the row with no number goes last.
    QTest::newRow("number descending") << Coluna(exportacao::caNumero) << int(Qt::DescendingOrder)
                                       << std::vector<std::size_t>{1, 3, 0, 2};
    // 20,00, 40,00 and 1.309,50 are files 1, 3 and 0.
    QTest::newRow("value ascending, the absent one first")
        << Coluna(exportacao::caValor) << int(Qt::AscendingOrder)
        << std::vector<std::size_t>{2, 1, 3, 0};
    // "NOTA 9" comes before "cancelada 11" because capitals sort before small letters, and the
    // folder doesn't count, or "Abril" would put file 3 first.
    QTest::newRow("file name as text") << Coluna(exportacao::caArquivo) << int(Qt::AscendingOrder)
                                       << std::vector<std::size_t>{2, 3, 0, 1};
  }
  void ordem() {
    QFETCH(int, coluna);
    QFETCH(int, sentido);
    QFETCH(std::vector<std::size_t>, arquivos);
    TModeloDocumentosAuditoria m;
    m.Definir(Resultado());
    TFiltroAuditoria f;
    f.setSourceModel(&m);
    f.sort(coluna, static_cast<Qt::SortOrder>(sentido));
    QCOMPARE(Arquivos(f), arquivos);
  }

  void filtro_data() {
    QTest::addColumn<QList<int>>("escondidos");
    QTest::addColumn<QString>("pesquisa");
    QTest::addColumn<std::vector<std::size_t>>("arquivos");
    // Unsorted, the documents keep their order and the unreadable file follows them, hence 3
    // before 2.
    QTest::newRow("everything") << QList<int>{} << QString()
                                << std::vector<std::size_t>{0, 1, 3, 2};
    QTest::newRow("without errors and cancelled")
        << QList<int>{exportacao::rlErro, exportacao::rlCancelada} << QString()
        << std::vector<std::size_t>{0, 1};
    // The search ignores the spaces around the text as well as the case.
    QTest::newRow("file name, any case")
        << QList<int>{} << QString("  nota 9") << std::vector<std::size_t>{2};
    // Finds 10 and 100 but not 11.
    QTest::newRow("part of a number")
        << QList<int>{} << QString("10") << std::vector<std::size_t>{0, 1};
    QTest::newRow("part of a key")
        << QList<int>{} << QString("4444444444") << std::vector<std::size_t>{3};
    // "autorizada" is the status of two documents, yet the status isn't searched, so nothing is
    // left.
    QTest::newRow("not in other columns")
        << QList<int>{} << QString("autorizada") << std::vector<std::size_t>{};
    // "Março" is the folder of files 0, 1 and 2, so the search covers the folder too; the switch
    // then removes file 1, the divergent one.
    QTest::newRow("search and switch together")
        << QList<int>{exportacao::rlDivergente} << QString("Março")
        << std::vector<std::size_t>{0, 2};
  }
  void filtro() {
    QFETCH(QList<int>, escondidos);
    QFETCH(QString, pesquisa);
    QFETCH(std::vector<std::size_t>, arquivos);
    TModeloDocumentosAuditoria m;
    m.Definir(Resultado());
    TFiltroAuditoria f;
    f.setSourceModel(&m);
    // The switches are set before the search, and both stay in force together.
    for (int r : escondidos) f.MostrarResultado(static_cast<TResultadoLinha>(r), false);
    f.Pesquisar(pesquisa);
    QCOMPARE(Arquivos(f), arquivos);
    // Switched back on, every row returns.
    for (int r : escondidos) f.MostrarResultado(static_cast<TResultadoLinha>(r), true);
    f.Pesquisar(QString());
    // The same filter object must give back all four rows, so hiding and searching leave nothing
    // behind.
    QCOMPARE(f.rowCount(), 4);
  }
};

QTEST_MAIN(TesteModeloAuditoria)
#include "modelo_auditoria_test.moc"
