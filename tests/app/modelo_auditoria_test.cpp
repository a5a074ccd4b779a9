// The audit window's documents model and its filter, on rows made here: the
// texts and colours each row shows, numbers and amounts sorted as numbers
// (absent ones first), and the rows that the result switches and the search
// leave, in the order shown.
#include <QTest>

#include "app/ModeloAuditoria.h"

using exportacao::TLinhaAuditoria;
using exportacao::TResultadoLinha;

namespace {

TLinhaAuditoria Linha(std::size_t arquivo, const std::string& nome, std::int64_t numero,
                      const std::string& chave, std::optional<std::int64_t> centavos,
                      TResultadoLinha resultado) {
  TLinhaAuditoria l;
  l.Arquivo = arquivo;
  l.Resultado = resultado;
  l.Celulas.assign(exportacao::kColunasAuditoria, std::monostate{});
  l.Celulas[exportacao::caArquivo] = nome;
  l.Celulas[exportacao::caNumero] = numero;
  l.Celulas[exportacao::caChave] = chave;
  l.Celulas[exportacao::caSituacao] = std::string("autorizada");
  if (centavos) l.Celulas[exportacao::caValor] = Currency::FromRaw(*centavos * 100);
  l.Celulas[exportacao::caResultado] = std::string(exportacao::TextoResultado(resultado));
  return l;
}

// Numbers 9, 10, 11 and 100 (in text order 10, 100, 11, 9), one without a
// value; the keys hold neither a 1 nor a 9, so a search names one column.
std::vector<TLinhaAuditoria> Linhas() {
  return {Linha(0, "Março/nota 10.xml", 10, "35240622222222222222650020000000202000000020", 130950,
                exportacao::rlConferida),
          Linha(1, "Março/nota 100.xml", 100, "35240633333333333333650020000000302000000030", 2000,
                exportacao::rlDivergente),
          Linha(2, "Março/NOTA 9.xml", 9, "35240655555555555555650020000000502000000050",
                std::nullopt, exportacao::rlErro),
          Linha(3, "Abril/cancelada 11.xml", 11, "35240644444444444444650020000000402000000040",
                4000, exportacao::rlCancelada)};
}

std::vector<std::size_t> Arquivos(const TFiltroAuditoria& f) {
  std::vector<std::size_t> r;
  for (const TLinhaAuditoria& l : f.LinhasMostradas()) r.push_back(l.Arquivo);
  return r;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<std::size_t>)

class TesteModeloAuditoria : public QObject {
  Q_OBJECT

 private slots:
  void textosECores() {
    TModeloDocumentosAuditoria m;
    m.Definir(Linhas());
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.columnCount(), int(exportacao::kColunasAuditoria));
    QCOMPARE(m.headerData(exportacao::caNumero, Qt::Horizontal).toString(), QString("Número"));
    QCOMPARE(m.index(0, exportacao::caValor).data().toString(), QString("1.309,50"));
    QCOMPARE(m.index(2, exportacao::caValor).data().toString(), QString());
    QCOMPARE(m.index(0, exportacao::caArquivo).data().toString(), QString("Março/nota 10.xml"));
    QCOMPARE(m.index(1, exportacao::caResultado).data().toString(), QString("divergente"));
    // Numbers and amounts to the right, texts as the style puts them.
    QCOMPARE(m.index(0, exportacao::caNumero).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(!m.index(0, exportacao::caArquivo).data(Qt::TextAlignmentRole).isValid());
    // Each row in its result's colours; an unreadable file white on dark red.
    for (int r = 0; r < 4; ++r) {
      const auto resultado = static_cast<TResultadoLinha>(
          m.index(r, 0).data(TModeloDocumentosAuditoria::kPapelResultado).toInt());
      QCOMPARE(m.index(r, 3).data(Qt::BackgroundRole).value<QColor>(), CorResultado(resultado));
    }
    QCOMPARE(m.index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(m.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    QVERIFY(CorResultado(exportacao::rlConferida) != CorResultado(exportacao::rlNaoLancada));
  }

  void ordem_data() {
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("sentido");
    QTest::addColumn<std::vector<std::size_t>>("arquivos");
    QTest::newRow("number ascending, as numbers")
        << int(exportacao::caNumero) << int(Qt::AscendingOrder)
        << std::vector<std::size_t>{2, 0, 3, 1};
    QTest::newRow("number descending") << int(exportacao::caNumero) << int(Qt::DescendingOrder)
                                       << std::vector<std::size_t>{1, 3, 0, 2};
    QTest::newRow("value ascending, the absent one first")
        << int(exportacao::caValor) << int(Qt::AscendingOrder)
        << std::vector<std::size_t>{2, 1, 3, 0};
    QTest::newRow("file name as text") << int(exportacao::caArquivo) << int(Qt::AscendingOrder)
                                       << std::vector<std::size_t>{3, 2, 0, 1};
  }
  void ordem() {
    QFETCH(int, coluna);
    QFETCH(int, sentido);
    QFETCH(std::vector<std::size_t>, arquivos);
    TModeloDocumentosAuditoria m;
    m.Definir(Linhas());
    TFiltroAuditoria f;
    f.setSourceModel(&m);
    f.sort(coluna, static_cast<Qt::SortOrder>(sentido));
    QCOMPARE(Arquivos(f), arquivos);
  }

  void filtro_data() {
    QTest::addColumn<QList<int>>("escondidos");
    QTest::addColumn<QString>("pesquisa");
    QTest::addColumn<std::vector<std::size_t>>("arquivos");
    QTest::newRow("everything") << QList<int>{} << QString()
                                << std::vector<std::size_t>{0, 1, 2, 3};
    QTest::newRow("without errors and cancelled")
        << QList<int>{exportacao::rlErro, exportacao::rlCancelada} << QString()
        << std::vector<std::size_t>{0, 1};
    QTest::newRow("file name, any case")
        << QList<int>{} << QString("  nota 9") << std::vector<std::size_t>{2};
    QTest::newRow("part of a number")
        << QList<int>{} << QString("10") << std::vector<std::size_t>{0, 1};
    QTest::newRow("part of a key")
        << QList<int>{} << QString("4444444444") << std::vector<std::size_t>{3};
    QTest::newRow("not in other columns")
        << QList<int>{} << QString("autorizada") << std::vector<std::size_t>{};
    QTest::newRow("search and switch together")
        << QList<int>{exportacao::rlDivergente} << QString("Março")
        << std::vector<std::size_t>{0, 2};
  }
  void filtro() {
    QFETCH(QList<int>, escondidos);
    QFETCH(QString, pesquisa);
    QFETCH(std::vector<std::size_t>, arquivos);
    TModeloDocumentosAuditoria m;
    m.Definir(Linhas());
    TFiltroAuditoria f;
    f.setSourceModel(&m);
    for (int r : escondidos) f.MostrarResultado(static_cast<TResultadoLinha>(r), false);
    f.Pesquisar(pesquisa);
    QCOMPARE(Arquivos(f), arquivos);
    // Switched back on, every row returns.
    for (int r : escondidos) f.MostrarResultado(static_cast<TResultadoLinha>(r), true);
    f.Pesquisar(QString());
    QCOMPARE(f.rowCount(), 4);
  }
};

QTEST_MAIN(TesteModeloAuditoria)
#include "modelo_auditoria_test.moc"
