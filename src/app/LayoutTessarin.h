#pragma once
// Places and sizes of the window's controls, in pixels of its client area,
// and the fonts by their heights (negative pixel counts).
#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringView>

inline constexpr QSize kTamanhoCliente{780, 430};
inline constexpr QRect kLugarButton1{8, 8, 169, 25};
inline constexpr QRect kLugarButton2{183, 8, 169, 25};
inline constexpr QRect kLugarLista{8, 39, 764, 303};  // FileListBox1 and DBGrid1
inline constexpr QRect kLugarRadioButton1{384, 10, 113, 17};
inline constexpr QRect kLugarRadioButton2{503, 10, 90, 17};
inline constexpr QRect kLugarCbxTipoXML{616, 8, 156, 24};
inline constexpr QRect kLugarGauge1{8, 348, 764, 41};
inline constexpr QRect kLugarLabel1{11, 396, 209, 25};
inline constexpr QRect kLugarLabel2{473, 396, 209, 25};
inline constexpr int kAlturaItemLista = 13;

// Where Tahoma or Arial is missing, faces of about their widths, so that
// titles fit the designed column widths; the system's sans-serif otherwise.
inline void SubstituirFontesAusentes() {
  QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans Condensed"),
                                                        QStringLiteral("Liberation Sans")});
  QFont::insertSubstitutions(QStringLiteral("Arial"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
}

// `familia` at `altura` pixels of character height; the closest sans-serif
// face where the family is not installed.
inline QFont Fonte(QStringView familia, int altura, bool negrito) {
  QFont f(familia.toString());
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(-altura);
  f.setBold(negrito);
  return f;
}
