// tessarin-cli --auditoria --efd end to end: documents of our own, books on
// the Firebird test server and two EFD ICMS/IPI files of two months written
// here (ISO-8859-1, synthetic CNPJ); the JSON parsed back by python's json
// module and checked field by field, then the CSV, the table and the exit
// statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../auditoria/apoio/Documentos.h"
#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// The keys must stay above kLivros: constants of one source file are built in the order they are
// written, and kLivros copies five of these strings while it is being built.
const std::string K201 = docs::Chave(65, 1, 201);  // booked, in the EFD as 00, same value
const std::string K202 = docs::Chave(65, 1, 202);  // booked, missing in the June EFD
const std::string K203 = docs::Chave(65, 1, 203);  // cancelled by event, in the EFD as 00
const std::string K204 = docs::Chave(65, 1, 204);  // 40.00 in the XML, 40,50 in the EFD
const std::string K205 = docs::Chave(65, 1, 205, docs::kCnpj, "2407");  // July, July EFD
const std::string K208 = docs::Chave(65, 1, 208, docs::kCnpj, "2408");  // August: no EFD
const std::string K290 = docs::Chave(65, 1, 290);                       // only in the EFD
const std::string K291 = docs::Chave(65, 1, 291);  // booked and in the EFD, no XML
const std::string K292 = docs::Chave(65, 1, 292);  // booked only
const std::string KTerceiro = docs::Chave(55, 3, 77, "99888777000166");  // a supplier's NF-e
const std::string KTeste = docs::Chave(65, 9, 1);                        // test environment

// The books of this test in a database of its own, and a quorvel.ini for it.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new LivrosDoPrograma(
    {{K201, "10.00"}, {K202, "20.00"}, {K205, "15.00"}, {K291, "7.00"}, {K292, "9.00"}}));

// The list is taken by value because the fixed options go in at its front. Auditoria({"--efd",
// junho, Pasta()}) runs --auditoria --ini <ini> --efd <junho> <folder>. The UTF-8 locale goes with
// the accented messages and headings that the tests look for.
Saida Auditoria(std::vector<std::string> argumentos) {
  argumentos.insert(argumentos.begin(), {"--auditoria", "--ini", LivrosDoPrograma::ini.string()});
  return Rodar(TESSARIN_CLI, argumentos,
               {{"QUORVEL_SENHA", teste::SenhaSysdba()},
                {"QUORVEL_SENHA_ALTERNATIVA", ""},
                {"LC_ALL", "C.UTF-8"},
                {"LANG", "C.UTF-8"}});
}

// Model 65 and series 1 are fixed here, so the key passed in must carry the same. The date in
// dhEmi has to fall in the month meant for the test, since that month decides which EFD should
// book the document.
std::string NFe(const std::string& chave, long numero, const std::string& vNF,
                const std::string& dhEmi = "2024-06-10T10:15:00-03:00") {
  docs::NFe n = docs::Nota(chave, 65, 1, numero);
  n.vNF = vNF;
  n.dhEmi = dhEmi;
  return docs::TextoNFe(n);
}

// A C100 with every field of the layout; an empty `valor` leaves the
// values out, as for cancelled, denied and voided documents.
std::string C100(const std::string& operacaoEmitente, const std::string& modelo,
                 const std::string& situacao, const std::string& serie, const std::string& numero,
                 const std::string& chave, const std::string& data, const std::string& valor) {
  // operacaoEmitente fills two fields, as its text brings the bar between them: "1|0" is an
  // outgoing document of our own, "0|1" an incoming one issued by a third party. The entry or exit
  // date after `data` stays empty in both forms of the record.
  std::string campos = "|C100|" + operacaoEmitente + "||" + modelo + "|" + situacao + "|" + serie +
                       "|" + numero + "|" + chave + "|" + data + "|";
  // The voided records also come with an empty key and date, so model, series and number are all
  // that is left to match them by.
  if (valor.empty()) return campos + "||||||||||||||||||||\r\n";
  return campos + "|" + valor + "|0|0,00|0,00|" + valor + "|9|0,00|0,00|0,00|" + valor +
         "|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n";
}

// The opening record; NOME in ISO-8859-1 ("SÃO JOÃO").
std::string Abertura(const std::string& inicio, const std::string& fim) {
  return "|0000|017|0|" + inicio + "|" + fim + "|LOJA EXEMPLO S\xC3O JO\xC3O LTDA|" + docs::kCnpj +
         "||SP|123456789110|3550308|||A|1|\r\n|C001|0|\r\n";
}

// June: line 3 K201, 4 K203, 5 K204, 6 number 206 voided, 7 number 209
// voided, 8 K290, 9 K291, 10 a supplier's NF-e, 11 a malformed value.
std::string EfdJunho() {
  // A record added or removed here changes both closing counts and the expected line numbers. C990
  // counts 11: C001, nine C100 and itself. 9999 counts all 13 lines. K202 is left out on purpose,
  // so that one June document is missing.
  return Abertura("01062024", "30062024") +
         C100("1|0", "65", "00", "1", "201", K201, "10062024", "10,00") +
         C100("1|0", "65", "00", "1", "203", K203, "10062024", "30,00") +
         C100("1|0", "65", "00", "1", "204", K204, "10062024", "40,50") +
         C100("1|0", "65", "05", "1", "206", "", "", "") +
         C100("1|0", "65", "05", "1", "209", "", "", "") +
         C100("1|0", "65", "00", "1", "290", K290, "11062024", "12,00") +
         C100("1|0", "65", "00", "1", "291", K291, "12062024", "7,00") +
         C100("0|1", "55", "00", "3", "77", KTerceiro, "05062024", "100,00") +
         C100("1|0", "65", "00", "1", "299", docs::Chave(65, 1, 299), "12062024", "1.00") +
         "|C990|11|\r\n|9999|13|\r\n";
}

// C990 counts 3 (C001, the C100 and itself) and 9999 counts all 5 lines.
std::string EfdJulho() {
  return Abertura("01072024", "31072024") +
         C100("1|0", "65", "00", "1", "205", K205, "05072024", "15,00") +
         "|C990|3|\r\n|9999|5|\r\n";
}

// Each test gets fresh folders filled by SetUp, which pairs every kind of disagreement with one
// document number. Changing a document here means following its number through the expected text
// of several tests.
class AuditoriaEfd : public ::testing::Test {
 protected:
  void SetUp() override {
    p.Escrever("201.xml", NFe(K201, 201, "10.00"));
    p.Escrever("202.xml", NFe(K202, 202, "20.00"));
    p.Escrever("203.xml", NFe(K203, 203, "30.00"));
    // With this event 203 counts as cancelled on the XML side while June books it as 00, which has
    // to come out as a diverging status and not as a missing document.
    p.Escrever("203_canc.xml", docs::ProcEvento(K203, "110111", 135));
    p.Escrever("204.xml", NFe(K204, 204, "40.00"));
    p.Escrever("205.xml", NFe(K205, 205, "15.00", "2024-07-05T09:00:00-03:00"));
    // Voiding of 206-207 homologated in June: the June EFD books only 206 as 05,
    // and need not book any (voidings are not booked since December 2021).
    std::string inutilizacao = docs::Inutilizacao(65, 1, 206, 207);
    // rfind picks the last <nProt> of the text, and the date goes right before it. Were the tag
    // absent, insert would get npos and throw std::out_of_range, failing the setup at once.
    inutilizacao.insert(inutilizacao.rfind("<nProt>"),
                        "<dhRecbto>2024-06-15T10:00:00-03:00</dhRecbto>");
    p.Escrever("206_inut.xml", inutilizacao);
    // Neither EFD covers August, so this document must show a null EFD part, unlike 202, whose
    // month is covered and which must show "ausente".
    p.Escrever("208.xml", NFe(K208, 208, "8.00", "2024-08-01T09:00:00-03:00"));
    docs::NFe teste = docs::Nota(KTeste, 65, 9, 1);
    teste.tpAmb = 2;
    p.Escrever("100_teste.xml", docs::TextoNFe(teste));  // read first: shifts the others
    // The paths are kept as strings because they serve three times: as program arguments, as
    // arguments of the Python script and as the text compared with "arquivo" in the JSON.
    junho = efds.Escrever("efd_junho.txt", EfdJunho()).string();
    julho = efds.Escrever("efd_julho.txt", EfdJulho()).string();
  }
  std::string Pasta() const { return p.Caminho().string(); }

  // Runs a Python program over the JSON, which it loads with the json module;
  // `junho` and `julho` hold the EFD paths.
  std::string Python(const std::string& json, const std::string& programa) {
    fs::path entrada = saidas.Caminho() / "saida.json", script = saidas.Caminho() / "ler.py",
             resultado = saidas.Caminho() / "resultado.txt";
    // Both streams are temporaries, destroyed at the end of their statement. That flushes and
    // closes the files before Python opens them.
    std::ofstream(entrada) << json;
    std::ofstream(script)
        << "import json, sys\nd = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        << "junho, julho = sys.argv[2], sys.argv[3]\n"
        << programa;
    std::string comando = "/usr/bin/python3 " + script.string() + " " + entrada.string() + " " +
                          junho + " " + julho + " > " + resultado.string();
    // EXPECT is used since ASSERT cannot stand in a function that returns a value. A key missing
    // from the JSON raises KeyError in the script, which ends it with a nonzero status and prints
    // the whole JSON here.
    EXPECT_EQ(std::system(comando.c_str()), 0) << json;
    return Ler(resultado);
  }

  // The EFD files live in a folder apart from the audited one, so the audit of p does not come
  // across them as input.
  docs::Pasta p, efds;
  // Python writes its three files here under fixed names, so a second call in one test overwrites
  // the first.
  fixturas::PastaTemporaria saidas;
  std::string junho, julho;
};

TEST_F(AuditoriaEfd, EachDocumentCarriesWhatTheEfdBooks) {
  // One file is given as "--efd path" and the other as "--efd=path": both spellings must be
  // accepted, and the option may be repeated.
  Saida s = Auditoria({"--formato", "json", "--efd", junho, "--efd=" + julho, Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  // June has a malformed line, yet nothing goes to the error output and the status is 0: such
  // errors belong in the report.
  EXPECT_EQ(s.erros, "");
  // The "efd" part has three forms: an object when a record was found, the text "ausente" when a
  // file covers the month without booking the document, and null when no comparison applies.
  // Sorting by series first puts the test-environment document of series 9 last.
  EXPECT_EQ(Python(s.saida, R"(
for x in sorted(d['documentos'], key=lambda x: (x['serie'], x['numero'])):
    e = x['efd']
    if isinstance(e, dict):
        e = (e['situacao'], e['valor'], e['arquivo'] == junho, e['arquivo'] == julho, e['linha'])
    print(x['numero'], x['ambiente'], x['conciliacao'], e)
)"),
            "201 1 conferida ('00', '10.0000', True, False, 3)\n"
            "202 1 conferida ausente\n"
            "203 1 cancelada ('00', '30.0000', True, False, 4)\n"
            "204 1 nao-lancada ('00', '40.5000', True, False, 5)\n"
            "205 1 conferida ('00', '15.0000', False, True, 3)\n"
            "208 1 nao-lancada None\n"
            "1 2 nao-lancada None\n");
}

TEST_F(AuditoriaEfd, FindingsOfTheThreeSources) {
  Saida s = Auditoria({"--formato", "json", "--efd", junho, "--efd", julho, Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  // The total of our own regular records is 10.00 + 30.00 + 40.50 + 12.00 + 7.00 from June and
  // 15.00 from July, 114.50 in 6 records. In tres_vias each key falls in one group: 201 and 205 in
  // all three sources, 203 and 204 in XML and EFD, 202 in XML and books, 291 in books and EFD,
  // then 208, 292 and 290 in a single source. The test-environment document, the voidings and the
  // supplier's NF-e are not counted.
  EXPECT_EQ(Python(s.saida, R"(
print('arquivos')
for a in d['efd_arquivos']:
    print(a['arquivo'] == junho, a['arquivo'] == julho, a['versao'], a['finalidade'], a['cnpj'],
          a['nome'], a['dt_ini'], a['dt_fin'], a['linhas'], a['documentos'], a['encerrado'],
          a['resumo_cfe'], a['substituido_por'])
print('erros')
for e in d['efd_erros']:
    print(e['arquivo'] == junho, e['linha'], 'VL_DOC' in e['mensagem'], '"1.00"' in e['mensagem'])
print('escrituradas_sem_xml')
for r in d['escrituradas_sem_xml']:
    print(r['arquivo'] == junho, r['linha'], r['registro'], r['cod_mod'], r['situacao'], r['serie'],
          r['numero'], r['chave'][-12:], r['data'], r['valor'])
print('xml_sem_escrituracao')
for x in d['xml_sem_escrituracao']:
    print(x['arquivo'].endswith('/202.xml'), x['chave'][-12:], x['modelo'], x['serie'], x['numero'],
          x['emissao'], x['valor'], x['situacao'], x['efd_arquivo'] == junho)
print('situacao_divergente')
for x in d['situacao_divergente']:
    e = x['efd']
    print(x['tipo'], x['cnpj'], x['modelo'], x['serie'], x['numero_inicial'], x['numero_final'],
          x['arquivo'] and x['arquivo'].split('/')[-1], x['chave'] and x['chave'][-12:],
          x['situacao_xml'], x['situacao_efd'], e and (e['arquivo'] == junho, e['linha'], e['situacao']))
print('valor_divergente')
for x in d['valor_divergente']:
    print(x['arquivo'].split('/')[-1], x['chave'][-12:], x['numero'], x['valor'], x['valor_efd'],
          x['efd']['arquivo'] == junho, x['efd']['linha'], x['efd']['valor'])
print('totais')
for t in d['totais']['efd_por_situacao']:
    print(t['emissao_propria'], t['situacao'], t['quantidade'], t['valor'])
print('tres_vias')
print(sorted(d['tres_vias'].items()))
)"),
            "arquivos\n"
            "True False 017 0 " +
                docs::kCnpj +
                " LOJA EXEMPLO SÃO JOÃO LTDA 2024-06-01 2024-06-30 13 8 True False None\n"
                "False True 017 0 " +
                docs::kCnpj +
                " LOJA EXEMPLO SÃO JOÃO LTDA 2024-07-01 2024-07-31 5 1 True False None\n"
                "erros\n"
                "True 11 True True\n"
                "escrituradas_sem_xml\n"
                "True 8 C100 65 00 1 290 " +
                K290.substr(32) +
                " 2024-06-11 12.0000\n"
                "True 9 C100 65 00 1 291 " +
                K291.substr(32) +
                " 2024-06-12 7.0000\n"
                "xml_sem_escrituracao\n"
                "True " +
                K202.substr(32) +
                " 65 1 202 2024-06-10 20.0000 autorizada True\n"
                "situacao_divergente\n"
                "documento " +
                docs::kCnpj + " 65 1 203 203 203.xml " + K203.substr(32) +
                " cancelada 00 (True, 4, '00')\n"
                "inutilizacao-sem-xml " +
                docs::kCnpj +
                " 65 1 209 209 None None None 05 (True, 7, '05')\n"
                "valor_divergente\n"
                "204.xml " +
                K204.substr(32) +
                " 204 40.0000 40.5000 True 5 40.5000\n"
                "totais\n"
                "True 00 6 114.5000\n"
                "True 05 2 0.0000\n"
                "False 00 1 100.0000\n"
                "tres_vias\n"
                "[('banco_efd', 1), ('so_banco', 1), ('so_efd', 1), ('so_xml', 1), "
                "('xml_banco', 1), ('xml_banco_efd', 2), ('xml_efd', 2)]\n");
}

// Null means that no EFD was given, while an empty list means a comparison that found nothing. The
// keys must still be present, as d[k] raises an error for a missing one.
TEST_F(AuditoriaEfd, WithoutEfdItsPartsAreNull) {
  Saida s = Auditoria({"--formato", "json", Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  EXPECT_EQ(Python(s.saida, R"(
print({x['efd'] for x in d['documentos']})
print([d[k] for k in ('efd_arquivos', 'efd_erros', 'escrituradas_sem_xml', 'xml_sem_escrituracao',
                      'situacao_divergente', 'valor_divergente', 'tres_vias')])
print(d['totais']['efd_por_situacao'])
)"),
            "{None}\n[None, None, None, None, None, None, None]\nNone\n");
}

TEST_F(AuditoriaEfd, CsvColumnAndTableSections) {
  Saida csv = Auditoria({"--formato", "csv", "--efd", junho, "--efd", julho, Pasta()});
  ASSERT_EQ(csv.status, 0) << csv.erros;
  // The text is cut at the first line feed, so a carriage return before it would also fail the
  // comparison.
  EXPECT_EQ(csv.saida.substr(0, csv.saida.find('\n')),
            "arquivo;tipo;chave;cnpj_emitente;modelo;serie;numero;emissao;ambiente;valor;situacao;"
            "cStat;evidencia;evidencia_tipo;valor_banco;diferenca;conciliacao;efd");
  for (const std::string& fim : {K201 + ";" + docs::kCnpj + ";65;1;201;", K202 + ";"})
    EXPECT_NE(csv.saida.find(fim), std::string::npos) << fim;
  // The needle ends in the line feed to tie the status to the last column. The fields before it
  // are the booked total, the difference and the result against the books.
  EXPECT_NE(csv.saida.find(";10.0000;0.0000;conferida;00\n"), std::string::npos) << csv.saida;
  EXPECT_NE(csv.saida.find(";20.0000;0.0000;conferida;ausente\n"), std::string::npos);
  EXPECT_NE(csv.saida.find(";nao-lancada;\n"), std::string::npos);  // August: no EFD covers it

  // Without --formato the program writes the table.
  Saida tabela = Auditoria({"--efd", junho, "--efd", julho, Pasta()});
  ASSERT_EQ(tabela.status, 0) << tabela.erros;
  // The line feed right after the word keeps this from matching the heading "Totais EFD por
  // situação".
  std::size_t totais = tabela.saida.find("\nTotais\n");
  ASSERT_NE(totais, std::string::npos);
  for (const char* secao :
       {"\nArquivos EFD\n", "\nErros EFD\n", "\nEscrituradas sem XML\n", "\nXML sem escrituração\n",
        "\nSituação divergente\n", "\nValor divergente\n", "\nTotais EFD por situação\n",
        "\nTrês vias\n"}) {
    std::size_t onde = tabela.saida.find(secao);
    // This check is needed beside the next one: npos is the largest value of its type, so a
    // missing section would pass the order check.
    EXPECT_NE(onde, std::string::npos) << secao;
    EXPECT_GT(onde, totais) << secao;  // after the audit's own sections
  }
  EXPECT_NE(tabela.saida.find(junho + ":5"), std::string::npos) << tabela.saida;
  EXPECT_NE(tabela.saida.find("40.0000  40.5000"), std::string::npos) << tabela.saida;
}

// CF-e-SAT booked one by one in C800: a sale booked as it is, and a sale its
// CFeCanc cancelled that the file books as regular.
TEST_F(AuditoriaEfd, CFeSatAgainstC800) {
  const std::string venda = "35240611222333000181599000040190030010210071";
  const std::string cancelada = "35240611222333000181599000040190040010280076";
  const std::string cancelamento = "35240611222333000181599000040190050010350073";
  // A folder of its own keeps the NFC-e written by SetUp out of the counts below.
  docs::Pasta sat;
  sat.Escrever("venda.xml", docs::TextoCFe({venda, 3, "15.90", 1}));
  sat.Escrever("cancelada.xml", docs::TextoCFe({cancelada, 4, "8.25", 1}));
  // The first key is the cancellation's own, the second that of the sale it cancels. The file
  // yields no document itself: only numbers 3 and 4 are expected.
  sat.Escrever("cancelamento.xml", docs::CFeCanc(cancelamento, cancelada));
  // The status is fixed at 00, so the cancelled sale is booked as regular. Both records use the
  // serial 900004019, which the keys also contain.
  auto c800 = [](const std::string& numero, const std::string& chave, const std::string& valor) {
    return "|C800|59|00|" + numero + "|10062024|" + valor + "|0,00|0,00||900004019|" + chave +
           "|0,00|" + valor + "|0,00|0,00|||\r\n";
  };
  std::string efd =
      efds.Escrever("efd_sat.txt", Abertura("01062024", "30062024") + c800("3", venda, "15,90") +
                                       c800("4", cancelada, "8,25") + "|C990|4|\r\n|9999|6|\r\n")
          .string();
  // Without books the only possible groups are those of XML and EFD, hence two keys in xml_efd and
  // a sum of 2.
  Saida s = Auditoria({"--sem-banco", "--formato", "json", "--efd", efd, sat.Caminho().string()});
  ASSERT_EQ(s.status, 0) << s.erros;
  // The cancelled sale diverges in status only: its value of 8.25 agrees, so the value list stays
  // empty and the total is still 15.90 + 8.25 = 24.15.
  EXPECT_EQ(Python(s.saida, R"(
for x in sorted(d['documentos'], key=lambda x: x['numero']):
    print(x['numero'], x['situacao'], x['efd']['situacao'], x['efd']['valor'], x['efd']['linha'])
for x in d['situacao_divergente']:
    print(x['tipo'], x['modelo'], x['arquivo'].split('/')[-1], x['situacao_xml'], x['situacao_efd'],
          x['efd']['registro'], x['efd']['cod_mod'], x['efd']['serie'], x['efd']['linha'])
print(d['escrituradas_sem_xml'], d['xml_sem_escrituracao'], d['valor_divergente'])
print(d['tres_vias']['xml_efd'], sum(d['tres_vias'].values()))
print(d['totais']['efd_por_situacao'])
)"),
            "3 autorizada 00 15.9000 3\n"
            "4 cancelada 00 8.2500 4\n"
            "documento 59 cancelada.xml cancelada 00 C800 59 None 4\n"
            "[] [] []\n"
            "2 2\n"
            "[{'emissao_propria': True, 'situacao': '00', 'quantidade': 2, 'valor': '24.1500'}]\n");
}

TEST_F(AuditoriaEfd, AnEfdFileThatCannotBeReadStopsTheRun) {
  struct Caso {
    std::vector<std::string> argumentos;
    std::string erro;
  };
  std::string semArquivo = (efds.Caminho() / "nao-existe.txt").string();
  // The second case gives a readable file first and then a folder in place of a file: one good
  // file does not save the run, and a folder gets the message of a missing file. In the third,
  // --efd is the last argument and has no value.
  const Caso casos[] = {
      {{"--efd", semArquivo, Pasta()}, "arquivo EFD não encontrado: " + semArquivo},
      {{"--efd", junho, "--efd", efds.Caminho().string(), Pasta()},
       "arquivo EFD não encontrado: " + efds.Caminho().string()},
      {{"--efd"}, "falta o valor de --efd"},
  };
  for (const Caso& c : casos) {
    Saida s = Auditoria(c.argumentos);
    EXPECT_EQ(s.status, 2) << testing::PrintToString(c.argumentos);
    EXPECT_NE(s.erros.find(c.erro), std::string::npos) << s.erros;
    // Nothing may reach the standard output, so a caller cannot take a partial report for a whole
    // one.
    EXPECT_EQ(s.saida, "");
  }
  // Rodar is called directly because Auditoria would add the very option whose absence is tested.
  Saida s = Rodar(TESSARIN_CLI, {"--efd", junho, Pasta()}, {{"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(s.status, 2);
  EXPECT_NE(s.erros.find("--efd só vale com --auditoria"), std::string::npos) << s.erros;
}

// The rules in force on files of our own: a substitute given before its
// original, a file with CR line ends, a UTF-16 file, and a company name with
// control characters that the table shows escaped.
TEST_F(AuditoriaEfd, SubstituteCrOnlyAndUtf16Files) {
  std::string original =
      "|0000|018|0|01062024|30062024|LOJA \x1B[2J\x9B"
      "FIM|" +
      docs::kCnpj + "||SP|1|3550308|||A|1|\r\n" +
      C100("1|0", "65", "00", "1", "201", K201, "10062024", "11,00") + "|9999|3|\r\n";
  // Same emitter and period as the original, with 1 in the purpose field. Only this file agrees
  // with the 10.00 of the XML; if the original with 11,00 were used, 201 would show up in
  // valor_divergente.
  std::string substituto =
      "|0000|018|1|01062024|30062024|LOJA|" + docs::kCnpj + "||SP|1|3550308|||A|1|\r\n" +
      C100("1|0", "65", "00", "1", "201", K201, "10062024", "10,00") + "|9999|3|\r\n";
  std::string julhoCr = Abertura("01072024", "31072024") +
                        C100("1|0", "65", "00", "1", "205", K205, "05072024", "15,00") +
                        "|C990|3|\r\n|9999|5|\r\n";
  julhoCr.erase(std::remove(julhoCr.begin(), julhoCr.end(), '\n'), julhoCr.end());
  std::string utf16;
  // Each ASCII character followed by a zero byte is its UTF-16 LE form: "|" becomes 7C 00. The
  // zero is added as a char, since a string literal would end at it.
  for (char c : std::string("|0000|018|0|01062024|30062024|LOJA|") + docs::kCnpj + "|\r\n")
    utf16 += std::string(1, c) + '\0';
  const std::string orig = efds.Escrever("original.txt", original).string();
  const std::string subst = efds.Escrever("substituto.txt", substituto).string();
  const std::string cr = efds.Escrever("julho_cr.txt", julhoCr).string();
  const std::string u16 = efds.Escrever("utf16.txt", "\xFF\xFE" + utf16).string();
  // The substitute comes first so that the result has to follow from the purpose field and not
  // from the order of the arguments.
  const std::vector<std::string> efd = {"--efd", subst, "--efd", orig, "--efd", cr, "--efd", u16};

  std::vector<std::string> json = {"--sem-banco", "--formato", "json"};
  json.insert(json.end(), efd.begin(), efd.end());
  json.push_back(Pasta());
  Saida s = Auditoria(json);
  ASSERT_EQ(s.status, 0) << s.erros;
  EXPECT_EQ(Python(s.saida, R"(
for a in d['efd_arquivos']:
    print(a['arquivo'].split('/')[-1], a['versao'], a['finalidade'],
          a['substituido_por'] and a['substituido_por'].split('/')[-1], a['documentos'])
for e in d['efd_erros']:
    print(e['arquivo'].split('/')[-1], e['linha'], e['mensagem'])
for x in sorted(d['documentos'], key=lambda x: x['numero']):
    e = x['efd']
    if x['numero'] in (201, 205):
        print(x['numero'], e['registro'], e['situacao'], e['valor'], e['arquivo'].split('/')[-1], e['linha'])
print([x['numero'] for x in d['valor_divergente']])
)"),
            "substituto.txt 018 1 None 1\n"
            "original.txt 018 0 substituto.txt 1\n"
            "julho_cr.txt 017 0 None 1\n"
            "utf16.txt None None None 0\n"
            "utf16.txt 1 o arquivo está codificado em UTF-16 LE; a EFD ICMS/IPI é um texto "
            "ISO-8859-1\n"
            "201 C100 00 10.0000 substituto.txt 2\n"
            "205 C100 00 15.0000 julho_cr.txt 3\n"
            "[]\n");

  std::vector<std::string> tabela = {"--sem-banco"};
  tabela.insert(tabela.end(), efd.begin(), efd.end());
  tabela.push_back(Pasta());
  Saida t = Auditoria(tabela);
  ASSERT_EQ(t.status, 0) << t.erros;
  EXPECT_EQ(t.saida.find('\x1B'), std::string::npos) << t.saida;
  // C2 9B is the UTF-8 form of the character that the single byte 9B stands for in ISO-8859-1.
  EXPECT_EQ(t.saida.find("\xC2\x9B"), std::string::npos) << t.saida;
  EXPECT_NE(t.saida.find("LOJA \\x1B[2J\\u009BFIM"), std::string::npos) << t.saida;
  // Escaping must leave ordinary accented letters as they are.
  EXPECT_NE(t.saida.find("Versão"), std::string::npos) << t.saida;
  EXPECT_NE(t.saida.find("substituído por " + subst), std::string::npos) << t.saida;
}

}  // namespace
