// The month-closing report on paper, read back by pdftotext: the header, each
// store with its summary and exceptions, keys whole, the findings of no store,
// the signature block, and sections continued on the next page.
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "../exportacao/apoio/AuditoriaDoMes.h"
#include "ExportacoesTeste.h"
#include "relatorio_qt/RelatorioMesPdf.h"

namespace {

using namespace relatorio_teste;

// fromStdString reads the bytes as UTF-8, which the accents in these texts need.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A fixed time, so the header's date and hour don't depend on the clock.
const exportacao::TDataHora kQuando{2024, 7, 2, 9, 30, 0};

}  // namespace

// Each test takes the sample month from AuditoriaDoMes, changes its own copy where needed, builds
// the report with MontarRelatorioMes, writes it with GravarRelatorioMesPdf and checks the text
// read back from the PDF.
class TesteRelatorioMesPdf : public QObject {
  Q_OBJECT
  QTemporaryDir pasta_;

 private slots:
  void cabecalhoLojasExcecoesEAssinatura() {
    const QString pdf = pasta_.filePath("mes.pdf");
    relatorio::GravarRelatorioMesPdf(pdf.toStdString(),
                                     exportacao::MontarRelatorioMes(AuditoriaDoMes(), kQuando));
    const int paginas = teste::PaginasDoPdf(pdf);
    QVERIFY2(paginas >= 1, qPrintable(QString::number(paginas)));
    // Pages are counted from 1, and each footer must also know the final number of pages.
    for (int p = 1; p <= paginas; ++p)
      QVERIFY(teste::TextoDoPdf(pdf, p).contains(QString("Página %1 de %2").arg(p).arg(paginas)));
    const QString primeira = teste::TextoDoPdf(pdf, 1);
    for (const char* t : {"Fechamento do mês", "Período:", "01/06/2024 a 08/06/2024", "Pastas:",
                          "/fiscal/loja-a", "/fiscal/loja-b", "Data e hora:", "02/07/2024 09:30:00",
                          "Filtro:", "nenhum: todos os documentos da auditoria",
                          "1 documento de homologação fora do relatório",
                          "Lojas:", "Padaria Boa Vista ME (07/06/2024 a 08/06/2024)"})
      QVERIFY2(primeira.contains(QString::fromUtf8(t)), t);
    const QString t = teste::TextoDoPdf(pdf);
    const QString lojaA = "Loja: Mercadinho São Jorge Ltda — CNPJ 11.222.333/0001-81";
    const QString lojaB = "Loja: Padaria Boa Vista ME — CNPJ 99.888.777/0001-66";
    QVERIFY2(t.contains(lojaA) && t.contains(lojaB), qPrintable(t));
    // The slices below rest on this order: with store B first, the length given to mid would be
    // negative and the slice would run to the end of the text.
    QVERIFY(t.indexOf(lojaA) < t.indexOf(lojaB));
    // Store A's exceptions between its heading and B's, whole keys, grouped amounts.
    const QString a = t.mid(t.indexOf(lojaA), t.indexOf(lojaB) - t.indexOf(lojaA));
    // The number in brackets is the count of rows in the section, so a row put in another section
    // changes a title here.
    for (const char* s :
         {"Resumo", "Divergentes (1)", "Não lançadas (1)", "Lançadas sem XML (1)",
          "Canceladas mas lançadas (1)", "Lacunas e inutilizações (1)", "Duplicadas (2)",
          "Achados da EFD (1)", "Lançadas pelo vNF (1)", "cancelada mas lançada", "faltando"})
      QVERIFY2(a.contains(QString::fromUtf8(s)), s);
    QVERIFY(a.contains(Q(Chave(kCnpjA, 1, 2))));
    QVERIFY(a.contains(Q(Chave(kCnpjA, 1, 20))));
    // A key of store B inside A's part would mean that documents are grouped under the wrong
    // store.
    QVERIFY(!a.contains(Q(Chave(kCnpjB, 2, 8))));
    // This slice runs to the end of the report, past B's own sections, so it proves only that the
    // texts come after B's heading.
    const QString b = t.mid(t.indexOf(lojaB));
    for (const char* s : {"Conflitos de numeração (2)", "Cancelamentos sem documento (1)",
                          "Anomalias (1)", "79,50", "inutilizada"})
      QVERIFY2(b.contains(QString::fromUtf8(s)), s);
    QVERIFY(t.contains("Achados sem loja"));
    QVERIFY(t.contains(QString::fromUtf8("O conteúdo não é XML")));
    QVERIFY(t.indexOf("Achados sem loja") < t.indexOf(QString::fromUtf8("Observações")));
    QVERIFY(t.contains("Contador (nome e CRC)"));
    QVERIFY(!t.contains(QString::fromUtf8("…")));  // nothing had to be shortened
  }

  // A section longer than a page goes on with its title and column titles.
  void secaoContinuaNaPaginaSeguinte() {
    auditoria::TResultadoAuditoria r = AuditoriaDoMes();
    // Adds 200 divergent documents, numbers 100 to 299, to the one the sample month has, hence
    // "Divergentes (201)" below.
    for (long n = 100; n < 300; ++n)
      r.Documentos.push_back(Doc(1, kCnpjA, "Mercadinho São Jorge Ltda", 1, n, 1000 + n,
                                 auditoria::stAutorizada, auditoria::ccDivergente, 1000));
    const QString pdf = pasta_.filePath("longo.pdf");
    relatorio::GravarRelatorioMesPdf(pdf.toStdString(), exportacao::MontarRelatorioMes(r, kQuando));
    const int paginas = teste::PaginasDoPdf(pdf);
    QVERIFY2(paginas >= 4, qPrintable(QString::number(paginas)));
    int continuacoes = 0;
    QString todas;
    // Starts at page 2, because the report's header belongs to the first page and must not come
    // back on the others.
    for (int p = 2; p <= paginas; ++p) {
      const QString t = teste::TextoDoPdf(pdf, p);
      if (t.contains(QString::fromUtf8("Divergentes (201) — continuação"))) {
        ++continuacoes;
        // A continued section repeats its column titles too, not just its own title.
        QVERIFY(t.contains(QString::fromUtf8("Valor lançado")));
      }
      QVERIFY(!t.contains("Data e hora:"));
    }
    // Two continuations mean that the section covers at least three pages, so continuing also
    // works from a page that is itself a continuation.
    QVERIFY2(continuacoes >= 2, qPrintable(QString::number(continuacoes)));
    const QString t = teste::TextoDoPdf(pdf);
    // Each added key is looked up in the whole text, so a row lost at a page break is found.
    for (long n = 100; n < 300; ++n)
      QVERIFY2(t.contains(Q(Chave(kCnpjA, 1, n))), qPrintable(Q(Chave(kCnpjA, 1, n))));
  }

  // A file name wider than the page is shortened in the middle; the key beside it never.
  void nomeLongoEncurtadoChaveInteira() {
    auditoria::TResultadoAuditoria r = AuditoriaDoMes();
    // The name ends in a recognisable "-fim.xml", so the checks can tell a cut in the middle,
    // which keeps the ending, from one at the end.
    r.Arquivos[1].Fonte.Nome = "a/" + std::string(400, 'x') + "-fim.xml";
    const QString pdf = pasta_.filePath("largo.pdf");
    relatorio::GravarRelatorioMesPdf(pdf.toStdString(), exportacao::MontarRelatorioMes(r, kQuando));
    const QString t = teste::TextoDoPdf(pdf);
    QVERIFY2(t.contains(QString::fromUtf8("…")), qPrintable(t));
    QVERIFY(t.contains("-fim.xml"));
    // The unbroken run of 400 must be gone, which shows that the "…" comes from this name being
    // cut.
    QVERIFY(!t.contains(QString(400, 'x')));
    QVERIFY(t.contains(Q(Chave(kCnpjA, 1, 2))));
    QVERIFY(t.contains(QString::fromUtf8("Diferença")));
  }

  void umaLojaNoCabecalho() {
    auditoria::TResultadoAuditoria r = AuditoriaDoMes();
    // Keeps the first six documents. With the conflicts and the EFD's divergent values cleared as
    // well, one store is left, so the header names it as "Emitente:" and no "Loja:" heading
    // appears.
    r.Documentos.resize(6);
    r.ConflitosNumeracao.clear();
    r.Efd->Resultado.valorDivergente.clear();
    const QString pdf = pasta_.filePath("uma.pdf");
    relatorio::GravarRelatorioMesPdf(pdf.toStdString(), exportacao::MontarRelatorioMes(r, kQuando));
    const QString t = teste::TextoDoPdf(pdf, 1);
    QVERIFY2(t.contains(QString::fromUtf8("Emitente:")) &&
                 t.contains(QString::fromUtf8("Mercadinho São Jorge Ltda")),
             qPrintable(t));
    QVERIFY(t.contains("11.222.333/0001-81"));
    QVERIFY(!t.contains("Loja:"));
    QVERIFY(!t.contains(QString::fromUtf8("Auditoria interrompida")));
    // The same data written again over the same file with only this flag changed, so the notice,
    // absent just before, can come from nothing else.
    r.Cancelada = true;
    relatorio::GravarRelatorioMesPdf(pdf.toStdString(), exportacao::MontarRelatorioMes(r, kQuando));
    QVERIFY(teste::TextoDoPdf(pdf, 1).contains(
        QString::fromUtf8("Auditoria interrompida: só o que foi lido antes da interrupção")));
  }
};

QTEST_MAIN(TesteRelatorioMesPdf)
#include "relatorio_mes_pdf_test.moc"
