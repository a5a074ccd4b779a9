// tessarin-cli over documents of the tax reform's years, with books on the
// Firebird test server: the run's valor and SIM / NÃO per file and in batch,
// and the audit's reform members, lancadas_pelo_vnf and anomalias in JSON
// (parsed back by python's json module), CSV, tabela and the exported
// documents (read back by openpyxl).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../auditoria/apoio/Documentos.h"
#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// tests/run/fixtures/reforma, vNF 100.00 each.
const std::string K201 = "35260611222333000181650010000002011000002016";  // 2026, vNFTot = vNF
// In these keys the four digits after the state code are the year and month, so 2701 is January
// 2027 and the 2612 of K204 is December 2026.
const std::string K202 = "35270111222333000181650010000002021000002025";  // 2027, vNFTot 102.50
const std::string K203 = "35270111222333000181650010000002031000002030";  // 2027, booked by vNF
const std::string K204 = "35261211222333000181650010000002041000002040";  // 2026, vNFTot 101.00
const std::string K205 = "35270111222333000181650010000002051000002051";  // 2027 credit note
// CF-e-SAT of 2026: São Paulo's (an anomaly) and Ceará's MF-e (none).
const std::string KSP = docs::ComDigito("352601" + docs::kCnpj + "59900004019000301000301");
// 23 is Ceará's state code where KSP has São Paulo's 35. State, month, CNPJ, model 59, equipment
// number and the two six-digit numbers make 43 digits; ComDigito supplies the 44th.
const std::string KCE = docs::ComDigito("232601" + docs::kCnpj + "59900004019000302000302");

// The books of this test in a database of its own, and a quorvel.ini for it.
const auto* const kLivros =
    ::testing::AddGlobalTestEnvironment(new LivrosDoPrograma({{"NFe" + K201, "100.00"},
                                                              {K202, "102.50"},
                                                              {K203, "100.00"},
                                                              {K204, "100.00"},
                                                              {K205, "101.00"}}));

// Puts --ini ahead of the caller's options, so the run reads this test's own books. The password
// goes in through the environment, not through an argument.
Saida Programa(std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin(), {"--ini", LivrosDoPrograma::ini.string()});
  return Rodar(TESSARIN_CLI, argumentos,
               {{"QUORVEL_SENHA", teste::SenhaSysdba()},
                {"QUORVEL_SENHA_ALTERNATIVA", ""},
                {"LC_ALL", "C.UTF-8"},
                {"LANG", "C.UTF-8"}});
}

// Runs a Python program over `entrada`, which `carga` loads (the JSON as `d`,
// the first sheet of a workbook as `ws`).
std::string Python(const fs::path& entrada, const std::string& carga, const std::string& programa) {
  // The script and its result are written beside the input, so the input must lie in a folder the
  // test may write to. A second call there overwrites both.
  const fs::path pasta = entrada.parent_path();
  fs::path script = pasta / "ler.py", resultado = pasta / "resultado.txt";
  // The unnamed stream is closed at the end of this statement, so the script is complete on disk
  // before python starts.
  std::ofstream(script) << "import json, sys\n" << carga << "\n" << programa;
  std::string comando =
      "/usr/bin/python3 " + script.string() + " " + entrada.string() + " > " + resultado.string();
  // ASSERT_EQ needs a void function, so a failing script is recorded here and the caller still
  // gets whatever was printed.
  EXPECT_EQ(std::system(comando.c_str()), 0);
  return Ler(resultado);
}

struct LoteOuNao : ::testing::TestWithParam<bool> {};

// 203 is worth its vNFTot of 102.50 in 2027 but was booked at 100.00, hence NÃO; 204 is of 2026,
// so its vNFTot of 101.00 is passed over and 100.00 matches. The total is 100 + 102.50 + 102.50 +
// 100 + 101 = 506.
TEST_P(LoteOuNao, TheRunComparesVNFTotFrom2027) {
  std::vector<std::string> argumentos = {"--formato", "json", Pasta("reforma")};
  if (GetParam()) argumentos.insert(argumentos.begin(), "--lote");
  Saida s = Programa(argumentos);
  // A NÃO is a result of the comparison, not a failure, so the status stays 0 although 203
  // differs.
  ASSERT_EQ(s.status, 0) << s.erros;
  fixturas::PastaTemporaria t;
  std::ofstream(t.Caminho() / "entrada") << s.saida;
  EXPECT_EQ(
      Python(t.Caminho() / "entrada", "d = json.load(open(sys.argv[1], encoding='utf-8'))", R"(
for l in d['linhas']: print(l['numero'], l['valor'], l['valor_banco'], l['ok'])
print(d['valor_total'])
)"),
      "201 100.0000 100.0000 SIM\n"
      "202 102.5000 102.5000 SIM\n"
      "203 102.5000 100.0000 NÃO\n"
      "204 100.0000 100.0000 SIM\n"
      "205 101.0000 101.0000 SIM\n"
      "506.0000\n");
}

INSTANTIATE_TEST_SUITE_P(PorArquivoEEmLote, LoteOuNao, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmLote" : "PorArquivo"; });

class AuditoriaReforma : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixtures are copied so that the two CF-e below can join them without changing the shared
    // folder.
    for (const auto& e : fs::directory_iterator(fixturas::Pasta("reforma")))
      if (e.path().extension() == ".xml")
        fs::copy_file(e.path(), p.Caminho() / e.path().filename());
    // A control character in a name: the table shows it escaped.
    p.Escrever("sp\x1B[2J.xml", docs::TextoCFe({KSP, 301, "15.90", 1, 35, "20260105"}));
    // The state is given twice, as the key's first two digits and as the 23 before the date, and
    // the two must agree.
    p.Escrever("ce.xml", docs::TextoCFe({KCE, 302, "15.90", 1, 23, "20260105"}));
  }
  Saida Auditoria(std::vector<std::string> argumentos) {
    argumentos.insert(argumentos.begin(), "--auditoria");
    argumentos.push_back(p.Caminho().string());
    return Programa(argumentos);
  }
  // Saves the output as a file for Python(). Calling it again on the same output is fine, since
  // the file is rewritten.
  std::string Json(const std::string& json, const std::string& programa) {
    std::ofstream(saidas.Caminho() / "entrada") << json;
    return Python(saidas.Caminho() / "entrada",
                  "d = json.load(open(sys.argv[1], encoding='utf-8'))", programa);
  }
  docs::Pasta p;
  // Kept apart from p, so that what the tests write is not audited as a document.
  fixturas::PastaTemporaria saidas;
};

TEST_F(AuditoriaReforma, JsonCarriesTheReformsMembersAndBothLists) {
  Saida s = Auditoria({"--formato", "json"});
  ASSERT_EQ(s.status, 0) << s.erros;
  // Sorted here, so the order of the documents is not tested. A member that is missing would raise
  // KeyError and fail the script; the None of the two CF-e therefore means present and null.
  EXPECT_EQ(Json(s.saida, R"(
for x in sorted(d['documentos'], key=lambda x: x['numero']):
  print(x['numero'], x['valor'], x['valor_nf'], x['valor_total'], x['ibs'], x['cbs'], x['is'],
        x['finalidade'], x['valor_banco'], x['conciliacao'])
)"),
            "201 100.0000 100.0000 100.0000 0.1000 0.9000 0.0000 1 100.0000 conferida\n"
            "202 102.5000 100.0000 102.5000 0.1000 0.9000 1.5000 1 102.5000 conferida\n"
            "203 102.5000 100.0000 102.5000 0.1000 0.9000 1.5000 1 100.0000 divergente\n"
            "204 100.0000 100.0000 101.0000 0.1000 0.9000 0.0000 1 100.0000 conferida\n"
            "205 101.0000 100.0000 101.0000 0.1000 0.9000 0.0000 5 101.0000 conferida\n"
            "301 15.9000 15.9000 None None None None None None nao-lancada\n"
            "302 15.9000 15.9000 None None None None None None nao-lancada\n");
  // unicode_escape makes the ESC in the file name visible as \x1b. Ceará's CF-e must not appear
  // among the anomalies. The divergente total is the whole valor of 203, 102.50, not its
  // difference of 2.50.
  EXPECT_EQ(Json(s.saida, R"(
import os
for l in d['lancadas_pelo_vnf']:
  print(os.path.basename(l['arquivo']), l['chave'], l['valor_nf'], l['valor_total'], l['valor_banco'])
for a in d['anomalias']:
  print(os.path.basename(a['arquivo']).encode('unicode_escape').decode(), a['chave'], a['tipo'])
print(d['totais']['conciliacao']['divergente'])
)"),
            "203_2027_lancada_pelo_vnf.xml " + K203 + " 100.0000 102.5000 100.0000\n" +
                "204_2026_diferente.xml " + K204 + " vnftot-diferente-em-2026\n" +
                "sp\\x1b[2J.xml " + KSP + " cfe-sp-apos-2025\n" +
                "{'quantidade': 1, 'valor': '102.5000'}\n");
}

// Null tells "not compared" from an empty list. Both anomalies remain, as they come from the
// documents alone.
TEST_F(AuditoriaReforma, WithoutTheBooksTheListOfBookedByVnfIsNull) {
  Saida s = Auditoria({"--sem-banco", "--formato", "json"});
  ASSERT_EQ(s.status, 0) << s.erros;
  EXPECT_EQ(Json(s.saida, "print(d['lancadas_pelo_vnf'], len(d['anomalias']))"), "None 2\n");
}

TEST_F(AuditoriaReforma, CsvAddsTheReformsColumnsAfterTheOthers) {
  Saida csv = Auditoria({"--formato", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.erros;
  EXPECT_EQ(csv.saida.substr(0, csv.saida.find('\n')),
            "arquivo;tipo;chave;cnpj_emitente;modelo;serie;numero;emissao;ambiente;valor;situacao;"
            "cStat;evidencia;evidencia_tipo;valor_banco;diferenca;conciliacao;efd;valor_nf;"
            "valor_total;ibs;cbs;is;finalidade");
  // The search starts at the key, leaving out the file name and type. The difference is valor less
  // valor_banco: 102.50 - 100.00 = 2.5000.
  EXPECT_NE(csv.saida.find(";" + K203 + ";" + docs::kCnpj +
                           ";65;1;203;2027-01-04;1;102.5000;autorizada;100;;;100.0000;2.5000;"
                           "divergente;;100.0000;102.5000;0.1000;0.9000;1.5000;1\n"),
            std::string::npos)
      << csv.saida;
  // A CF-e has no vNFTot, taxes or finalidade here: those five columns stay empty but keep their
  // separators, so the row has as many fields as the header.
  EXPECT_NE(csv.saida.find(";" + KCE + ";" + docs::kCnpj +
                           ";59;900004019;302;2026-01-05;1;15.9000;autorizada;;;;;;nao-lancada;;"
                           "15.9000;;;;;\n"),
            std::string::npos)
      << csv.saida;
}

TEST_F(AuditoriaReforma, TableListsBothWithTheirTextsEscaped) {
  Saida tabela = Auditoria({});
  ASSERT_EQ(tabela.status, 0) << tabela.erros;
  const std::size_t vnf = tabela.saida.find("\nLançadas pelo vNF\n");
  const std::size_t anomalias = tabela.saida.find("\nAnomalias\n");
  ASSERT_NE(vnf, std::string::npos) << tabela.saida;
  ASSERT_NE(anomalias, std::string::npos) << tabela.saida;
  // Relies on the vNF list being printed before the anomalies. The asserts above come first
  // because substr throws when its start is npos.
  const std::string listaVnf = tabela.saida.substr(vnf, anomalias - vnf);
  EXPECT_NE(listaVnf.find(K203 + "  100.0000  102.5000  100.0000"), std::string::npos) << listaVnf;
  const std::string listaAnomalias = tabela.saida.substr(anomalias);
  EXPECT_NE(listaAnomalias.find("sp\\x1B[2J.xml"), std::string::npos) << listaAnomalias;
  EXPECT_EQ(listaAnomalias.find('\x1B'), std::string::npos);
  const std::size_t sp = listaAnomalias.find(KSP);
  ASSERT_NE(sp, std::string::npos) << listaAnomalias;
  // Cut from the key to the end of the line, so that the check below covers the text closing the
  // row.
  const std::string linhaSP = listaAnomalias.substr(sp, listaAnomalias.find('\n', sp) - sp);
  // The type column is padded to the longest type: 24 characters plus a gap of 2 for
  // vnftot-diferente-em-2026, so the 16 of cfe-sp-apos-2025 are followed by 10 spaces.
  EXPECT_TRUE(linhaSP.ends_with(
      "  cfe-sp-apos-2025          CF-e-SAT de São Paulo emitido em 2026-01-05: o SAT de São "
      "Paulo terminou em 2025-12-31"))
      << linhaSP;
  EXPECT_NE(listaAnomalias.find(K204 + "  vnftot-diferente-em-2026"), std::string::npos);
}

TEST_F(AuditoriaReforma, ExportedDocumentsCarryTheReformsColumns) {
  const fs::path xlsx = saidas.Caminho() / "auditoria.xlsx";
  Saida s = Auditoria({"--saida", xlsx.string()});
  ASSERT_EQ(s.status, 0) << s.erros;
  // The header row is searched for because other rows may come before it. Amounts print without
  // quotes, so the cells hold numbers and not text; a value the document lacks is an empty cell,
  // read as None. The workbook spells "não lançada" with accents, unlike the nao-lancada of JSON
  // and CSV.
  EXPECT_EQ(Python(xlsx, "import openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]",
                   R"(
linhas = list(ws.iter_rows(values_only=True))
cabecalho = next(i for i, l in enumerate(linhas) if l[0] == 'Arquivo')
print(linhas[cabecalho][5:])
for l in linhas[cabecalho + 1:]:
  if l[1] in (202, 203, 302): print(l[1], l[5:])
)"),
            "('Valor', 'Valor lançado', 'Diferença', 'Conciliação', 'Mensagem', 'vNF', 'vNFTot', "
            "'IBS', 'CBS', 'IS', 'Finalidade')\n"
            "202 (102.5, 102.5, 0, 'conferida', None, 100, 102.5, 0.1, 0.9, 1.5, 1)\n"
            "203 (102.5, 100, 2.5, 'divergente', None, 100, 102.5, 0.1, 0.9, 1.5, 1)\n"
            "302 (15.9, None, None, 'não lançada', None, 15.9, None, None, None, None, None)\n");
}

}  // namespace
