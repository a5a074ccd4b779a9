// tessarin-cli --auditoria end to end: a folder of our own against books on
// the Firebird test server, the JSON parsed back by a real JSON parser, the
// CSV and table, and the exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../auditoria/apoio/Documentos.h"
#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// Runs tessarin-cli --auditoria and checks its exit status, standard output, error text and
// exported files. The keys below tie two sides together: kLivros books some of them in a database,
// while PastaAuditoria writes documents, events and a voiding for an overlapping set. Its tests go
// through Auditoria, which adds the ini of those books, and Python reduces the JSON to short text
// that can be compared. The remaining tests build folders of their own for exit statuses and odd
// file names. Changing one key, total or fixture file shifts the counts and sums expected in
// several tests.
const std::string K101 = docs::Chave(65, 1, 101);  // booked 10.00: conferida
const std::string K102 = docs::Chave(65, 1, 102);  // booked 20.01: divergente by -0.0100
const std::string K103 = docs::Chave(65, 1, 103);  // cancelled by event, booked: cancelada-lancada
const std::string K104 = docs::Chave(65, 1, 104);  // cStat 101, not booked: cancelada
const std::string K105 = docs::Chave(65, 1, 105);  // not booked: nao-lancada
const std::string K110 = docs::Chave(65, 1, 110);  // booked 50.00: conferida
const std::string KTeste = docs::Chave(65, 9, 1);  // test environment, not booked
const std::string KSemXml = docs::Chave(65, 1, 120);  // booked, no file: listed
// Booked without a file, like KSemXml, yet expected in no finding: its month, 2405, is not that of
// the folder's documents, which are from June 2024. KOutroEmitente is the same case for the
// issuer.
const std::string KOutroMes = docs::Chave(65, 1, 121, docs::kCnpj, "2405");  // other month
const std::string KOutroEmitente = docs::Chave(65, 1, 122, "99888777000166");
// The voiding accounts for number 107, so this booking must stay out of lancadas_sem_xml although
// no document of the folder carries the key.
const std::string KInutilizada = docs::Chave(65, 1, 107);  // covered by the voiding 106-108
const std::string KEvento = docs::Chave(65, 1, 130);       // only its cancellation event is here

// The books of this test in a database of its own, and a quorvel.ini for it.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new LivrosDoPrograma({
    {"NFe" + K101, "10.00"},
    {K102, "20.01"},
    {K103, "30.00"},
    {K110, "50.00"},
    {"NFe" + KSemXml, "12.34"},
    {KOutroMes, "1.00"},
    {KOutroEmitente, "2.00"},
    {KInutilizada, "3.00"},
    {KEvento, "4.00"},
    {K101 + "123", "5.00"},  // 47 digits: not a key of 44
    {KSemXml, "99.99"},      // booked twice: listed once, with the first total
    {std::nullopt, "9.00"},
}));

// The default ini is read at each call, not when the program starts, so it is looked up only once
// a test is running. The arguments are taken by value, which lets the insertion below leave the
// caller's list alone.
Saida Auditoria(std::vector<std::string> argumentos, const fs::path& ini = LivrosDoPrograma::ini) {
  // The fixed options go in front, so whatever the caller passes, folders included, keeps its
  // order after them.
  argumentos.insert(argumentos.begin(), {"--auditoria", "--ini", ini.string()});
  return Rodar(TESSARIN_CLI, argumentos,
               {{"QUORVEL_SENHA", teste::SenhaSysdba()},
                {"QUORVEL_SENHA_ALTERNATIVA", ""},
                {"LC_ALL", "C.UTF-8"},
                {"LANG", "C.UTF-8"}});
}

// The number is given twice, inside chave and as numero, and nothing here compares the two:
// callers must keep them equal, as in K101 with 101. Model 65 and series 1 are fixed, so a note of
// another series is built by hand, as SetUp does for KTeste.
std::string NFe(const std::string& chave, long numero, const std::string& vNF,
                std::optional<int> cStat = 100) {
  docs::NFe n = docs::Nota(chave, 65, 1, numero, cStat);
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

// Eleven files: seven documents, two cancellation events, one voiding and one file that is not
// XML. Two of the documents lie in sub/, so a run without --recursivo sees only five. The tests
// rely on these counts.
class PastaAuditoria : public ::testing::Test {
 protected:
  void SetUp() override {
    p.Escrever("101.xml", NFe(K101, 101, "10.00"));
    p.Escrever("102.xml", NFe(K102, 102, "20.00"));
    p.Escrever("103.xml", NFe(K103, 103, "30.00"));
    // The note itself still says cStat 100; it is this event, 110111 with status 135, that makes
    // 103 cancelled. Number 104 below gets there the other way, through its own cStat 101 and no
    // event.
    p.Escrever("103_canc.xml", docs::ProcEvento(K103, "110111", 135));
    p.Escrever("sub/104.xml", NFe(K104, 104, "40.00", 101));
    p.Escrever("sub/105.xml", NFe(K105, 105, "45.00"));
    // With 101 to 105 and 110 present, this leaves 109 as the one number unexplained, so the gaps
    // expected are 106-108 voided and 109-109 missing.
    p.Escrever("inut.xml", docs::Inutilizacao(65, 1, 106, 108));
    p.Escrever("110.xml", NFe(K110, 110, "50.00"));
    // Series 9 keeps this note out of the numbering of series 1, and tpAmb 2 keeps its 99.00 out
    // of the authorized total.
    docs::NFe teste = docs::Nota(KTeste, 65, 9, 1);
    teste.tpAmb = 2;
    teste.vNF = "99.00";
    p.Escrever("111_teste.xml", docs::TextoNFe(teste));
    // No document has this key, so the event is reported by itself. Its number, 130, must not
    // stretch the series either: no gap from 111 to 129 is expected.
    p.Escrever("130_canc.xml", docs::ProcEvento(KEvento, "110111", 135));
    p.Escrever("ruim.xml", "não é XML");
  }
  std::string Pasta() const { return p.Caminho().string(); }

  // Runs a Python program over the JSON, which it loads with the json module.
  std::string Python(const std::string& json, const std::string& programa) {
    fs::path entrada = saidas.Caminho() / "saida.json", script = saidas.Caminho() / "ler.py",
             resultado = saidas.Caminho() / "resultado.txt";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Python opens it. The script below relies on the same.
    std::ofstream(entrada) << json;
    // The two lines put in front define d, the parsed JSON, so each program passed in can use it
    // directly.
    std::ofstream(script)
        << "import json, sys\nd = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        << programa;
    std::string comando =
        "python3 " + script.string() + " " + entrada.string() + " > " + resultado.string();
    // Malformed JSON makes json.load raise and Python exit with a non-zero status, so the failure
    // shows the JSON itself. EXPECT is needed here because ASSERT cannot be used in a function
    // that returns a value.
    EXPECT_EQ(std::system(comando.c_str()), 0) << json;
    return Ler(resultado);
  }

  docs::Pasta p;
  // Kept apart from the audited folder, so that scripts, results and exports never become part of
  // what is audited.
  fixturas::PastaTemporaria saidas;
};

TEST_F(PastaAuditoria, JsonReconcilesBothWays) {
  Saida s = Auditoria({"--recursivo", "--formato", "json", Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  EXPECT_EQ(s.erros, "");
  std::string documentos = Python(s.saida, R"(
for x in d['documentos']:
    print(x['numero'], x['situacao'], x['valor'], x['valor_banco'], x['diferenca'], x['conciliacao'])
)");
  // The rows follow the paths, not the numbers: 111_teste.xml holds number 1 but comes after 110,
  // and sub/ comes last. The difference is the document less the booking, 20.0000 - 20.0100 =
  // -0.0100, and is null when nothing is booked.
  EXPECT_EQ(documentos,
            "101 autorizada 10.0000 10.0000 0.0000 conferida\n"
            "102 autorizada 20.0000 20.0100 -0.0100 divergente\n"
            "103 cancelada 30.0000 30.0000 0.0000 cancelada-lancada\n"
            "110 autorizada 50.0000 50.0000 0.0000 conferida\n"
            "1 autorizada 99.0000 None None nao-lancada\n"
            "104 cancelada 40.0000 None None cancelada\n"
            "105 autorizada 45.0000 None None nao-lancada\n");
  std::string achados = Python(s.saida, R"(
print([x['chave'] for x in d['lancadas_sem_xml']], [x['valor_banco'] for x in d['lancadas_sem_xml']])
print([(x['chave'], x['tpEvento'], x['cStat']) for x in d['eventos_sem_documento']])
print([(x['inicio'], x['fim'], x['situacao']) for x in d['lacunas']])
print([(x['arquivo'].split('/')[-1], x['mensagem']) for x in d['erros']])
t = d['totais']
print(t['arquivos'], t['documentos'], t['valor_autorizado'], t['homologacao'])
print(t['conciliacao']['conferida'], t['conciliacao']['cancelada-lancada'])
print(t['por_tipo']['nfce'], t['por_tipo']['inutilizacao'], t['por_tipo']['erro'])
print(len(d['pastas']), len(d['arquivos']))
)");
  // Of the bookings without a document only KSemXml is listed, once and with 12.34. The authorized
  // value is 10 + 20 + 45 + 50 = 125: the cancelled 103 and 104 are left out and the test note is
  // counted under homologacao. The two conferida are 101 and 110, 10 + 50 = 60.
  EXPECT_EQ(achados,
            "['" + KSemXml +
                "'] ['12.3400']\n"
                "[('" +
                KEvento +
                "', '110111', 135)]\n"
                "[(106, 108, 'inutilizada'), (109, 109, 'faltando')]\n"
                "[('ruim.xml', 'O conteúdo não é XML')]\n"
                "11 7 125.0000 {'quantidade': 1, 'valor': '99.0000'}\n"
                "{'quantidade': 2, 'valor': '60.0000'} {'quantidade': 1, 'valor': '30.0000'}\n"
                "7 1 1\n"
                "1 11\n");
}

TEST_F(PastaAuditoria, WithoutTheBooksTheirFieldsAreNull) {
  Saida s = Auditoria({"--sem-banco", "--formato", "json", Pasta()}, "/nao/usado.ini");
  // A settings file that is named must exist, with or without the books.
  EXPECT_EQ(s.status, 2);
  // Auditoria would add --ini, so the program is run directly here, with neither a settings file
  // nor a password passed to it.
  s = Rodar(TESSARIN_CLI, {"--auditoria", "--sem-banco", "--formato", "json", Pasta()},
            {{"LC_ALL", "C.UTF-8"}});
  ASSERT_EQ(s.status, 0) << s.erros;
  // The sets collapse equal values, so {None} proves the field null in all five documents.
  // lancadas_sem_xml must be null and not an empty list, which would read as books searched with
  // nothing found.
  EXPECT_EQ(Python(s.saida, R"(
print(len(d['documentos']), {x['valor_banco'] for x in d['documentos']},
      {x['conciliacao'] for x in d['documentos']}, d['lancadas_sem_xml'], d['totais']['conciliacao'])
)"),
            "5 {None} {None} None None\n");  // not recursive: the subfolder is left out
}

TEST_F(PastaAuditoria, CsvAndTable) {
  Saida csv = Auditoria({"--recursivo", "--formato", "csv", Pasta()});
  ASSERT_EQ(csv.status, 0) << csv.erros;
  std::string cabecalho =
      "arquivo;tipo;chave;cnpj_emitente;modelo;serie;numero;emissao;ambiente;valor;situacao;"
      "cStat;evidencia;evidencia_tipo;valor_banco;diferenca;conciliacao;efd\n";
  ASSERT_EQ(csv.saida.substr(0, cabecalho.size()), cabecalho);
  // Matching the whole row also fixes the empty columns: no evidencia or evidencia_tipo for a note
  // that stands on its own cStat, and an empty efd after the last semicolon.
  EXPECT_NE(csv.saida.find(Pasta() + "/102.xml;nfce;" + K102 + ";" + docs::kCnpj +
                           ";65;1;102;2024-06-10;1;20.0000;autorizada;100;;;20.0100;-0.0100;"
                           "divergente;\n"),
            std::string::npos)
      << csv.saida;
  // cStat stays 100, as in the note, while the evidence columns name the event file that cancelled
  // it.
  EXPECT_NE(csv.saida.find(";cancelada;100;" + Pasta() +
                           "/103_canc.xml;evento;30.0000;0.0000;"
                           "cancelada-lancada;\n"),
            std::string::npos)
      << csv.saida;
  // One header and seven documents. The events, the voiding and the unreadable file get no row in
  // this format.
  EXPECT_EQ(std::count(csv.saida.begin(), csv.saida.end(), '\n'), 8);

  Saida tabela = Auditoria({"--recursivo", Pasta()});
  ASSERT_EQ(tabela.status, 0) << tabela.erros;
  // The folder holds no duplicate and no numbering conflict, so this also requires the headings of
  // empty sections. The leading newline ties a heading to the start of its line.
  for (const char* secao :
       {"Documentos\n", "\nDuplicadas\n", "\nConflitos de numeração\n", "\nLacunas\n",
        "\nLançadas sem XML\n", "\nEventos sem documento\n", "\nErros\n", "\nTotais\n"})
    EXPECT_NE(tabela.saida.find(secao), std::string::npos) << secao;
  EXPECT_NE(tabela.saida.find(KSemXml + "  12.3400"), std::string::npos) << tabela.saida;
}

TEST(AuditoriaStatus, BadArgumentsNoFilesAndNoServer) {
  docs::Pasta vazia, comXml;
  vazia.Escrever("leia-me.txt", "x");
  comXml.Escrever("a.xml", NFe(K101, 101, "10.00"));
  struct Caso {
    std::vector<std::string> argumentos;
    int status;
  };
  // The ini sits in the folder without XML files and does not change its outcome, since only .xml
  // files count there.
  fs::path semServidor = vazia.Caminho() / "quorvel.ini";
  std::ofstream(semServidor) << "[Quorvel]\nServidor=" << teste::Servidor()
                             << "/1\nCaminho=/nao/existe.fdb\n";  // nothing listens there
  // One missing folder spoils the run even beside a good one, and --recursivo or --sem-banco
  // without --auditoria is a usage error. The same unreachable ini gives 3 when the books are
  // wanted and 0 with --sem-banco. Naming a folder twice is accepted.
  const Caso casos[] = {
      {{"--auditoria", "--sem-banco", vazia.Caminho().string()}, 4},
      {{"--auditoria", "--ini", LivrosDoPrograma::ini.string(), vazia.Caminho().string()}, 4},
      {{"--auditoria", "--sem-banco", (vazia.Caminho() / "nao-existe").string()}, 2},
      {{"--auditoria", "--sem-banco", comXml.Caminho().string(), "/nao/existe"}, 2},
      {{"--auditoria", "--formato", "xml", comXml.Caminho().string()}, 2},
      {{"--recursivo", comXml.Caminho().string()}, 2},
      {{"--sem-banco", comXml.Caminho().string()}, 2},
      {{"--auditoria"}, 2},
      {{"--auditoria", "--ini", semServidor.string(), comXml.Caminho().string()}, 3},
      {{"--auditoria", "--sem-banco", "--ini", semServidor.string(), comXml.Caminho().string()}, 0},
      {{"--auditoria", "--ini", LivrosDoPrograma::ini.string(), comXml.Caminho().string(),
        comXml.Caminho().string()},
       0},
  };
  for (const Caso& c : casos) {
    // Rodar is called directly because some cases must leave out --auditoria or --ini, which
    // Auditoria would add.
    Saida s = Rodar(TESSARIN_CLI, c.argumentos,
                    {{"QUORVEL_SENHA", teste::SenhaSysdba()}, {"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(s.status, c.status) << testing::PrintToString(c.argumentos) << s.erros;
    if (c.status == 2) {
      EXPECT_NE(s.erros.find("uso: tessarin-cli"), std::string::npos);
    } else if (c.status == 4) {
      EXPECT_EQ(s.erros, "Não foi encontrado nenhum arquivo xml!!!\n");
    } else if (c.status == 3) {
      EXPECT_EQ(s.erros, "Falha na conexão!!!\n");
    }
    // All the failures listed here must leave standard output empty. Status 5 differs: the audit
    // has been printed by the time the export fails.
    if (c.status != 0) {
      EXPECT_EQ(s.saida, "");
    }
  }
}

// --saida with --auditoria: the documents (and unreadable files) written
// besides what is printed, each format read back with a real reader.
TEST_F(PastaAuditoria, SaidaWritesTheDocuments) {
  const fs::path csv = saidas.Caminho() / "auditoria.csv";
  Saida s = Auditoria({"--recursivo", "--saida", csv.string(), Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  EXPECT_NE(s.saida.find("102"), std::string::npos);  // still printed
  const std::string texto = Ler(csv);
  const std::string p = Pasta();
  // Comparing the whole file fixes the byte order mark, the CR LF endings and the row order. The
  // unreadable file comes last although ruim.xml sorts before sub/, so error rows follow all
  // documents. Amounts have a decimal comma and stand in quotes, and the reconciliation is spelled
  // out for people, "cancelada mas lançada" for cancelada-lancada.
  EXPECT_EQ(
      texto,
      "\xEF\xBB\xBF"
      "Arquivo;Número;Série;Chave;Situação;Valor;Valor lançado;Diferença;Conciliação;"
      "Mensagem\r\n" +
          p + "/101.xml;101;1;" + K101 + ";autorizada;\"10,00\";\"10,00\";\"0,00\";conferida;\r\n" +
          p + "/102.xml;102;1;" + K102 +
          ";autorizada;\"20,00\";\"20,01\";\"-0,01\";divergente;\r\n" + p + "/103.xml;103;1;" +
          K103 + ";cancelada;\"30,00\";\"30,00\";\"0,00\";cancelada mas lançada;\r\n" + p +
          "/110.xml;110;1;" + K110 + ";autorizada;\"50,00\";\"50,00\";\"0,00\";conferida;\r\n" + p +
          "/111_teste.xml;1;9;" + KTeste + ";autorizada;\"99,00\";;;não lançada;\r\n" + p +
          "/sub/104.xml;104;1;" + K104 + ";cancelada;\"40,00\";;;cancelada;\r\n" + p +
          "/sub/105.xml;105;1;" + K105 + ";autorizada;\"45,00\";;;não lançada;\r\n" + p +
          "/ruim.xml;;;;erro;;;;erro;O conteúdo não é XML\r\n");

  const fs::path xlsx = saidas.Caminho() / "auditoria.xlsx";
  s = Auditoria({"--recursivo", "--saida", xlsx.string(), Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  // Row 1 is the header, and rows 2 to 9 are the seven documents and the error row, the one whose
  // number is None. Comparing with 101 and not "101" requires the number to be stored as a numeric
  // cell.
  std::ofstream(saidas.Caminho() / "ler.py")
      << "import openpyxl, sys\nws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
         "for l in ws.iter_rows(min_row=2, max_row=9, values_only=True):\n"
         "  if l[1] in (101, 102, 104, None): print(l[1], l[5], l[6], l[7], l[8])\n";
  const std::string comando = "/usr/bin/python3 " + (saidas.Caminho() / "ler.py").string() + " " +
                              xlsx.string() + " > " + (saidas.Caminho() / "xlsx.txt").string();
  ASSERT_EQ(std::system(comando.c_str()), 0);
  EXPECT_EQ(Ler(saidas.Caminho() / "xlsx.txt"),
            "101 10 10 0 conferida\n102 20 20.01 -0.01 divergente\n104 40 None None cancelada\n"
            "None None None None erro\n");

#ifdef TESSARIN_PDF
  const fs::path pdf = saidas.Caminho() / "auditoria.pdf";
  s = Auditoria({"--recursivo", "--saida", pdf.string(), Pasta()});
  ASSERT_EQ(s.status, 0) << s.erros;
  const std::string txt = (saidas.Caminho() / "pdf.txt").string();
  ASSERT_EQ(std::system(("pdftotext -layout " + pdf.string() + " " + txt).c_str()), 0);
  const std::string paginas = Ler(txt);
  for (const char* parte :
       {"Auditoria da pasta", "cancelada mas lançada", "divergente", "-0,01", "Página 1 de 1"})
    EXPECT_NE(paginas.find(parte), std::string::npos) << parte << '\n' << paginas;
#endif

  // A file that cannot be written: status 5, the audit still printed.
  s = Auditoria(
      {"--recursivo", "--saida", (saidas.Caminho() / "nao/existe.csv").string(), Pasta()});
  // The folder nao is not there and must not be created for the export.
  EXPECT_EQ(s.status, 5);
  EXPECT_NE(s.erros.find("existe.csv"), std::string::npos) << s.erros;
  EXPECT_NE(s.saida.find("102"), std::string::npos);
}

// A name copied from an old Windows machine (Latin-1, not UTF-8) is the same
// valid UTF-8 text in every format of the same command.
TEST(AuditoriaNomes, ALatin1FileNameIsTheSameTextInEveryFormat) {
  docs::Pasta p;
  // Byte E7 is ç in Latin-1, but followed by a plain "o" it is not valid UTF-8. The expected name
  // holds the same letter as C3 A7.
  p.Escrever("Mar\xE7o.xml", NFe(K101, 101, "10.00"));
  const std::string nome = p.Caminho().string() + "/Mar\xC3\xA7o.xml";
  const Saida csv = Auditoria({"--sem-banco", "--formato", "csv", p.Caminho().string()});
  EXPECT_NE(csv.saida.find("\n" + nome + ";nfce;"), std::string::npos) << csv.saida;
  const Saida json = Auditoria({"--sem-banco", "--formato", "json", p.Caminho().string()});
  EXPECT_NE(json.saida.find("\"" + nome + "\""), std::string::npos) << json.saida;
  const Saida tabela = Auditoria({"--sem-banco", p.Caminho().string()});
  EXPECT_NE(tabela.saida.find(nome), std::string::npos) << tabela.saida;
  for (const Saida* s : {&csv, &json, &tabela}) {
    EXPECT_EQ(s->status, 0) << s->erros;
    EXPECT_EQ(s->saida.find('\xE7'), std::string::npos) << "a raw Latin-1 byte";
    // EF BF BD is U+FFFD. Finding it would mean the letter was lost instead of converted.
    EXPECT_EQ(s->saida.find("\xEF\xBF\xBD"), std::string::npos) << "a replacement character";
  }
}

// Control characters in file names never reach the terminal raw, in any
// section of the table: documents, duplicates, gaps' voidings, errors.
TEST(AuditoriaNomes, ControlCharactersInFileNamesAreEscapedInTheTable) {
  docs::Pasta p;
  // ESC [2J would clear a terminal. The next name starts a window-title sequence and carries the
  // same key, which brings in the duplicates; the third hides the one-character form of ESC [,
  // U+009B, in a file that ends up among the errors.
  p.Escrever("a\x1B[2J.xml", NFe(K101, 101, "10.00"));
  p.Escrever("b\r\x1B]0;x\a.xml", NFe(K101, 101, "10.00"));  // a duplicate
  p.Escrever("c\xC2\x9B.xml", "isto não é XML");
  const Saida tabela = Auditoria({"--sem-banco", p.Caminho().string()});
  EXPECT_EQ(tabela.status, 0) << tabela.erros;
  for (char c : {'\x1B', '\r', '\a'}) EXPECT_EQ(tabela.saida.find(c), std::string::npos) << int(c);
  // U+009B is the two bytes C2 9B in UTF-8, so it needs a search of its own beside the single
  // characters above.
  EXPECT_EQ(tabela.saida.find("\xC2\x9B"), std::string::npos) << "a raw C1 control";
  for (const char* visto : {"a\\x1B[2J.xml", "b\\x0D\\x1B]0;x\\x07.xml", "c\\u009B.xml"})
    EXPECT_NE(tabela.saida.find(visto), std::string::npos) << visto << "\n" << tabela.saida;
}

}  // namespace
