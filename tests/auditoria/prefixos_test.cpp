// The audit reads an element by its local name whatever its prefix: a
// document written <default:infNFe> … </infNFe>, or with every tag under
// "ns2:", is the same document as one without prefixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "apoio/Documentos.h"
#include "apoio/OutrosSistemas.h"
#include "auditoria/Auditoria.h"
#include "auditoria/LeituraArquivo.h"
#include "auditoria/NomesLocais.h"
#include "comum/AmostrasCompartilhadas.h"

namespace {

using namespace auditoria;

struct Caso {
  const char* nome;
  std::string entrada;
  std::optional<std::string> saida;  // none: nothing to remove
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome;
}

class SemPrefixo : public ::testing::TestWithParam<Caso> {};

TEST_P(SemPrefixo, OnlyTagNamesLoseTheirPrefix) {
  EXPECT_EQ(SemPrefixos(GetParam().entrada), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, SemPrefixo,
    ::testing::Values(
        Caso{"sem_prefixo", "<a x=\"1\"><b>t</b></a>", std::nullopt},
        Caso{"abertura_e_fechamento", "<p:a><p:b>t</p:b></p:a>", "<a><b>t</b></a>"},
        Caso{"aberto_com_prefixo_fechado_sem", "<default:infNFe Id=\"1\">x</infNFe>",
             "<infNFe Id=\"1\">x</infNFe>"},
        Caso{"vazio_com_barra", "<ns2:x/><ns2:y a=\"b:c\"/>", "<x/><y a=\"b:c\"/>"},
        Caso{"atributos_ficam", "<a xmlns:ds=\"u\" xsi:tipo=\"p:q\">t</a>", std::nullopt},
        Caso{"declaracao_fica", "<?xml version=\"1.0\"?><n1:a/>", "<?xml version=\"1.0\"?><a/>"},
        Caso{"comentario_fica", "<!-- <p:a> --><p:b/>", "<!-- <p:a> --><b/>"},
        Caso{"cdata_fica", "<a><![CDATA[<p:x>]]></a>", std::nullopt},
        Caso{"cdata_sem_fim", "<a><![CDATA[<p:x>", std::nullopt},
        Caso{"nome_que_nao_e_nome", "<1:a><:a>< p:a><p:>", std::nullopt},
        Caso{"texto_no_fim", "<p:a>t<", "<a>t<"},
        Caso{"prefixos_com_pontos_e_hifens", "<p.x-1:a/>", "<a/>"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The rule a character at a time: outside comments and CDATA sections, a
// "<" or "</" followed by a prefix (a letter or "_", then letters, digits,
// "-" or ".") and ":" and a letter or "_" loses the prefix and its colon.
std::optional<std::string> UmCaractereDeCadaVez(const std::string& s) {
  auto inicio = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
  auto letra = [&](char c) {
    return inicio(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
  };
  std::string r;
  bool mudou = false;
  std::size_t i = 0;
  while (i < s.size()) {
    bool pulou = false;
    for (auto [abre, fecha] :
         {std::pair<std::string, std::string>{"<!--", "-->"}, {"<![CDATA[", "]]>"}})
      if (!pulou && s.compare(i, abre.size(), abre) == 0) {
        std::size_t f = s.find(fecha, i + abre.size());
        std::size_t fim = f == std::string::npos ? s.size() : f + fecha.size();
        r += s.substr(i, fim - i);
        i = fim;
        pulou = true;
      }
    if (pulou) continue;
    r += s[i];
    if (s[i++] != '<') continue;
    if (i < s.size() && s[i] == '/') r += s[i++];
    std::size_t j = i;
    if (j < s.size() && inicio(s[j])) {
      ++j;
      while (j < s.size() && letra(s[j])) ++j;
      if (j + 1 < s.size() && s[j] == ':' && inicio(s[j + 1])) {
        i = j + 1;
        mudou = true;
      }
    }
  }
  if (!mudou) return std::nullopt;
  return r;
}

// Random texts of the pieces that matter, against the rule above: the
// colon pre-check never passes over a text the tag scan would change.
TEST(SemPrefixo, EqualsTheRuleACharacterAtATime) {
  const char* const pecas[] = {"<", "</", ":", "a",  "Zb",   "_",   "1",         "-",   ".", ">",
                               "/", " ",  "=", "\"", "<!--", "-->", "<![CDATA[", "]]>", "ç"};
  std::mt19937 gerador(25);
  std::uniform_int_distribution<std::size_t> peca(0, std::size(pecas) - 1), tamanho(0, 24);
  for (int rodada = 0; rodada < 50000; ++rodada) {
    std::string texto;
    for (std::size_t n = tamanho(gerador); n > 0; --n) texto += pecas[peca(gerador)];
    ASSERT_EQ(SemPrefixos(texto), UmCaractereDeCadaVez(texto)) << texto;
  }
}

const std::string K7 = docs::Chave(55, 3, 7);

// The document as a generator that prefixes every tag writes it.
std::string ComPrefixos(const std::string& xml, const std::string& prefixo) {
  std::string r;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    r += xml[i];
    if (xml[i] != '<' || i + 1 >= xml.size() || xml[i + 1] == '?') continue;
    if (xml[i + 1] == '/') r += xml[++i];
    r += prefixo + ":";
  }
  return r;
}

std::string Nota() {
  return docs::TextoNFe(docs::Nota(K7, 55, 3, 7));
}

// The shape of the real "dirty" file: only infNFe's start tag is prefixed.
std::string NotaSuja() {
  std::string n = Nota();
  n.replace(n.find("<infNFe"), 7, "<default:infNFe");
  return n;
}

TEST(Prefixos, ClassifiedAndReadAsWithout) {
  // ns2 bound to the NF-e's namespace, the default one to the signature's.
  std::string ns2 = ComPrefixos(Nota(), "ns2");
  for (std::size_t p; (p = ns2.find("xmlns=\"http://www.portalfiscal")) != std::string::npos;)
    ns2.replace(p, 6, "xmlns:ns2=");
  for (const std::string& xml : {NotaSuja(), ComPrefixos(Nota(), "ns2"), ns2}) {
    TLeitorArquivos leitor;
    TLeituraArquivo r = leitor.Ler(TFonte{"x.xml", "", "x.xml"}, xml);
    EXPECT_EQ(r.Arquivo.Tipo, tqNFe) << xml;
    ASSERT_EQ(r.Documentos.size(), 1u);
    EXPECT_EQ(r.Documentos[0].chave, K7);
    EXPECT_EQ(r.Documentos[0].numero, 7);
    EXPECT_EQ(r.Documentos[0].cStat, 100);
  }
}

// The prefixed copy is the same document: a duplicate, and cancelled by a
// prefixed event.
TEST(Prefixos, DuplicateAndCancellationFound) {
  docs::Pasta p;
  p.Escrever("a.xml", Nota());
  p.Escrever("b_suja.xml", NotaSuja());
  p.Escrever("c_canc.xml", ComPrefixos(docs::EventoNFe(K7, "110111"), "ns2"));
  TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false));
  ASSERT_EQ(r.Documentos.size(), 1u);
  ASSERT_EQ(r.Duplicadas.size(), 1u);
  EXPECT_EQ(r.Duplicadas[0].chave, K7);
  EXPECT_EQ(r.Duplicadas[0].Arquivos.size(), 2u);
  EXPECT_EQ(r.Documentos[0].situacao, stCancelada);
  EXPECT_EQ(r.Arquivos[2].Tipo, tqEventoCancelamento);
}

TEST(Prefixos, TheRealDirtyFileIsAnNFe) {
  EXIGIR_AMOSTRAS();
  std::filesystem::path sujo = amostras::Pasta() / "nfe" / "nfephp-org_nfephp__xml-sujo.xml";
  TResultadoAuditoria r = Auditar(ListarFontes({sujo.parent_path()}, false));
  auto it = std::find_if(r.Arquivos.begin(), r.Arquivos.end(),
                         [&](const TArquivoAuditado& a) { return a.Fonte.Caminho == sujo; });
  ASSERT_NE(it, r.Arquivos.end());
  EXPECT_EQ(it->Tipo, tqNFe);
  EXPECT_EQ(it->Documentos, 1u);
  auto doc = std::find_if(r.Documentos.begin(), r.Documentos.end(), [](const auto& d) {
    return d.chave == "35101158716523000119550010000000011003000000";
  });
  ASSERT_NE(doc, r.Documentos.end());
  EXPECT_EQ(doc->numero, 1);
  EXPECT_EQ(doc->ambiente, 2);
}

}  // namespace
