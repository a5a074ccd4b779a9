// Title clicks on the results grid's columns, and the grid's model over TBXML.
#include <QAbstractItemModelTester>
#include <QColor>
#include <QFont>
#include <QLocale>
#include <QTest>
#include <QToolTip>

#include "app/ColunasGrid.h"
#include "app/ModeloTabelaXML.h"
#include "app/TextosJanela.h"
#include "run/TabelaXML.h"

namespace {

// Checks the results grid at two levels: the column descriptions that ClicarTitulo changes, and
// TModeloTabelaXML, which presents a TTabelaXML through them. Rows enter through Append, the field
// setters and then Post; until Post, a row is held apart as the one being inserted and is read
// with Registro instead of Linha. A title click changes both the column vector and the table's
// index, so the tests read titles, fonts, colours and row order after it. The model tests then
// compare what a view can learn from data and signals with what the table holds.
void Inserir(run::TTabelaXML& t, int numero, int serie, const char16_t* chave, qint64 valor,
             const char16_t* ok) {
  t.Append();
  t.DefinirNumeroNota(numero);
  t.DefinirSerieNota(serie);
  t.DefinirChave(chave);
  t.DefinirValor(Currency::FromRaw(valor));
  t.DefinirConsistente(ok);
}

// The rows are chosen so that different columns give different orders. By number they read 1, 2,
// 3, by series 2, 3, 1, and by value 3, 1, 2. Changing one field here changes the orders expected
// in several tests.
void Preencher(run::TTabelaXML& t) {
  Inserir(t, 3, 2, u"NFe333", 105000, u"SIM");
  t.Post();
  Inserir(t, 1, 3, u"NFe111", 202400, u"NÃO");
  t.Post();
  Inserir(t, 2, 1, u"NFe222", 300000, u"NÃO");
  t.Post();
}

// Lists posted rows only, in the table's current order; a row still being inserted is not counted
// by Quantidade.
QList<int> Numeros(const run::TTabelaXML& t) {
  QList<int> r;
  for (std::size_t i = 0; i < t.Quantidade(); ++i) r << t.Linha(i).NumeroNota;
  return r;
}

QStringList Titulos(const std::vector<TColunaGrid>& cs) {
  QStringList r;
  for (const auto& c : cs) r << c.Titulo;
  return r;
}

QList<int> Fontes(const std::vector<TColunaGrid>& cs) {
  QList<int> r;
  for (const auto& c : cs) r << c.AlturaFonte;
  return r;
}

// Packs the cell colours into one letter per column, so a whole grid compares as one string: '-'
// for the default, 'B' for white and 'D' for the remaining, highlighted state. "BDBBB" means that
// the second column is highlighted.
QString Cores(const std::vector<TColunaGrid>& cs) {
  QString r;
  for (const auto& c : cs)
    r += c.Cor == TCorCelula::Padrao ? u'-' : c.Cor == TCorCelula::Branca ? u'B' : u'D';
  return r;
}

const QString kAcima = QStringLiteral(" \u25B2");
const QString kAbaixo = QStringLiteral(" \u25BC");

}  // namespace

class TesteColunas : public QObject {
  Q_OBJECT

 private slots:
  void colunasIniciais() {
    const auto cs = ColunasIniciais();
    QCOMPARE(Titulos(cs), QStringList({"Número", "Série", "Chave", "Valor", "OK"}));
    QStringList campos;
    for (const auto& c : cs) campos << QString::fromStdString(c.NomeCampo);
    QCOMPARE(campos, QStringList({"NumeroNota", "SerieNota", "Chave", "Valor", "Consistente"}));
    // Heights are negative here; the model turns -13 into a font of 13 pixels.
    QCOMPARE(Fontes(cs), QList<int>({-13, -13, -13, -13, -13}));
    QCOMPARE(Cores(cs), QString("-----"));
    QList<int> larguras;
    for (const auto& c : cs) larguras << c.Largura;
    QCOMPARE(larguras, QList<int>({59, 45, 481, 0, 45}));
    // Valor has no fixed width (0 above), so its width is given as a number of characters instead.
    QCOMPARE(cs[3].LarguraExibicao, 14);
  }

  // Each row is one click, after the previous rows' clicks, on a table
  // created with the order "NUMERONOTA".
  void sequenciaDeCliques() {
    struct Passo {
      int coluna;
      QStringList titulos;
      QList<int> fontes;
      QString cores;
      QString indice;
      QList<int> numeros;
    };
    const Passo passos[] = {
        // "NUMERONOTA" differs from "NumeroNota" in case: a first click marks it ascending.
        {0,
         {"Número" + kAcima, "Série", "Chave", "Valor", "OK"},
         {-12, -13, -13, -13, -13},
         "DBBBB",
         "NumeroNota",
         {1, 2, 3}},
        {0,
         {"Número" + kAbaixo, "Série", "Chave", "Valor", "OK"},
         {-12, -13, -13, -13, -13},
         "DBBBB",
         "NumeroNota",
         {1, 2, 3}},
        {0,
         {"Número" + kAbaixo, "Série", "Chave", "Valor", "OK"},
         {-12, -13, -13, -13, -13},
         "DBBBB",
         "NumeroNota",
         {1, 2, 3}},
        {1,
         {"Número", "Série" + kAcima, "Chave", "Valor", "OK"},
         {-13, -12, -13, -13, -13},
         "BDBBB",
         "SerieNota",
         {2, 3, 1}},
        {2,
         {"Número", "Série", "Chave" + kAcima, "Valor", "OK"},
         {-13, -13, -12, -13, -13},
         "BBDBB",
         "Chave",
         {1, 2, 3}},
        {3,
         {"Número", "Série", "Chave", "Valor" + kAcima, "OK"},
         {-13, -13, -13, -12, -13},
         "BBBDB",
         "Valor",
         {3, 1, 2}},
        {3,
         {"Número", "Série", "Chave", "Valor" + kAbaixo, "OK"},
         {-13, -13, -13, -12, -13},
         "BBBDB",
         "Valor",
         {3, 1, 2}},
        {4,
         {"Número", "Série", "Chave", "Valor", "OK" + kAcima},
         {-13, -13, -13, -13, -12},
         "BBBBD",
         "Consistente",
         {1, 2, 3}},
        {0,
         {"Número" + kAcima, "Série", "Chave", "Valor", "OK"},
         {-12, -13, -13, -13, -13},
         "DBBBB",
         "NumeroNota",
         {1, 2, 3}},
    };
    run::TTabelaXML tabela;
    // Set before the rows go in, so the first click meets an ordering that differs from the
    // column's field name only in case.
    tabela.SetIndexFieldNames("NUMERONOTA");
    Preencher(tabela);
    auto colunas = ColunasIniciais();
    int n = 0;
    for (const Passo& p : passos) {
      ClicarTitulo(colunas, static_cast<std::size_t>(p.coluna), tabela);
      // The step number goes into each message because one loop runs all the clicks; without it a
      // failure would not tell which click broke.
      const QByteArray passo = "click " + QByteArray::number(++n);
      QVERIFY2(Titulos(colunas) == p.titulos, passo + ": " + Titulos(colunas).join('|').toUtf8());
      QVERIFY2(Fontes(colunas) == p.fontes, passo);
      QVERIFY2(Cores(colunas) == p.cores, passo + ": " + Cores(colunas).toUtf8());
      QVERIFY2(QString::fromStdString(tabela.IndexFieldNames()) == p.indice, passo);
      QVERIFY2(Numeros(tabela) == p.numeros, passo);
    }
  }

  // An ordering set in another case is not the clicked column's yet.
  void ordemEmOutraCaixa() {
    run::TTabelaXML tabela;
    auto colunas = ColunasIniciais();
    // The first click finds "seRIEnota" unequal to "SerieNota", so it sets the column's own
    // spelling and the up arrow. Only the second click finds an exact match and turns the arrow
    // down.
    tabela.SetIndexFieldNames("seRIEnota");
    ClicarTitulo(colunas, 1, tabela);
    QCOMPARE(colunas[1].Titulo, "Série" + kAcima);
    ClicarTitulo(colunas, 1, tabela);
    QCOMPARE(colunas[1].Titulo, "Série" + kAbaixo);
    QCOMPARE(colunas[1].AlturaFonte, -12);
  }

  // Ordering does not depend on having rows: the marker and the index name change although there
  // is nothing to sort.
  void cliqueEmTabelaVazia() {
    run::TTabelaXML tabela;
    auto colunas = ColunasIniciais();
    ClicarTitulo(colunas, 3, tabela);
    QCOMPARE(colunas[3].Titulo, "Valor" + kAcima);
    QCOMPARE(QString::fromStdString(tabela.IndexFieldNames()), QString("Valor"));
    QVERIFY(tabela.Vazia());
  }

  void modeloMostraALinhaEmInsercao() {
    run::TTabelaXML tabela;
    auto colunas = ColunasIniciais();
    TModeloTabelaXML modelo(tabela, colunas, QFont("Tahoma"));
    // Checks the model's consistency as its signals arrive and reports a violation as a failure of
    // the running test.
    QAbstractItemModelTester verificador(&modelo,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Preencher(tabela);
    QCOMPARE(modelo.rowCount(), 3);
    // Left without Post on purpose. The row must show last, at index 3, although its number 0
    // would sort it first.
    Inserir(tabela, 0, 9, u"sem post", 10000, u"");
    QCOMPARE(modelo.rowCount(), 4);
    QCOMPARE(modelo.index(3, 1).data().toString(), QString("9"));
    QCOMPARE(modelo.index(3, 2).data().toString(), QString("sem post"));
    // Emptying drops the row being inserted along with the three posted ones, hence 0 and not 1.
    tabela.Esvaziar();
    QCOMPARE(modelo.rowCount(), 0);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
  }

  // A view that knows the rows only from the model's signals stays equal to
  // the table's first rows, announcing at once or deferring new rows.
  void modeloAnunciaCadaAlteracao_data() {
    QTest::addColumn<bool>("adiar");
    QTest::newRow("at once") << false;
    QTest::newRow("deferred") << true;
  }
  void modeloAnunciaCadaAlteracao() {
    QFETCH(bool, adiar);
    run::TTabelaXML tabela;
    auto colunas = ColunasIniciais();
    TModeloTabelaXML modelo(tabela, colunas, QFont("Tahoma"));
    QAbstractItemModelTester verificador(&modelo,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The key column identifies a row, as each row in this test gets a different letter.
    auto linha = [&](int r) { return modelo.index(r, 2).data().toString(); };
    QStringList vista;
    connect(&modelo, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int a, int b) {
      for (int r = a; r <= b; ++r) vista.insert(r, linha(r));
    });
    connect(&modelo, &QAbstractItemModel::rowsRemoved,
            [&](const QModelIndex&, int a, int b) { vista.remove(a, b - a + 1); });
    // Qt gives the destination as a position before the move, while QList::move wants the final
    // index. Moving row 1 in front of row 4 arrives as destination 4 and ends at index 3; an
    // upward move needs no correction. The handler moves a single row and ignores the end of the
    // range.
    connect(&modelo, &QAbstractItemModel::rowsMoved,
            [&](const QModelIndex&, int a, int, const QModelIndex&, int destino) {
              vista.move(a, destino > a ? destino - 1 : destino);
            });
    connect(&modelo, &QAbstractItemModel::dataChanged,
            [&](const QModelIndex& a, const QModelIndex& b) {
              for (int r = a.row(); r <= b.row(); ++r) vista[r] = linha(r);
            });
    connect(&modelo, &QAbstractItemModel::modelReset, [&] {
      vista.clear();
      for (int r = 0; r < modelo.rowCount(); ++r) vista << linha(r);
    });
    // The table's rows as a view would show them all: posted, then the one being inserted.
    auto tabelaToda = [&] {
      QStringList r;
      for (std::size_t i = 0; i < tabela.Quantidade(); ++i) r << ParaQString(tabela.Linha(i).Chave);
      if (tabela.Inserindo()) r << ParaQString(tabela.Registro().Chave);
      return r;
    };
    // The fields of the row being inserted are set unannounced: the grid reads
    // them when it paints, so the view's copy of that row is taken as it is now.
    auto vistaAtual = [&] {
      const auto pendente = static_cast<qsizetype>(tabela.Quantidade());
      // With announcements deferred, the view may not have the pending row yet, so the size is
      // checked before writing to it.
      if (tabela.Inserindo() && vista.size() > pendente)
        vista[pendente] = ParaQString(tabela.Registro().Chave);
      return vista;
    };
    // In deferred mode the view may lag, so it has to match only the first rows of the table. When
    // announcing at once it must match in full. A failed check leaves just this lambda, but Qt
    // still records the failure.
    auto conferir = [&](const char* passo) {
      const QStringList toda = tabelaToda();
      QVERIFY2(vistaAtual() == toda.mid(0, vista.size()), passo);
      if (!adiar) QVERIFY2(vista == toda, passo);
    };
    modelo.AdiarInclusoes(adiar);
    // Numbers arrive out of order so that posts land in different places: 7 goes to the end, 6
    // between 5 and 7, 1 to the front and 8 before 9. The letters follow the numbers, so ordering
    // by key gives the same sequence.
    const struct {
      int numero;
      const char16_t* chave;
    } linhas[] = {{5, u"e"}, {7, u"g"}, {6, u"f"}, {9, u"i"}, {1, u"a"}, {8, u"h"}};
    for (std::size_t i = 0; i < std::size(linhas); ++i) {
      Inserir(tabela, linhas[i].numero, 1, linhas[i].chave, 100, u"SIM");
      conferir("append");
      tabela.Post();
      conferir("post");
      // Announcing after every second row lets the deferred mode gather more than one change
      // before the view catches up.
      if (i % 2 == 1) {
        modelo.AnunciarInclusoes();
        QCOMPARE(vistaAtual(), tabelaToda());
      }
    }
    Inserir(tabela, 3, 1, u"c", 100, u"SIM");
    modelo.AnunciarInclusoes();  // the row being inserted shown, then posted in the middle
    QCOMPARE(vistaAtual(), tabelaToda());
    tabela.Post();
    conferir("post into the middle");
    // The first Delete discards this unposted row; the second then has to remove a posted one.
    Inserir(tabela, 2, 1, u"b", 100, u"SIM");
    tabela.Delete();  // the row being inserted
    conferir("delete while inserting");
    tabela.Delete();  // the current row
    conferir("delete");
    tabela.SetIndexFieldNames("Chave");
    conferir("reorder");
    Inserir(tabela, 4, 1, u"d", 100, u"SIM");
    tabela.Post();
    // Ending the deferral must by itself bring the view up to date, with no call to
    // AnunciarInclusoes.
    modelo.AdiarInclusoes(false);
    QCOMPARE(vista, tabelaToda());
    QCOMPARE(modelo.rowCount(), static_cast<int>(tabela.Quantidade()));
    tabela.Esvaziar();
    QVERIFY(vista.isEmpty());
  }

  void modeloTextosDasCelulas() {
    run::TTabelaXML tabela;
    auto colunas = ColunasIniciais();
    TModeloTabelaXML modelo(tabela, colunas, QFont("Tahoma"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Preencher(tabela);
    // Raw values count ten-thousandths, so 202400 reads as 20,24. The symbol and the amount are
    // joined by a no-break space, which an ordinary space would not match. The rows come out by
    // number although they were inserted as 3, 1, 2 and no index was set.
    const QStringList esperadas[] = {
        {"1", "3", "NFe111", "R$\u00A020,24", "NÃO"},
        {"2", "1", "NFe222", "R$\u00A030,00", "NÃO"},
        {"3", "2", "NFe333", "R$\u00A010,50", "SIM"},
    };
    for (int r = 0; r < 3; ++r) {
      QStringList linha;
      for (int c = 0; c < 5; ++c) linha << modelo.index(r, c).data().toString();
      QCOMPARE(linha, esperadas[r]);
    }
    QLocale::setDefault(QLocale::c());
  }

  void modeloTitulosFontesECores() {
    run::TTabelaXML tabela;
    auto colunas = ColunasIniciais();
    QFont titulo("Tahoma");
    titulo.setBold(true);
    TModeloTabelaXML modelo(tabela, colunas, titulo);
    Preencher(tabela);
    // Before the first click the model gives no background at all, which leaves the cell colour to
    // the view.
    QVERIFY(!modelo.index(0, 0).data(Qt::BackgroundRole).isValid());
    ClicarTitulo(colunas, 1, tabela);
    // ClicarTitulo knows the columns and the table but not the model, so the model has to be told
    // separately that the columns it reads have changed.
    modelo.ColunasAlteradas();
    QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), "Série" + kAcima);
    const QFont f1 = modelo.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>();
    const QFont f0 = modelo.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    QCOMPARE(f1.pixelSize(), 12);
    QCOMPARE(f0.pixelSize(), 13);
    QVERIFY(f0.bold());
    // The clicked column takes the tooltip background of the current palette, and the others turn
    // explicitly white.
    QCOMPARE(modelo.index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
             QToolTip::palette().color(QPalette::ToolTipBase));
    QCOMPARE(modelo.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QVERIFY(!(modelo.flags(modelo.index(0, 0)) & Qt::ItemIsEditable));
  }
};

QTEST_MAIN(TesteColunas)
#include "colunas_test.moc"
