// The PDF report on its own: many rows over several pages, each with the
// column titles and "Página N de M"; long texts wrapped whole, never spilling.
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "exportacao/TabelaApuracao.h"
#include "relatorio_qt/RelatorioPdf.h"

namespace {

QString TextoDaPagina(const QString& pdf, int pagina) {
  QProcess p;
  p.start("pdftotext",
          {"-layout", "-f", QString::number(pagina), "-l", QString::number(pagina), pdf, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

int Paginas(const QString& pdf) {
  QProcess p;
  p.start("pdfinfo", {pdf});
  p.waitForFinished(60000);
  for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
  return -1;
}

std::vector<run::TLinhaXML> Linhas(int n) {
  std::vector<run::TLinhaXML> r;
  for (int i = 1; i <= n; ++i) {
    run::TLinhaXML l;
    l.NumeroNota = i;
    l.SerieNota = 1;
    l.Chave = T("NFe3524011234567800019065001000000") + T(std::to_string(1000000000 + i));
    l.Valor = Currency::FromRaw(i * 10001);
    l.ValorBanco = Currency::FromRaw(i * 10000);
    l.Consistente = T("NÃO");
    l.Lancada = true;
    l.Arquivo = "linha-" + std::to_string(i) + ".xml";
    r.push_back(l);
  }
  return r;
}

}  // namespace

class TesteRelatorioPdf : public QObject {
  Q_OBJECT
  QTemporaryDir pasta_;

 private slots:
  void variasPaginas() {
    const QString pdf = pasta_.filePath("longo.pdf");
    relatorio::GravarPdf(pdf.toStdString(),
                         exportacao::TabelaDaApuracao(Linhas(200), "/dados/Dez", run::taNFe,
                                                      {2026, 12, 15, 9, 30, 0}));
    const int paginas = Paginas(pdf);
    QVERIFY2(paginas >= 3, qPrintable(QString::number(paginas)));
    int proxima = 1;  // every row once, in order, across the pages
    for (int p = 1; p <= paginas; ++p) {
      const QString t = TextoDaPagina(pdf, p);
      QVERIFY2(t.contains(QString("Página %1 de %2").arg(p).arg(paginas)), qPrintable(t));
      QVERIFY2(t.contains("Arquivo") && t.contains("Valor lançado") && t.contains("Diferença"),
               qPrintable(t));
      QCOMPARE(t.contains("Data e hora:"), p == 1);
      while (t.contains(QString("linha-%1.xml ").arg(proxima))) ++proxima;
    }
    QCOMPARE(proxima, 201);
    const QString primeira = TextoDaPagina(pdf, 1);
    QVERIFY(primeira.contains("15/12/2026 09:30:00"));
    // Sums grouped by thousands: 1.0001 x (1 + ... + 200), and 1 x the same.
    QVERIFY(primeira.contains("20.102,01"));
    QVERIFY(primeira.contains("20.100,00"));
    QVERIFY(primeira.contains("0,0001"));  // the first row's difference, not rounded away
  }

  // A text wider than its column takes more lines; nothing is shortened.
  void textoLongoInteiro() {
    auto linhas = Linhas(2);
    linhas[0].Arquivo = std::string(300, 'x') + "-fim.xml";
    const QString pdf = pasta_.filePath("largo.pdf");
    relatorio::GravarPdf(pdf.toStdString(),
                         exportacao::TabelaDaApuracao(linhas, "/d", run::taNFe, {}));
    const QString t = TextoDaPagina(pdf, 1);
    QVERIFY2(!t.contains("…"), qPrintable(t));
    QCOMPARE(t.count('x'), 302);  // the 300, and the two of ".xml"
    QVERIFY(t.contains("-fim.xml"));
    // Every column still on the page, every key whole.
    for (const char* c : {"Chave", "Valor lançado", "Diferença", "OK", "NÃO", "Conciliação",
                          "divergente", "NFe35240112345678000190650010000001000000001"})
      QVERIFY2(t.contains(QString::fromUtf8(c)), c);
    QCOMPARE(Paginas(pdf), 1);
  }

  void semLinhas() {
    const QString pdf = pasta_.filePath("vazio.pdf");
    relatorio::GravarPdf(pdf.toStdString(),
                         exportacao::TabelaDaApuracao({}, "/d", run::taCFeVenda, {}));
    const QString t = TextoDaPagina(pdf, 1);
    QVERIFY(t.contains("Nenhuma linha."));
    QVERIFY(t.contains("SAT - VENDAS"));
    QVERIFY(t.contains("Página 1 de 1"));
  }
};

QTEST_MAIN(TesteRelatorioPdf)
#include "relatorio_pdf_test.moc"
