// The folder audit mapped into exportable tables: each document's result,
// unreadable files as rows, absent amounts left empty (and not summed), the
// findings naming their files, the values per day.
#include <gtest/gtest.h>

#include "exportacao/Csv.h"
#include "exportacao/TabelaAuditoria.h"

namespace {

using namespace exportacao;
using namespace auditoria;

// Takes whole reais: C(20) prints as 20,00.
Currency C(std::int64_t reais) {
  return Currency::FromInt(reais);
}

TArquivoAuditado Arquivo(const std::string& nome) {
  TArquivoAuditado a;
  // Two different texts on purpose: the tables and the search use Nome, so a row showing
  // "/pasta/1.xml" would reveal that the full path was taken.
  a.Fonte.Caminho = "/pasta/" + nome;
  a.Fonte.Nome = "pasta/" + nome;
  a.Tipo = tqNFCe;
  return a;
}

TDocumentoAuditado Documento(std::size_t arquivo, std::int64_t numero, Currency valor,
                             TSituacao situacao, std::optional<TConciliacao> conciliacao,
                             std::optional<Currency> banco) {
  TDocumentoAuditado d;
  d.Arquivo = arquivo;
  d.chave = "K" + std::to_string(numero);
  d.serie = 1;
  d.numero = numero;
  // Spreads the documents over two days: even numbers fall on 10 June and odd ones on 11 June. The
  // values per day rely on this.
  d.emissao = EncodeDate(2024, 6, 10 + static_cast<int>(numero % 2));
  d.valor = valor;
  d.situacao = situacao;
  d.conciliacao = conciliacao;
  d.valor_banco = banco;
  // The difference is the document's value minus the booked one, 20 - 21 = -1 for document 2.
  // Without a booked value it stays absent, which is not the same as zero.
  if (banco) d.diferenca = valor - *banco;
  return d;
}

// Document i belongs to file i, and the sixth file has none. The five documents give five
// different results and the unreadable file a sixth, so each result seen with the books occurs
// once.
TResultadoAuditoria Resultado() {
  TResultadoAuditoria r;
  r.Pastas = {"/pasta", "/outra"};
  r.ComBanco = true;
  for (const char* n : {"1.xml", "2.xml", "3.xml", "4.xml", "5.xml", "ruim.xml"})
    r.Arquivos.push_back(Arquivo(n));
  // An unreadable file needs its type, its message and its index in Erros.
  r.Arquivos[5].Tipo = tqErro;
  r.Arquivos[5].Erro = "O conteúdo não é XML";
  r.Erros = {5};
  r.Documentos = {
      Documento(0, 1, C(10), stAutorizada, ccConferida, C(10)),
      Documento(1, 2, C(20), stAutorizada, ccDivergente, C(21)),
      Documento(2, 3, C(30), stAutorizada, ccNaoLancada, std::nullopt),
      Documento(3, 4, C(40), stCancelada, ccCanceladaLancada, C(40)),
      Documento(4, 5, C(50), stCancelada, ccCancelada, std::nullopt),
  };
  return r;
}

TEST(TabelaAuditoria, EveryDocumentThenEveryUnreadableFileWithItsResult) {
  const TResultadoAuditoria r = Resultado();
  const std::vector<TLinhaAuditoria> linhas = LinhasDaAuditoria(r);
  ASSERT_EQ(linhas.size(), 6u);
  const TResultadoLinha esperado[] = {rlConferida,        rlDivergente, rlNaoLancada,
                                      rlCanceladaLancada, rlCancelada,  rlErro};
  // Documents come first and unreadable files after them. In this fixture that makes the row
  // number equal to the file's index, and only the last row lacks a document.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(linhas[i].Resultado, esperado[i]) << i;
    EXPECT_EQ(linhas[i].Arquivo, i);
    EXPECT_EQ(linhas[i].Documento.has_value(), i < 5);
  }
  const TTabelaExportavel t = TabelaDaAuditoria(r, TDataHora{2026, 12, 15, 10, 0, 0});
  EXPECT_EQ(t.Pasta, "/pasta; /outra");
  EXPECT_EQ(t.Titulo, "Auditoria da pasta");
  std::vector<std::string> csv;
  for (const TLinha& l : t.Linhas) {
    std::string linha;
    for (const TCelula& c : l) linha += CampoCsv(c) + ";";
    csv.push_back(linha);
  }
  // The unreadable file fills four columns: its name, "erro" as status and as result, and the
  // message. Number, series, key and amounts stay empty instead of showing zeros.
  EXPECT_EQ(csv,
            (std::vector<std::string>{
                "pasta/1.xml;1;1;K1;autorizada;\"10,00\";\"10,00\";\"0,00\";conferida;;",
                "pasta/2.xml;2;1;K2;autorizada;\"20,00\";\"21,00\";\"-1,00\";divergente;;",
                "pasta/3.xml;3;1;K3;autorizada;\"30,00\";;;não lançada;;",
                "pasta/4.xml;4;1;K4;cancelada;\"40,00\";\"40,00\";\"0,00\";cancelada mas lançada;;",
                "pasta/5.xml;5;1;K5;cancelada;\"50,00\";;;cancelada;;",
                "pasta/ruim.xml;;;;erro;;;;erro;O conteúdo não é XML;",
            }));
  // Absent amounts are not summed; every result is summarised, "sem banco" only without books.
  const TResumo resumo = Resumir(t);
  EXPECT_EQ(resumo.Total.Quantidade, 6u);
  // Values add up to 10 + 20 + 30 + 40 + 50 = 150 and booked ones to 10 + 21 + 40 = 71. The
  // differences give 0 - 1 + 0 = -1 and not 150 - 71, because documents 3 and 5 have no booked
  // value to compare.
  EXPECT_EQ(resumo.Total.Somas, (std::vector<Currency>{C(150), C(71), C(-1)}));
  ASSERT_EQ(resumo.Situacoes.size(), 6u);
  EXPECT_EQ(resumo.Situacoes[2].Situacao, "não lançada");
  // A status whose amounts are all absent still gets its sums, as zeros.
  EXPECT_EQ(resumo.Situacoes[2].Somas, (std::vector<Currency>{C(30), C(0), C(0)}));
}

TEST(TabelaAuditoria, WithoutTheBooksDocumentsAreSemBancoOrCancelada) {
  TResultadoAuditoria r = Resultado();
  r.ComBanco = false;
  // Clears what only the books can give. Cancellation comes from the document's own status, so 4
  // and 5 become "cancelada" while the other three become "sem banco".
  for (TDocumentoAuditado& d : r.Documentos)
    d.conciliacao.reset(), d.valor_banco.reset(), d.diferenca.reset();
  std::vector<TResultadoLinha> resultados;
  for (const TLinhaAuditoria& l : LinhasDaAuditoria(r)) resultados.push_back(l.Resultado);
  EXPECT_EQ(resultados, (std::vector<TResultadoLinha>{rlSemBanco, rlSemBanco, rlSemBanco,
                                                      rlCancelada, rlCancelada, rlErro}));
  EXPECT_EQ(TabelaDaAuditoria(r, {}).OrdemSituacoes.back(), "sem banco");
}

struct CasoFiltro {
  const char* nome;
  std::vector<TResultadoLinha> escondidos;
  std::string busca;
  bool comBanco;
  // Both texts are empty when there is nothing to say: filtro names the results shown and hidden,
  // omitidas counts the rows left out by result.
  std::string filtro, omitidas;
  std::vector<std::string> resumidos;  // the statuses the summary lists
};

class FiltroDaAuditoria : public ::testing::TestWithParam<CasoFiltro> {};

// What the window's filter left out is said in the header, and the summary
// lists only what the file holds: no "conferida 0" for conferidas hidden.
TEST_P(FiltroDaAuditoria, TheHeaderSaysWhatWasLeftOut) {
  const CasoFiltro& c = GetParam();
  TResultadoAuditoria r = Resultado();
  r.ComBanco = c.comBanco;
  // Without reconciliation the rows can only be sem banco, cancelada or erro, which is what the
  // last case counts on.
  if (!r.ComBanco)
    for (TDocumentoAuditado& d : r.Documentos) d.conciliacao.reset(), d.valor_banco.reset();
  // Starts with every result switched on, so a case lists only what it hides.
  TFiltroDocumentos filtro;
  for (TResultadoLinha e : c.escondidos) filtro.Mostrar[e] = false;
  filtro.Busca = c.busca;
  // The rows the window would show: switched on, holding the text in the file's name.
  std::vector<TLinhaAuditoria> linhas;
  for (const TLinhaAuditoria& l : LinhasDaAuditoria(r))
    if (filtro.Mostrar[l.Resultado] &&
        r.Arquivos[l.Arquivo].Fonte.Nome.find(c.busca) != std::string::npos)
      linhas.push_back(l);
  // This overload takes rows already filtered and does not filter again. The filter passed with
  // them serves the header, and the omitted counts come from setting these rows against the whole
  // audit, so the rows and the filter must agree.
  const TTabelaExportavel t = TabelaDaAuditoria(r, linhas, {}, filtro);
  EXPECT_EQ(t.Filtro, c.filtro);
  EXPECT_EQ(t.Busca, c.busca);
  EXPECT_EQ(t.Omitidas, c.omitidas);
  std::vector<std::string> resumidos;
  for (const TResumoSituacao& s : Resumir(t).Situacoes) resumidos.push_back(s.Situacao);
  EXPECT_EQ(resumidos, c.resumidos);
  // Holds for an empty table too: in "hidden_and_searched" only ruim.xml matches the text, but its
  // result is hidden, so the total is 0.
  EXPECT_EQ(Resumir(t).Total.Quantidade, linhas.size());
}

// A search alone leaves the filter text empty, as it is told in Busca, yet it still counts as
// omission: "3.xml" keeps one row of six and names the other five. The filter text mentions only
// results that can occur, so "sem banco" is missing with the books and the reconciled results are
// missing without them.
const CasoFiltro kCasosFiltro[] = {
    {"no_filter",
     {},
     "",
     true,
     "",
     "",
     {"conferida", "divergente", "não lançada", "cancelada", "cancelada mas lançada", "erro"}},
    {"conferida_hidden",
     {rlConferida},
     "",
     true,
     "mostra divergente, não lançada, cancelada, cancelada mas lançada, erro; esconde conferida",
     "1 conferida",
     {"divergente", "não lançada", "cancelada", "cancelada mas lançada", "erro"}},
    {"search_only",
     {},
     "3.xml",
     true,
     "",
     "1 conferida, 1 divergente, 1 cancelada, 1 cancelada mas lançada, 1 erro",
     {"não lançada"}},
    {"hidden_and_searched",
     {rlNaoLancada, rlErro},
     "ruim",
     true,
     "mostra conferida, divergente, cancelada, cancelada mas lançada; esconde não lançada, erro",
     "1 conferida, 1 divergente, 1 não lançada, 1 cancelada, 1 cancelada mas lançada, 1 erro",
     {}},
    {"without_the_books_only_what_can_occur",
     {rlSemBanco},
     "",
     false,
     "mostra cancelada, erro; esconde sem banco",
     "3 sem banco",
     {"cancelada", "erro"}},
};

INSTANTIATE_TEST_SUITE_P(TabelaAuditoria, FiltroDaAuditoria, ::testing::ValuesIn(kCasosFiltro),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(TabelaAuditoria, AnEmptyCellFitsOnlyNumberAndAmountColumns) {
  TTabelaExportavel t;
  t.Colunas = {
      {"Situação", TTipoColuna::Texto}, {"N", TTipoColuna::Inteiro}, {"V", TTipoColuna::Moeda}};
  t.Linhas = {{std::string("x"), std::monostate{}, std::monostate{}}};
  EXPECT_NO_THROW(Validar(t));
  // The other two cells are valid for their columns, so the exception can only come from the empty
  // text cell.
  t.Linhas = {{std::monostate{}, std::int64_t{1}, C(1)}};
  EXPECT_THROW(Validar(t), EExportacao);
}

TEST(TabelaAuditoria, FindingsNameTheirFiles) {
  TResultadoAuditoria r = Resultado();
  // The numbers in braces are file indexes: 0 and 1 become "pasta/1.xml | pasta/2.xml" in the row.
  r.Duplicadas = {{"K1", {0, 1}}};
  r.ConflitosNumeracao = {{"11222333000181", 65, 1, 7, {"KA", "KB"}, {2, 3}}};
  TLacuna lacuna;
  lacuna.cnpj_emitente = "11222333000181";
  lacuna.modelo = 65;
  lacuna.serie = 1;
  lacuna.inicio = 6;
  lacuna.fim = 9;
  // Selects the title "Lacunas inutilizadas", and the index below gives the file shown beside it.
  // The range includes both ends, 6 to 9.
  lacuna.Inutilizada = true;
  lacuna.Arquivo = 4;
  r.Lacunas = {lacuna};
  // Known only from the books, so the file column stays empty. This is the one finding here that
  // carries an amount.
  r.LancadasSemXml = {{"K99", C(12)}};
  r.EventosSemDocumento = {{1, "K77", "110111", 135}};
  // Five kinds are added above but six rows come out: the unreadable file is already in the shared
  // fixture and is listed last.
  const std::vector<TAchado> a = AchadosDaAuditoria(r);
  const TTabelaExportavel t = TabelaDeAchados(r, a, {});
  std::vector<std::string> linhas;
  for (const TLinha& l : t.Linhas) {
    std::string linha;
    for (const TCelula& c : l) linha += CampoCsv(c) + ";";
    linhas.push_back(linha);
  }
  EXPECT_EQ(
      linhas,
      (std::vector<std::string>{
          "Duplicadas;pasta/1.xml | pasta/2.xml;K1;a mesma chave em 2 arquivos;;",
          "Conflitos de numeração;pasta/3.xml | pasta/4.xml;KA | KB;\"CNPJ 11222333000181, "
          "modelo 65, série 1: número 7 com 2 chaves\";;",
          "Lacunas inutilizadas;pasta/5.xml;;\"CNPJ 11222333000181, modelo 65, série 1: números "
          "6 a 9\";;",
          "Lançadas sem XML;;K99;\"lançada no banco, sem arquivo XML\";\"12,00\";",
          "Cancelamentos sem documento;pasta/2.xml;K77;evento 110111 sem o documento;;",
          "Arquivos ilegíveis;pasta/ruim.xml;;O conteúdo não é XML;;",
      }));
}

TEST(TabelaAuditoria, ValuesPerDayOfProductionDocuments) {
  TResultadoAuditoria r = Resultado();
  // Number 9 falls on 11 June, a day that already has values, so if it were not left out its 1000
  // would show up in the authorised sum.
  r.Documentos.push_back(Documento(0, 9, C(1000), stAutorizada, std::nullopt, std::nullopt));
  r.Documentos.back().ambiente = 2;  // test environment: left out
  // A denied document counts on neither side: its 7 is absent from both sums of 11 June.
  r.Documentos.push_back(Documento(0, 11, C(7), stDenegada, std::nullopt, std::nullopt));
  const auto dias = ValoresPorDia(r);
  ASSERT_EQ(dias.size(), 2u);
  // Counts authorised documents only; document 4, cancelled on the same day, adds to Cancelado but
  // not to this number.
  EXPECT_EQ(dias.at("2024-06-10").Autorizados, 1u);
  EXPECT_EQ(dias.at("2024-06-10").Autorizado, C(20));  // 2
  EXPECT_EQ(dias.at("2024-06-10").Cancelado, C(40));   // 4
  EXPECT_EQ(dias.at("2024-06-11").Autorizados, 2u);
  EXPECT_EQ(dias.at("2024-06-11").Autorizado, C(40));  // 1, 3
  EXPECT_EQ(dias.at("2024-06-11").Cancelado, C(50));   // 5
}

}  // namespace
