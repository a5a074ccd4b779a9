#include "cli/Argumentos.h"

#include "cli/SaidaArquivo.h"

#include <string_view>

#include "db/Configuracao.h"
#include "xml/Texto.h"

namespace fs = std::filesystem;

namespace cli {

const char* const kUso =
    "uso: tessarin-cli [--tipo nfce|sat-vendas|sat-cancelamentos] [--ini ARQUIVO]\n"
    "                  [--formato tabela|csv|json] [--continuar] [--lote] [--threads N]\n"
    "                  [--tempo-limite N] [--saida ARQUIVO.csv|.xlsx|.pdf] PASTA\n"
    "     tessarin-cli --auditoria [--sem-banco] [--recursivo] [--ini ARQUIVO]\n"
    "                  [--formato tabela|csv|json] [--saida ARQUIVO.csv|.xlsx|.pdf]\n"
    "                  [--efd ARQUIVO]... PASTA [PASTA...]\n"
    "     tessarin-cli --versao [--ini ARQUIVO]\n";

namespace {

std::string Utf8(const fs::path& p) {
  return CaminhoUtf8(p);
}

run::TTipoApuracao Tipo(const std::string& v) {
  if (v == "nfce") return run::taNFe;
  if (v == "sat-vendas") return run::taCFeVenda;
  if (v == "sat-cancelamentos") return run::taCFeCancelamento;
  throw EArgumentos("tipo desconhecido: " + v);
}

TFormato Formato(const std::string& v) {
  if (v == "tabela") return fmTabela;
  if (v == "csv") return fmCsv;
  if (v == "json") return fmJson;
  throw EArgumentos("formato desconhecido: " + v);
}

unsigned Threads(const std::string& v) {
  if (auto n = db::LerNumeroThreads(Utf8ToTexto(v)); n && v.find_first_of(" \t") == v.npos)
    return *n;
  throw EArgumentos("número de threads inválido: " + v);
}

// Reads the option's value: after "=" in the same argument or the next argument.
class Leitura {
 public:
  explicit Leitura(const std::vector<fs::path>& a) : a_(a) {}
  bool Fim() const { return i_ >= a_.size(); }
  const fs::path& Atual() const { return a_[i_]; }
  void Avancar() { ++i_; }
  fs::path Valor(const std::string& opcao, const std::string& texto) {
    if (texto.size() > opcao.size())
      return fs::path(std::u8string(texto.begin() + opcao.size() + 1, texto.end()));
    if (++i_ >= a_.size()) throw EArgumentos("falta o valor de " + opcao);
    return a_[i_];
  }

 private:
  const std::vector<fs::path>& a_;
  std::size_t i_ = 0;
};

bool Opcao(const std::string& texto, std::string_view nome) {
  return texto == nome ||
         (texto.starts_with(nome) && texto.size() > nome.size() && texto[nome.size()] == '=');
}

}  // namespace

TArgumentos LerArgumentos(const std::vector<fs::path>& argumentos) {
  TArgumentos r;
  bool soPosicionais = false;
  for (Leitura l(argumentos); !l.Fim(); l.Avancar()) {
    std::string t = Utf8(l.Atual());
    if (soPosicionais || t.empty() || t[0] != '-' || t == "-") {
      r.Pastas.push_back(l.Atual());
    } else if (t == "--") {
      soPosicionais = true;
    } else if (Opcao(t, "--tipo")) {
      r.NomeTipo = Utf8(l.Valor("--tipo", t));
      r.Tipo = Tipo(r.NomeTipo);
    } else if (Opcao(t, "--formato")) {
      r.Formato = Formato(Utf8(l.Valor("--formato", t)));
    } else if (Opcao(t, "--ini")) {
      r.Ini = l.Valor("--ini", t);
    } else if (Opcao(t, "--saida")) {
      r.Saida = l.Valor("--saida", t);
      FormatoDoArquivo(*r.Saida);
    } else if (Opcao(t, "--threads")) {
      r.Threads = Threads(Utf8(l.Valor("--threads", t)));
    } else if (t == "--continuar") {
      r.Continuar = true;
    } else if (t == "--lote") {
      r.Lote = true;
    } else if (Opcao(t, "--tempo-limite")) {
      std::string v = Utf8(l.Valor("--tempo-limite", t));
      r.TempoLimite = db::LerTempoLimite(Utf8ToTexto(v));
      if (!r.TempoLimite) throw EArgumentos("tempo limite inválido (segundos, de 1 a 86400): " + v);
    } else if (t == "--auditoria") {
      r.Auditoria = true;
    } else if (t == "--sem-banco") {
      r.SemBanco = true;
    } else if (t == "--recursivo") {
      r.Recursivo = true;
    } else if (t == "--versao") {
      r.Versao = true;
    } else if (Opcao(t, "--efd")) {
      r.Efd.push_back(l.Valor("--efd", t));
    } else {
      throw EArgumentos("opção desconhecida: " + t);
    }
  }
  if (r.Pastas.empty() && !r.Versao) throw EArgumentos("falta a PASTA");
  if (!r.Auditoria && r.Pastas.size() > 1)
    throw EArgumentos("mais de uma pasta: " + Utf8(r.Pastas[1]));
  if (!r.Auditoria && (r.SemBanco || r.Recursivo))
    throw EArgumentos(std::string(r.SemBanco ? "--sem-banco" : "--recursivo") +
                      " só vale com --auditoria");
  if (!r.Auditoria && !r.Efd.empty()) throw EArgumentos("--efd só vale com --auditoria");
  if (!r.Pastas.empty()) r.Pasta = r.Pastas.front();
  return r;
}

}  // namespace cli
