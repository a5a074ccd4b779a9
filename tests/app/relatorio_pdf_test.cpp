// The PDF report on its own: many rows over several pages, each with the
// column titles and "Página N de M"; long texts wrapped whole, never spilling.
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <QRegularExpression>

#include "ExportacoesTeste.h"
#include "exportacao/TabelaApuracao.h"
#include "exportacao/TabelaAuditoria.h"
#include "relatorio_qt/RelatorioPdf.h"

namespace {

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

const char* const kPasta = "/dados/loja centro/dezembro";

// A header line: its label, then its value.
bool Rotulado(const QString& texto, const char* rotulo, const char* valor) {
  return texto.contains(QRegularExpression(QRegularExpression::escape(QString::fromUtf8(rotulo)) +
                                           "\\s+" +
                                           QRegularExpression::escape(QString::fromUtf8(valor))));
}

std::string ChaveAuditoria(int numero) {
  return "352412112223330001816500100000" + std::to_string(1000 + numero) + "1000000" +
         std::to_string(100 + numero);
}

// A folder as the audit reads it: a document of every result, in a
// subfolder, names as long as the emitters' programs make them, and a file
// that could not be read.
auditoria::TResultadoAuditoria Auditoria() {
  using namespace auditoria;
  TResultadoAuditoria r;
  r.Pastas = {kPasta};
  r.ComBanco = true;
  struct Doc {
    int numero;
    TSituacao situacao;
    TConciliacao conciliacao;
    std::int64_t valor;  // centavos
    std::optional<std::int64_t> banco;
  };
  const Doc docs[] = {
      {1, stAutorizada, ccConferida, 14908, 14908},
      {2, stAutorizada, ccDivergente, 10000, 10900},
      {3, stAutorizada, ccNaoLancada, 750, std::nullopt},
      {4, stCancelada, ccCanceladaLancada, 2000, 2000},
      {5, stCancelada, ccCancelada, 3000, std::nullopt},
  };
  for (const Doc& d : docs) {
    TArquivoAuditado a;
    a.Fonte.Nome = std::string(kPasta) + "/sub/" + ChaveAuditoria(d.numero) + "-procNFCe.xml";
    a.Fonte.Caminho = a.Fonte.Nome;
    a.Tipo = tqNFCe;
    r.Arquivos.push_back(a);
    TDocumentoAuditado x;
    x.Arquivo = r.Arquivos.size() - 1;
    x.chave = ChaveAuditoria(d.numero);
    x.modelo = 65;
    x.serie = 1;
    x.numero = d.numero;
    x.valor = Currency::FromRaw(d.valor * 100);
    x.situacao = d.situacao;
    x.conciliacao = d.conciliacao;
    if (d.banco) {
      x.valor_banco = Currency::FromRaw(*d.banco * 100);
      x.diferenca = x.valor - *x.valor_banco;
    }
    r.Documentos.push_back(x);
  }
  TArquivoAuditado ruim;
  ruim.Fonte.Nome = std::string(kPasta) + "/sub/ruim.xml";
  ruim.Tipo = tqErro;
  ruim.Erro =
      "O conteúdo não é XML: a marca de abertura da linha 1, coluna 1, não fecha antes do "
      "fim do arquivo";
  r.Arquivos.push_back(ruim);
  r.Erros = {r.Arquivos.size() - 1};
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
    const int paginas = teste::PaginasDoPdf(pdf);
    QVERIFY2(paginas >= 3, qPrintable(QString::number(paginas)));
    int proxima = 1;  // every row once, in order, across the pages
    for (int p = 1; p <= paginas; ++p) {
      const QString t = teste::TextoDoPdf(pdf, p);
      QVERIFY2(t.contains(QString("Página %1 de %2").arg(p).arg(paginas)), qPrintable(t));
      QVERIFY2(t.contains("Arquivo") && t.contains("Valor lançado") && t.contains("Diferença"),
               qPrintable(t));
      QCOMPARE(t.contains("Data e hora:"), p == 1);
      while (t.contains(QString("linha-%1.xml ").arg(proxima))) ++proxima;
    }
    QCOMPARE(proxima, 201);
    const QString primeira = teste::TextoDoPdf(pdf, 1);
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
    const QString t = teste::TextoDoPdf(pdf, 1);
    QVERIFY2(!t.contains("…"), qPrintable(t));
    QCOMPARE(t.count('x'), 302);  // the 300, and the two of ".xml"
    QVERIFY(t.contains("-fim.xml"));
    // Every column still on the page, every key whole.
    for (const char* c : {"Chave", "Valor lançado", "Diferença", "OK", "NÃO", "Conciliação",
                          "divergente", "NFe35240112345678000190650010000001000000001"})
      QVERIFY2(t.contains(QString::fromUtf8(c)), c);
    QCOMPARE(teste::PaginasDoPdf(pdf), 1);
  }

  // The audit on paper: keys and statuses whole, the file names only, and
  // the header saying what the filter left out.
  void auditoriaFiltrada() {
    const auditoria::TResultadoAuditoria r = Auditoria();
    exportacao::TFiltroDocumentos filtro;
    filtro.Mostrar[exportacao::rlConferida] = false;
    std::vector<exportacao::TLinhaAuditoria> linhas;
    for (const auto& l : exportacao::LinhasDaAuditoria(r))
      if (l.Resultado != exportacao::rlConferida) linhas.push_back(l);
    const QString pdf = pasta_.filePath("auditoria.pdf");
    relatorio::GravarPdf(pdf.toStdString(), exportacao::TabelaDaAuditoria(
                                                r, linhas, {2026, 12, 31, 18, 0, 0}, filtro));
    // The first page as an image, for people to look at.
    const QString prefixo = QStringLiteral(TESSARIN_APP_BUILD_DIR "/tessarin-auditoria-pdf");
    QFile::remove(prefixo + ".png");
    QProcess::execute("pdftoppm",
                      {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf, prefixo});
    QVERIFY(QFileInfo::exists(prefixo + ".png"));
    QCOMPARE(teste::PaginasDoPdf(pdf), 1);
    const QString t = teste::TextoDoPdf(pdf, 1);
    QVERIFY2(!t.contains("…"), qPrintable(t));
    for (int n = 2; n <= 5; ++n)
      QVERIFY2(t.contains(QString::fromStdString(ChaveAuditoria(n))), qPrintable(t));
    for (const char* inteiro : {"Situação", "Conciliação", "autorizada", "cancelada mas lançada",
                                "não lançada", "divergente"})
      QVERIFY2(t.contains(QString::fromUtf8(inteiro)), inteiro);
    // The folders in the header, the file names in the rows.
    QVERIFY2(Rotulado(t, "Pasta:", kPasta), qPrintable(t));
    QVERIFY2(!t.contains("sub/"), qPrintable(t));
    QVERIFY2(t.contains("ruim.xml"), qPrintable(t));
    QVERIFY2(Rotulado(t, "Filtro:",
                      "mostra divergente, não lançada, cancelada, cancelada mas lançada, erro; "
                      "esconde conferida"),
             qPrintable(t));
    QVERIFY2(Rotulado(t, "Fora do arquivo:", "1 conferida"), qPrintable(t));
    // The summary counts what the file holds: no "conferida 0" for rows only hidden.
    QVERIFY2(
        !t.contains(QRegularExpression("^\\s*conferida\\s", QRegularExpression::MultilineOption)),
        qPrintable(t));
    // -9,00 is the one difference of what was booked (cancelada mas lançada: 0,00).
    QVERIFY2(t.contains(QRegularExpression("Total\\s+5\\s+(\\S+\\s+){2}-9,00")), qPrintable(t));
  }

  // The reform's six columns besides the others: still one page wide, every
  // key and status whole (the rows' font smaller if it must).
  void auditoriaComAReforma() {
    auditoria::TResultadoAuditoria r = Auditoria();
    for (auto& d : r.Documentos) {
      d.valor_nf = d.valor;
      d.valor_total = d.valor + Currency::FromRaw(25000);
      d.ibs = Currency::FromRaw(1000);
      d.cbs = Currency::FromRaw(9000);
      d.is = Currency::FromRaw(15000);
      d.finalidade = 1;
    }
    const QString pdf = pasta_.filePath("reforma.pdf");
    relatorio::GravarPdf(pdf.toStdString(),
                         exportacao::TabelaDaAuditoria(r, {2026, 12, 31, 18, 0, 0}));
    const QString prefixo =
        QStringLiteral(TESSARIN_APP_BUILD_DIR "/tessarin-auditoria-reforma-pdf");
    QFile::remove(prefixo + ".png");
    QProcess::execute("pdftoppm",
                      {"-png", "-r", "110", "-f", "1", "-l", "1", "-singlefile", pdf, prefixo});
    QCOMPARE(teste::PaginasDoPdf(pdf), 1);
    const QString t = teste::TextoDoPdf(pdf, 1);
    QVERIFY2(!t.contains("…"), qPrintable(t));
    for (int n = 1; n <= 5; ++n)
      QVERIFY2(t.contains(QString::fromStdString(ChaveAuditoria(n))), qPrintable(t));
    for (const char* inteiro : {"cancelada mas lançada", "Finalidade", "vNFTot", "Conciliação"})
      QVERIFY2(t.contains(QString::fromUtf8(inteiro)), inteiro);
  }

  void semLinhas() {
    const QString pdf = pasta_.filePath("vazio.pdf");
    relatorio::GravarPdf(pdf.toStdString(),
                         exportacao::TabelaDaApuracao({}, "/d", run::taCFeVenda, {}));
    const QString t = teste::TextoDoPdf(pdf, 1);
    QVERIFY(t.contains("Nenhuma linha."));
    QVERIFY(t.contains("SAT - VENDAS"));
    QVERIFY(t.contains("Página 1 de 1"));
  }
};

// The test needs the application object this macro creates, since Qt's fonts and text drawing
// depend on it. The .moc include follows because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TesteRelatorioPdf)
#include "relatorio_pdf_test.moc"
