// tessarin-cli --auditoria --formato json: what the `arquivos` list says of
// events (their description and environment), of voidings (their
// environment) and of files of other fiscal systems (a message naming them),
// parsed back by a real JSON parser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../auditoria/apoio/Documentos.h"
#include "../auditoria/apoio/OutrosSistemas.h"
#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

const std::string K7 = docs::Chave(55, 3, 7);

// Runs a Python program over the JSON, which it loads with the json module.
std::string Python(const fixturas::PastaTemporaria& saidas, const std::string& json,
                   const std::string& programa) {
  fs::path entrada = saidas.Caminho() / "saida.json", script = saidas.Caminho() / "ler.py",
           resultado = saidas.Caminho() / "resultado.txt";
  std::ofstream(entrada) << json;
  std::ofstream(script) << "import json, sys\nd = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                        << programa;
  std::string comando =
      "python3 " + script.string() + " " + entrada.string() + " > " + resultado.string();
  EXPECT_EQ(std::system(comando.c_str()), 0) << json;
  return Ler(resultado);
}

TEST(AuditoriaArquivos, EventsVoidingsAndOtherSystemsInJson) {
  docs::Pasta p;
  p.Escrever("a_reforma.xml", docs::EventoNFe(K7, "211128"));
  p.Escrever("b_canc_teste.xml", docs::EventoNFe(K7, "110111", 2));
  p.Escrever("c_inut.xml", docs::Inutilizacao(55, 3, 1, 2));
  p.Escrever("d_mdfe.xml", docs::MDFe(K7));
  p.Escrever("e_encerramento.xml", docs::EncerramentoMDFe());
  Saida s =
      Rodar(TESSARIN_CLI, {"--auditoria", "--sem-banco", "--formato", "json", p.Caminho().string()},
            {{"LC_ALL", "C.UTF-8"}});
  ASSERT_EQ(s.status, 0) << s.erros;
  fixturas::PastaTemporaria saidas;
  EXPECT_EQ(Python(saidas, s.saida, R"(
for a in d['arquivos']:
    nome = a['arquivo'].split('/')[-1]
    if 'eventos' in a:
        print(nome, a['tipo'], [(e['tpEvento'], e['descricao'], e['ambiente'], e['cStat'])
                                for e in a['eventos']])
    elif 'numero_inicial' in a:
        print(nome, a['tipo'], a['ambiente'], a['cStat'])
    else:
        print(nome, a['tipo'], a['documentos'], a.get('mensagem'))
)"),
            "a_reforma.xml evento [('211128', 'Aceite de débito na apuração por emissão de nota "
            "de crédito', 1, 135)]\n"
            "b_canc_teste.xml evento-cancelamento [('110111', 'Cancelamento', 2, 135)]\n"
            "c_inut.xml inutilizacao 1 102\n"
            "d_mdfe.xml desconhecido 0 MDF-e (manifesto eletrônico de documentos fiscais): não é "
            "NF-e\n"
            "e_encerramento.xml desconhecido 0 Evento de MDF-e: não é evento de NF-e\n");
}

}  // namespace
