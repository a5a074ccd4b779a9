#pragma once
// Loading helpers of the item and closing-group tests: fixtures, a small
// document built around given items or closing groups, and readable values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "nfe/NFeNotasFiscais.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace apoio {

inline std::string LerBytes(const std::filesystem::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  EXPECT_TRUE(arquivo) << caminho;
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

inline std::filesystem::path Fixture(std::string_view nome) {
  return std::filesystem::path(TESSARIN_FIXTURES_DIR) / nome;
}

// A minimal document of the given layout version and operation type, with
// `itens` between the parties and the totals and `fechamento` after them.
inline std::string Documento(std::string_view versao, std::string_view itens,
                             std::string_view fechamento = "", std::string_view tpNF = "1") {
  std::string d = R"(<NFe><infNFe Id="NFe35240512345678000190550010000000011000000019" versao=")";
  d.append(versao).append(R"("><ide><cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>1</nNF><tpNF>)");
  d.append(tpNF).append(
      "</tpNF></ide><emit><CNPJ>12345678000190</CNPJ><xNome>EMITENTE</xNome></emit>");
  d.append(itens).append("<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>");
  return d.append(fechamento).append("</infNFe></NFe>");
}

// One det element numbered `nItem` (as written) around `conteudo`.
inline std::string Item(std::string_view nItem, std::string_view conteudo) {
  return std::string(R"(<det nItem=")")
      .append(nItem)
      .append(R"(">)")
      .append(conteudo)
      .append("</det>");
}

// Loads `xml` (single-byte text) through the document set; the first document.
inline const nfe::TNFe& Carregar(nfe::TComponenteNFe& componente, std::string_view xml) {
  componente.NotasFiscais.Clear();
  componente.NotasFiscais.LoadFromString(Widen(xml));
  return componente.NotasFiscais[0].NFe();
}

inline std::string V(Currency valor) {
  return valor.ToString4();
}
inline std::string U8(TextoView texto) {
  return TextoToUtf8(texto);
}

}  // namespace apoio
