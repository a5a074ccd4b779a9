/*
 * Turns the argument list into the structure of one of three commands, and separately checks that
 * the paths in it exist. LerArgumentos finds the command first, because it decides which options
 * are accepted. It then reads everything into one TLidos, wide enough for every command, and
 * copies from it the fields that the command uses. Bad input leaves as an EArgumentos that names
 * the offending text. ValidarCaminhos works on the finished result, so it is called after
 * LerArgumentos.
 */
#include "cli/Argumentos.h"

#include <string_view>

#include "cli/Relatorio.h"
#include "cli/SaidaArquivo.h"
#include "db/Configuracao.h"
#include "xml/Texto.h"

namespace fs = std::filesystem;

namespace cli {

const char* const kUso =
    "uso: tessarin-cli [--tipo nfce|sat-vendas|sat-cancelamentos] [--ini ARQUIVO]\n"
    "                  [--formato tabela|csv|json] [--continuar] [--lote] [--threads N]\n"
    "                  [--tempo-limite N] [--saida ARQUIVO.csv|.xlsx|.pdf] PASTA\n"
    "     tessarin-cli --auditoria [--sem-banco] [--recursivo] [--ini ARQUIVO]\n"
    "                  [--tempo-limite N] [--threads N] [--formato tabela|csv|json]\n"
    "                  [--saida ARQUIVO.csv|.xlsx|.pdf] [--relatorio] [--efd ARQUIVO]...\n"
    "                  PASTA [PASTA...]\n"
    "     tessarin-cli --versao [--ini ARQUIVO]\n";

namespace {

std::string Utf8(const fs::path& p) {
  return CaminhoUtf8(p);
}

// Each command is one bit, so that an option's Comandos can hold a set of them and Ler can test
// membership with a single "&".
enum TComando : unsigned { cmApuracao = 1, cmAuditoria = 2, cmVersao = 4 };

struct TOpcao {
  std::string_view Nome;
  bool ComValor;
  unsigned Comandos;  // the commands that take it
};

constexpr unsigned cmTodos = cmApuracao | cmAuditoria | cmVersao;
// Ler accepts only what is listed here. A new option needs a row and also a branch in Aplicar,
// which does nothing for a name it has no branch for. --auditoria and --versao have no branch
// because Ler skips them before Aplicar.
constexpr TOpcao kOpcoes[] = {
    {"--tipo", true, cmApuracao},
    {"--continuar", false, cmApuracao},
    {"--lote", false, cmApuracao},
    {"--ini", true, cmTodos},
    {"--formato", true, cmApuracao | cmAuditoria},
    {"--saida", true, cmApuracao | cmAuditoria},
    {"--threads", true, cmApuracao | cmAuditoria},
    {"--tempo-limite", true, cmApuracao | cmAuditoria},
    {"--auditoria", false, cmAuditoria},
    {"--sem-banco", false, cmAuditoria},
    {"--recursivo", false, cmAuditoria},
    {"--efd", true, cmAuditoria},
    {"--relatorio", false, cmAuditoria},
    {"--versao", false, cmVersao},
};

// The option `texto` names ("--x" or, for one with a value, "--x=..."); none when unknown.
const TOpcao* Procurar(std::string_view texto) {
  for (const TOpcao& o : kOpcoes) {
    if (texto == o.Nome) return &o;
    // The "=" must come right after the name, or a longer word would match: "--inix" starts with
    // "--ini" but has an "x" at position 5. The size test comes first so that this position
    // exists.
    if (o.ComValor && texto.starts_with(o.Nome) && texto.size() > o.Nome.size() &&
        texto[o.Nome.size()] == '=')
      return &o;
  }
  return nullptr;
}

// Why `opcao` is not an option of `comando`.
std::string ForaDoComando(std::string_view opcao, TComando comando) {
  std::string nome(opcao);
  switch (comando) {
    case cmAuditoria:
      return nome + " não vale com --auditoria";
    case cmVersao:
      return nome + " não vale com --versao";
    // Reached for the reconciliation. The options its bit refuses here are all audit options,
    // since a --versao before "--" would have made cmVersao the command.
    default:
      return nome + " só vale com --auditoria";
  }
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
  // A value holding a space or a tab is refused even when LerNumeroThreads gets a number out of
  // it.
  if (auto n = db::LerNumeroThreads(Utf8ToTexto(v)); n && v.find_first_of(" \t") == v.npos)
    return *n;
  throw EArgumentos("número de threads inválido: " + v);
}

std::chrono::seconds TempoLimite(const std::string& v) {
  if (auto t = db::LerTempoLimite(Utf8ToTexto(v))) return *t;
  throw EArgumentos("tempo limite inválido (segundos, de 1 a 86400): " + v);
}

// Every option as read, before it goes to its command's structure.
struct TLidos {
  // Kept as text because the reconciliation needs both the name as given and the enum value;
  // LerArgumentos converts it again.
  std::optional<std::string> Tipo;
  std::optional<fs::path> Ini;
  TFormato Formato = fmTabela;
  bool Continuar = false, Lote = false, SemBanco = false, Recursivo = false, Relatorio = false;
  std::optional<std::chrono::seconds> TempoLimite;
  std::optional<unsigned> Threads;
  std::optional<fs::path> Saida;
  std::vector<fs::path> Efd;
  std::vector<fs::path> Pastas;
};

// Stores one accepted option. A repeated option overwrites the earlier value, except --efd, which
// adds to its list in the order given. Options without a value arrive with an empty `valor`. The
// conversions throw from here, so the first bad value on the line is the one reported.
void Aplicar(TLidos& l, std::string_view nome, const fs::path& valor) {
  const std::string v = Utf8(valor);
  if (nome == "--tipo") {
    // Called only for its exception on an unknown name; the result is dropped.
    Tipo(v);
    l.Tipo = v;
  } else if (nome == "--ini") {
    l.Ini = valor;
  } else if (nome == "--formato") {
    l.Formato = Formato(v);
  } else if (nome == "--saida") {
    FormatoDoArquivo(valor);
    l.Saida = valor;
  } else if (nome == "--threads") {
    l.Threads = Threads(v);
  } else if (nome == "--tempo-limite") {
    l.TempoLimite = TempoLimite(v);
  } else if (nome == "--efd") {
    l.Efd.push_back(valor);
  } else if (nome == "--continuar") {
    l.Continuar = true;
  } else if (nome == "--lote") {
    l.Lote = true;
  } else if (nome == "--sem-banco") {
    l.SemBanco = true;
  } else if (nome == "--recursivo") {
    l.Recursivo = true;
  } else if (nome == "--relatorio") {
    l.Relatorio = true;
  }
}

// The report is a PDF or a workbook, and only a file.
void ExigirSaidaDoRelatorio(const TArgumentosAuditoria& a) {
  if (!a.Relatorio) return;
  // Must precede the format test, which dereferences Saida.
  if (!a.Saida) throw EArgumentos("--relatorio pede --saida ARQUIVO.pdf ou ARQUIVO.xlsx");
  if (FormatoDoArquivo(*a.Saida) == faCsv)
    throw EArgumentos("o relatório do mês é .pdf ou .xlsx, não .csv: " + Utf8(*a.Saida));
}

// The first command option before "--"; the reconciliation without one.
TComando Comando(const std::vector<fs::path>& argumentos) {
  for (const fs::path& a : argumentos) {
    const std::string t = Utf8(a);
    if (t == "--") break;
    // The first of the two wins: "--auditoria --versao" selects the audit, and Ler then refuses
    // --versao as an option outside that command.
    if (t == "--auditoria") return cmAuditoria;
    if (t == "--versao") return cmVersao;
  }
  return cmApuracao;
}

TLidos Ler(const std::vector<fs::path>& argumentos, TComando comando) {
  TLidos l;
  bool soPastas = false;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string t = Utf8(argumentos[i]);
    // An empty argument and a lone "-" count as folders, and the empty test also guards t[0].
    // After "--" even "--lote" is a folder name.
    if (soPastas || t.empty() || t[0] != '-' || t == "-") {
      l.Pastas.push_back(argumentos[i]);
      continue;
    }
    if (t == "--") {
      soPastas = true;
      continue;
    }
    const TOpcao* o = Procurar(t);
    if (!o) throw EArgumentos("opção desconhecida: " + t);
    // For example, --threads has the bits 1 | 2 = 3; with --versao, 3 & 4 is 0 and the option is
    // refused.
    if (!(o->Comandos & comando)) throw EArgumentos(ForaDoComando(o->Nome, comando));
    if (o->Nome == "--auditoria" || o->Nome == "--versao") continue;  // the command itself
    fs::path valor;
    if (o->ComValor) {
      // Procurar matches a text longer than the name only when "=" follows it, so the value starts
      // one past the name: in "--ini=a.ini" that is position 6. Going through u8string makes the
      // path read the bytes as UTF-8 instead of the platform's narrow encoding.
      if (t.size() > o->Nome.size()) {
        valor = fs::path(
            std::u8string(t.begin() + static_cast<std::ptrdiff_t>(o->Nome.size()) + 1, t.end()));
      } else {
        // The next argument is consumed as the value whatever it looks like, so "--ini --lote"
        // names a settings file "--lote".
        if (++i >= argumentos.size()) throw EArgumentos("falta o valor de " + std::string(o->Nome));
        valor = argumentos[i];
      }
    }
    Aplicar(l, o->Nome, valor);
  }
  return l;
}

}  // namespace

TArgumentos LerArgumentos(const std::vector<fs::path>& argumentos) {
  const TComando comando = Comando(argumentos);
  TLidos l = Ler(argumentos, comando);
  if (comando == cmVersao) {
    // Of the options that take a value, Ler lets only --ini through for this command, so folders
    // are the one thing left to refuse.
    if (!l.Pastas.empty()) throw EArgumentos("--versao não leva PASTA: " + Utf8(l.Pastas[0]));
    return TArgumentosVersao{l.Ini};
  }
  if (l.Pastas.empty()) throw EArgumentos("falta a PASTA");
  if (comando == cmAuditoria) {
    // Positional initialization: the values must follow the field order of TArgumentosAuditoria.
    // Relatorio is its last field and is set apart, before the check that reads it.
    TArgumentosAuditoria a{l.Ini,      l.TempoLimite, l.Threads,        l.Formato,          l.Saida,
                           l.SemBanco, l.Recursivo,   std::move(l.Efd), std::move(l.Pastas)};
    a.Relatorio = l.Relatorio;
    ExigirSaidaDoRelatorio(a);
    return a;
  }
  if (l.Pastas.size() > 1) throw EArgumentos("mais de uma pasta: " + Utf8(l.Pastas[1]));
  TArgumentosApuracao a;
  // Without --tipo both defaults stay, and they agree with each other: "nfce" and taNFe.
  if (l.Tipo) {
    a.NomeTipo = *l.Tipo;
    a.Tipo = Tipo(*l.Tipo);
  }
  a.Ini = l.Ini;
  a.Formato = l.Formato;
  a.Continuar = l.Continuar;
  a.Lote = l.Lote;
  a.TempoLimite = l.TempoLimite;
  a.Threads = l.Threads;
  a.Saida = l.Saida;
  a.Pasta = l.Pastas.front();
  return a;
}

namespace {

void ExigirPasta(const fs::path& p) {
  // With an error_code the test does not throw on a file system error; such a path is reported as
  // not found.
  std::error_code ec;
  if (!fs::is_directory(p, ec)) throw EArgumentos("pasta não encontrada: " + Utf8Caminho(p));
}

void ExigirIni(const std::optional<fs::path>& ini) {
  std::error_code ec;
  if (ini && !fs::is_regular_file(*ini, ec))
    throw EArgumentos("arquivo de configuração não encontrado: " + Utf8Caminho(*ini));
}

}  // namespace

void ValidarCaminhos(const TArgumentos& argumentos) {
  if (auto* a = std::get_if<TArgumentosApuracao>(&argumentos)) {
    ExigirPasta(a->Pasta);
    ExigirIni(a->Ini);
  } else if (auto* a = std::get_if<TArgumentosAuditoria>(&argumentos)) {
    for (const fs::path& p : a->Pastas) ExigirPasta(p);
    ExigirIni(a->Ini);
    std::error_code ec;
    for (const fs::path& p : a->Efd)
      if (!fs::is_regular_file(p, ec))
        throw EArgumentos("arquivo EFD não encontrado: " + Utf8Caminho(p));
  } else {
    // Relies on the variant having just three alternatives; a fourth would end here as
    // std::bad_variant_access.
    ExigirIni(std::get<TArgumentosVersao>(argumentos).Ini);
  }
}

}  // namespace cli
