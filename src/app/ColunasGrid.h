#pragma once
// The results grid's columns: what each shows and the state that a click on
// a title changes (marker, title font height, cell colour).
#include <cstddef>
#include <string>
#include <vector>

#include <QString>

#include "run/TabelaXML.h"

enum class TCorCelula {
  Padrao,  // the grid's default, until the first title click
  Branca,  // unmarked columns after a click
  Dica,    // the marked column: the system's tooltip background
};

struct TColunaGrid {
  std::string NomeCampo;  // field of TBXML shown
  QString Titulo;         // visible title, marker included
  int AlturaFonte = -13;  // title font height, negative pixel count
  TCorCelula Cor = TCorCelula::Padrao;
  int Largura = 0;          // pixels; 0 = from LarguraExibicao
  int LarguraExibicao = 0;  // display width in characters
};

inline constexpr int kAlturaFonteTitulo = -13;

// The five columns at design time, in the table's field order. A column
// without a design caption shows its field name.
std::vector<TColunaGrid> ColunasIniciais();

// A click on the title of column `clicada`: marks it (" ▲" the first time,
// " ▼" while it stays the ordering column), unmarks the others and orders
// the table by its field.
void ClicarTitulo(std::vector<TColunaGrid>& colunas, std::size_t clicada, run::TTabelaXML& tabela);
