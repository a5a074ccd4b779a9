#pragma once
// Readers of the exports for the window tests: the CSV as a spreadsheet
// reads it, and the output of the external readers (pdftotext, python3).
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace teste {

// Standard output of a program; fails the test when it does not run.
inline QString Rodar(const QString& programa, const QStringList& argumentos) {
  QProcess p;
  p.start(programa, argumentos);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    qWarning("%s failed: %s", qPrintable(programa), p.readAllStandardError().constData());
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF as pdftotext lays it out; of one page when `pagina` > 0.
inline QString TextoDoPdf(const QString& pdf, int pagina = 0) {
  QStringList argumentos = {"-layout"};
  if (pagina > 0) argumentos << "-f" << QString::number(pagina) << "-l" << QString::number(pagina);
  return Rodar("pdftotext", argumentos << pdf << "-");
}

// The pages of a PDF as pdfinfo counts them; -1 when it says nothing.
inline int PaginasDoPdf(const QString& pdf) {
  for (const QString& l : Rodar("pdfinfo", {pdf}).split('\n'))
    if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
  return -1;
}

// The CSV as a spreadsheet reads it: the byte-order mark, CR LF lines, ";"
// fields, quoted fields; amounts with a decimal comma become numbers.
struct Csv {
  bool bom = false;
  QList<QStringList> linhas;
};

inline Csv LerCsv(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(arquivo));
  QByteArray bytes = f.readAll();
  Csv r;
  r.bom = bytes.startsWith("\xEF\xBB\xBF");
  if (r.bom) bytes.remove(0, 3);
  const QString texto = QString::fromUtf8(bytes);
  QStringList campos;
  QString campo;
  bool aspas = false;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (aspas) {
      if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"')
        campo += c, ++i;
      else if (c == u'"')
        aspas = false;
      else
        campo += c;
    } else if (c == u'"') {
      aspas = true;
    } else if (c == u';') {
      campos << campo, campo.clear();
    } else if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') {
      campos << campo, campo.clear();
      r.linhas << campos, campos.clear();
      ++i;
    } else {
      campo += c;
    }
  }
  if (!campo.isEmpty() || !campos.isEmpty()) qFatal("last line without CR LF");
  return r;
}

inline double Numero(const QString& decimalComVirgula) {
  bool ok = false;
  const double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(decimalComVirgula, &ok);
  if (!ok) qFatal("not a number: %s", qPrintable(decimalComVirgula));
  return v;
}

}  // namespace teste
