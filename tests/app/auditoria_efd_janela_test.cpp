// The folder audit window compared with an EFD file of our own, without a
// database: "Adicionar EFD…", the documents' "EFD" column, the "EFD" tab's
// lists and counts, its export read back, an unreadable EFD file.
#include <stdexcept>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "../auditoria/apoio/Documentos.h"
#include "AuditoriaJanelaTeste.h"
#include "ConfiguracoesTeste.h"
#include "DialogosTeste.h"
#include "ExportacoesTeste.h"
#include "app/JanelaAuditoria.h"

namespace {

using teste::Concluir;
using teste::Escrever;
using teste::TComponentesSemBanco;

std::string NFe(long numero, const std::string& vNF, int cStat = 100) {
  docs::NFe n = docs::Nota(docs::Chave(65, 1, numero), 65, 1, numero, cStat);
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

// A C100 of an own NFC-e, regular (COD_SIT 00), issued 10/06/2024.
std::string C100(long numero, const std::string& valor) {
  return "|C100|1|0||65|00|1|" + std::to_string(numero) + "|" + docs::Chave(65, 1, numero) +
         "|10062024||" + valor + "|0|0,00|0,00|" + valor + "|9|0,00|0,00|0,00|" + valor +
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n";
}

// June 2024 of the documents' issuer, in ISO-8859-1: 101 alike, 102 of another
// value, 103 (cancelled in its XML) as regular, 104 missing, 109 without XML,
// and a line cut short.
std::string Efd() {
  return "|0000|017|0|01062024|30062024|LOJA EXEMPLO S\xC3O JO\xC3O|" + docs::kCnpj +
         "||SP|1|3550308|||A|1|\r\n|C001|0|\r\n" + C100(101, "10,00") + C100(102, "21,50") +
         C100(103, "30,00") + "|C100|1|\r\n" + C100(109, "9,00") + "|C990|7|\r\n|9999|9|\r\n";
}

// "Número|EFD" of every row of the documents' grid.
QStringList ColunaEfd(TJanelaAuditoria& j) {
  const QAbstractItemModel* m = j.findChild<QTableView*>("GradeDocumentos")->model();
  QStringList r;
  for (int i = 0; i < m->rowCount(); ++i)
    r << m->index(i, TModeloDocumentosAuditoria::Coluna(exportacao::caNumero)).data().toString() +
             "|" +
             m->index(i, TModeloDocumentosAuditoria::Coluna(exportacao::caEfd)).data().toString();
  return r;
}

QTreeWidget* Lista(TJanelaAuditoria& j, exportacao::TGrupoEfd grupo) {
  return j.findChild<QTreeWidget*>(QStringLiteral("Efd_%1").arg(int(grupo)));
}

// Each row's cells, "|"-joined.
QStringList Itens(QTreeWidget* lista) {
  QStringList r;
  for (int i = 0; i < lista->topLevelItemCount(); ++i) {
    QStringList celulas;
    for (int c = 0; c < lista->columnCount(); ++c) celulas << lista->topLevelItem(i)->text(c);
    r << celulas.join('|');
  }
  return r;
}

QString Titulo(TJanelaAuditoria& j, exportacao::TGrupoEfd grupo) {
  return j.findChild<QLabel*>(QStringLiteral("TituloEfd_%1").arg(int(grupo)))->text();
}

QString K(long numero) {
  return QString::fromStdString(docs::Chave(65, 1, numero));
}

}  // namespace

class TesteJanelaAuditoriaEfd : public QObject {
  Q_OBJECT

  teste::ConfiguracoesTemporarias configuracoes_;  // before any window
  QTemporaryDir pasta_, efds_, destino_;
  QString efd_;
  TComponentesSemBanco componentes_;

  // The window on the folder, its first audit done, then the EFD files given.
  std::unique_ptr<TJanelaAuditoria> AbrirComEfd(TDialogosTeste& dialogos, const QStringList& efds) {
    auto j = std::make_unique<TJanelaAuditoria>(componentes_, dialogos, pasta_.path());
    if (!Concluir(*j)) qFatal("the audit did not end");
    dialogos.respostasAbrir << efds;
    QTest::mouseClick(j->findChild<QPushButton*>("BotaoAdicionarEfd"), Qt::LeftButton);
    if (!Concluir(*j)) qFatal("the audit with the EFD did not end");
    return j;
  }

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Escrever(pasta_.filePath("101.xml"), NFe(101, "10.00"));
    Escrever(pasta_.filePath("102.xml"), NFe(102, "20.00"));
    Escrever(pasta_.filePath("103.xml"), NFe(103, "30.00", 101));
    Escrever(pasta_.filePath("104.xml"), NFe(104, "40.00"));
    efd_ = efds_.filePath("junho.txt");
    Escrever(efd_, Efd());
  }

  // Before any EFD file the column is empty and the tab says how to give one;
  // cancelling the dialog changes nothing.
  void semEfd() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    QCOMPARE(ColunaEfd(j), QStringList({"101|", "102|", "103|", "104|"}));
    QVERIFY(!j.Resultado().Efd);
    QVERIFY(!j.findChild<QLabel*>("AvisoSemEfd")->isHidden());
    QTest::mouseClick(j.findChild<QPushButton*>("BotaoAdicionarEfd"), Qt::LeftButton);
    QCOMPARE(dialogos.titulosAbrir, QStringList("Arquivos da EFD ICMS/IPI"));
    QVERIFY(!j.Auditando());
    QVERIFY(j.Efds().isEmpty());
  }

  // The EFD column and every list of the "EFD" tab, with its count.
  void colunaEAbaEfd() {
    TDialogosTeste dialogos;
    auto j = AbrirComEfd(dialogos, {efd_});
    QCOMPARE(j->Efds(), QStringList(efd_));
    QVERIFY(j->Resultado().Efd);
    QCOMPARE(ColunaEfd(*j),
             QStringList({"101|00 regular", "102|00 regular", "103|00 regular", "104|ausente"}));
    QVERIFY2(j->findChild<QLabel*>("StatusAuditoria")->text().contains("1 arquivos EFD"),
             qPrintable(j->findChild<QLabel*>("StatusAuditoria")->text()));
    QVERIFY(j->findChild<QLabel*>("AvisoSemEfd")->isHidden());
    using namespace exportacao;
    QCOMPARE(Itens(Lista(*j, geArquivos)),
             QStringList(efd_ + "||11.222.333/0001-81" +
                         "|LOJA EXEMPLO SÃO JOÃO, versão 017, original, de 01/06/2024 a "
                         "30/06/2024, 4 documentos, 1 "
                         "linhas com erro||"));
    QCOMPARE(
        Itens(Lista(*j, geErros)),
        QStringList(efd_ + "|6||registro C100: o registro C100 termina antes de IND_EMIT (campo "
                           "3)||"));
    QCOMPARE(
        Itens(Lista(*j, geEscrituradasSemXml)),
        QStringList(efd_ + "|7|" + K(109) + "|modelo 65, série 1, número 109, situação 00||9,00"));
    QCOMPARE(Itens(Lista(*j, geXmlSemEscrituracao)).size(), 1);
    QVERIFY(Itens(Lista(*j, geXmlSemEscrituracao))[0].endsWith(
        "104.xml||" + K(104) + "|número 104, ausente em " + efd_ + "||40,00"));
    QCOMPARE(Itens(Lista(*j, geSituacaoDivergente)),
             QStringList(efd_ + "|5|" + K(103) +
                         "|situação diferente: modelo 65, série 1, número 103, XML cancelada, EFD "
                         "00 regular||"));
    QCOMPARE(Itens(Lista(*j, geValorDivergente)),
             QStringList(efd_ + "|4|" + K(102) + "|valor do XML 20,00, na EFD 21,50||21,50"));
    QCOMPARE(Itens(Lista(*j, geTotais)),
             QStringList("|||emissão própria, situação 00 regular|4|70,50"));
    // Each group with the titles of its columns; those it does not use hidden.
    QCOMPARE(Lista(*j, geSituacaoDivergente)->headerItem()->text(3), QString("Divergência"));
    QVERIFY(Lista(*j, geTotais)->isColumnHidden(0));
    QVERIFY(!Lista(*j, geTotais)->isColumnHidden(4));
    QCOMPARE(Itens(Lista(*j, geTresVias)),
             QStringList({"|||XML sim, banco sim, EFD sim|0|", "|||XML sim, banco sim, EFD não|0|",
                          "|||XML sim, banco não, EFD sim|3|", "|||XML sim, banco não, EFD não|1|",
                          "|||XML não, banco sim, EFD sim|0|", "|||XML não, banco sim, EFD não|0|",
                          "|||XML não, banco não, EFD sim|1|"}));
    QCOMPARE(Titulo(*j, geValorDivergente), QString("<b>Valor divergente</b> (1)"));
    QCOMPARE(Titulo(*j, geTresVias), QString("<b>Três vias</b> (7)"));
    // The same file again is not added twice.
    dialogos.respostasAbrir << QStringList(efd_);
    QTest::mouseClick(j->findChild<QPushButton*>("BotaoAdicionarEfd"), Qt::LeftButton);
    QVERIFY(Concluir(*j));
    QCOMPARE(j->Efds(), QStringList(efd_));
    QCOMPARE(j->Resultado().Efd->Arquivos.size(), std::size_t{1});
  }

  // "Exportar…" on the "EFD" tab writes what it shows; the CSV read back.
  void exportaAbaEfd() {
    TDialogosTeste dialogos;
    auto j = AbrirComEfd(dialogos, {efd_});
    j->findChild<QTabWidget*>("Abas")->setCurrentIndex(3);
    QCOMPARE(j->findChild<QTabWidget*>("Abas")->tabText(3), QString("EFD"));
    const QString csv = destino_.filePath("efd.csv");
    dialogos.respostasSalvar << csv;
    QTest::mouseClick(j->findChild<QPushButton*>("BotaoExportar"), Qt::LeftButton);
    QCOMPARE(dialogos.caixas.size(), std::size_t{1});  // the confirmation naming the file
    QVERIFY(!dialogos.caixas[0].erro);
    QVERIFY2(dialogos.caixas[0].texto.contains("efd.csv"), qPrintable(dialogos.caixas[0].texto));
    QVERIFY(QFileInfo(dialogos.propostasSalvar.value(0)).fileName().startsWith("auditoria-efd-"));
    const teste::Csv lido = teste::LerCsv(csv);
    QVERIFY(lido.bom);
    // Rows by group: the header names the columns; each group's rows as on screen.
    qsizetype cabecalho = -1;
    for (qsizetype i = 0; i < lido.linhas.size(); ++i)
      if (lido.linhas[i].value(0) == "Grupo") cabecalho = i;
    QVERIFY(cabecalho >= 0);
    QCOMPARE(lido.linhas[cabecalho], QStringList({"Grupo", "Arquivo", "Linha", "Chave", "Descrição",
                                                  "Quantidade", "Valor"}));
    QMap<QString, int> porGrupo;
    QStringList valor;
    for (qsizetype i = cabecalho + 1; i < lido.linhas.size(); ++i) {
      const QStringList& l = lido.linhas[i];
      if (l.size() != 7) continue;  // the summary after the rows
      ++porGrupo[l[0]];
      if (l[0] == "Valor divergente") valor = l;
    }
    QCOMPARE(porGrupo.value("Arquivos EFD"), 1);
    QCOMPARE(porGrupo.value("Erros EFD"), 1);
    QCOMPARE(porGrupo.value("Escrituradas sem XML"), 1);
    QCOMPARE(porGrupo.value("XML sem escrituração"), 1);
    QCOMPARE(porGrupo.value("Situação divergente"), 1);
    QCOMPARE(porGrupo.value("Valor divergente"), 1);
    QCOMPARE(porGrupo.value("Totais por situação na EFD"), 1);
    QCOMPARE(porGrupo.value("Três vias"), 7);
    QCOMPARE(valor, QStringList({"Valor divergente", efd_, "4", K(102),
                                 "valor do XML 20,00, na EFD 21,50", "", "21,50"}));
    QCOMPARE(teste::Numero(valor[6]), 21.5);
    // The documents' export carries the EFD column.
    j->findChild<QTabWidget*>("Abas")->setCurrentIndex(0);
    const QString documentos = destino_.filePath("documentos.csv");
    dialogos.respostasSalvar << documentos;
    QTest::mouseClick(j->findChild<QPushButton*>("BotaoExportar"), Qt::LeftButton);
    const teste::Csv docs = teste::LerCsv(documentos);
    QStringList efd;
    bool depoisDoCabecalho = false;
    for (const QStringList& l : docs.linhas) {
      if (depoisDoCabecalho && l.size() == int(exportacao::caEfd) + 1)
        efd << l[exportacao::caNumero] + "|" + l[exportacao::caEfd];
      if (l.value(0) == "Arquivo") {
        QCOMPARE(l.value(exportacao::caEfd), QString("EFD"));
        depoisDoCabecalho = true;
      }
    }
    QCOMPARE(efd, QStringList({"101|00", "102|00", "103|00", "104|ausente"}));
  }

  // A file that cannot be read is named in the status line; the others are compared.
  void arquivoIlegivel() {
    TDialogosTeste dialogos;
    const QString falta = efds_.filePath("nao-existe.txt");
    auto j = AbrirComEfd(dialogos, {falta, efd_});
    const QString status = j->findChild<QLabel*>("StatusAuditoria")->text();
    QVERIFY2(status.contains("nao-existe.txt"), qPrintable(status));
    QVERIFY(j->Resultado().Efd);
    QCOMPARE(j->Resultado().Efd->Arquivos.size(), std::size_t{1});
    QCOMPARE(ColunaEfd(*j),
             QStringList({"101|00 regular", "102|00 regular", "103|00 regular", "104|ausente"}));
  }

  // A picture of the "EFD" tab, for people to look at.
  void capturaDeTela() {
    TDialogosTeste dialogos;
    auto j = AbrirComEfd(dialogos, {efd_});
    j->resize(1240, 760);
    j->show();
    j->findChild<QTabWidget*>("Abas")->setCurrentIndex(3);
    QApplication::processEvents();
    const QString imagem = QStringLiteral(TESSARIN_APP_BUILD_DIR "/auditoria-efd.png");
    QFile::remove(imagem);
    QVERIFY(j->grab().save(imagem));
    QCOMPARE(QImage(imagem).size(), j->size());
  }
  // A voided number the EFD books (COD_SIT 05) without a voiding XML, in words.
  void inutilizacaoSemXmlEmPalavras() {
    const QString efd = efds_.filePath("inutilizada.txt");
    Escrever(efd, "|0000|017|0|01062024|30062024|LOJA|" + docs::kCnpj +
                      "||SP|1|3550308|||A|1|\r\n|C001|0|\r\n" + C100(101, "10,00") +
                      "|C100|1|0||65|05|1|200|||||||||||||||||||||\r\n|C990|4|\r\n|9999|6|\r\n");
    TDialogosTeste dialogos;
    auto j = AbrirComEfd(dialogos, {efd});
    QCOMPARE(Itens(Lista(*j, exportacao::geSituacaoDivergente)),
             QStringList(efd + "|4||inutilização sem XML: modelo 65, série 1, número 200, EFD 05 "
                               "numeração inutilizada||"));
  }
  // The EFD dialog opens in the audited folder, then where the last EFD file was.
  void dialogoAbreOndeEstava() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Tessarin", "Tessarin")
        .remove("auditoria/efd");  // the other cases chose files before
    TDialogosTeste dialogos;
    auto j = AbrirComEfd(dialogos, {efd_});
    QCOMPARE(dialogos.pastasAbrir.value(0), QDir(pasta_.path()).absolutePath());
    j->AdicionarEfd();  // cancelled: no answer left
    QCOMPARE(dialogos.pastasAbrir.value(1), QDir(efds_.path()).absolutePath());
  }
};

QTEST_MAIN(TesteJanelaAuditoriaEfd)
#include "auditoria_efd_janela_test.moc"
