/*
 * Builds the grid's starting columns and, on a title click, changes their titles, fonts and
 * colours together with the table's ordering. The table's current ordering field decides the
 * marker, so no click state is kept apart from the columns and the table.
 */
#include "app/ColunasGrid.h"

namespace {

const QString kAcima = QStringLiteral(" \u25B2");
const QString kAbaixo = QStringLiteral(" \u25BC");

bool Marcado(const QString& titulo) {
  return titulo.contains(QChar(0x25B2)) || titulo.contains(QChar(0x25BC));
}

QString SemMarcadores(QString titulo) {
  return titulo.remove(kAbaixo).remove(kAcima);
}

TColunaGrid Coluna(std::string_view campo, const char* titulo, int largura, int exibicao = 0) {
  TColunaGrid c;
  c.NomeCampo = std::string(campo);
  // The view's length is passed because a string_view need not end in a null.
  c.Titulo = titulo ? QString::fromUtf8(titulo) : QString::fromUtf8(campo.data(), campo.size());
  c.AlturaFonte = kAlturaFonteTitulo;
  c.Largura = largura;
  c.LarguraExibicao = exibicao;
  return c;
}

}  // namespace

std::vector<TColunaGrid> ColunasIniciais() {
  return {
      Coluna(run::kCampoNumeroNota, "Número", 59), Coluna(run::kCampoSerieNota, "Série", 45),
      Coluna(run::kCampoChave, nullptr, 481),      Coluna(run::kCampoValor, nullptr, 0, 14),
      Coluna(run::kCampoConsistente, "OK", 45),
  };
}

void ClicarTitulo(std::vector<TColunaGrid>& colunas, std::size_t clicada, run::TTabelaXML& tabela) {
  TColunaGrid& c = colunas.at(clicada);
  for (TColunaGrid& k : colunas) {
    // Titles, not positions, recognise the clicked column.
    if (k.Titulo == c.Titulo) {
      // Exact comparison: "NUMERONOTA" is not yet the ordering of "NumeroNota".
      if (tabela.IndexFieldNames() == c.NomeCampo) {
        k.Titulo = SemMarcadores(k.Titulo) + kAbaixo;
      } else {
        // Added only when the marker first appears, -13 to -12, so repeated clicks do not pile up;
        // losing the marker takes it back.
        if (!Marcado(k.Titulo)) k.AlturaFonte += 1;
        k.Titulo = SemMarcadores(k.Titulo) + kAcima;
      }
      k.Cor = TCorCelula::Dica;
    } else {
      if (Marcado(k.Titulo)) k.AlturaFonte -= 1;
      k.Titulo = SemMarcadores(k.Titulo);
      k.Cor = TCorCelula::Branca;
    }
  }
  // Set last, since the loop reads the previous ordering: with another field in force, a first
  // click on Número gives ▲ and the next gives ▼.
  tabela.SetIndexFieldNames(c.NomeCampo);
}
