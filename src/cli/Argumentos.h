#pragma once
// The command line of tessarin-cli, one structure per command:
//   tessarin-cli [--tipo nfce|sat-vendas|sat-cancelamentos] [--ini ARQUIVO]
//                [--formato tabela|csv|json] [--continuar] [--lote] [--threads N]
//                [--tempo-limite N] [--saida ARQUIVO.csv|.xlsx|.pdf] PASTA
//   tessarin-cli --auditoria [--sem-banco] [--recursivo] [--ini ARQUIVO]
//                [--tempo-limite N] [--threads N] [--formato tabela|csv|json]
//                [--saida ARQUIVO.csv|.xlsx|.pdf] [--relatorio] [--efd ARQUIVO]...
//                PASTA [PASTA...]
//   tessarin-cli --versao [--ini ARQUIVO]
// An option of another command is a bad argument, never ignored.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "run/LeitorDocumento.h"
#include "xml/Erros.h"

namespace cli {

enum TFormato { fmTabela, fmCsv, fmJson };

// The reconciliation of one folder.
struct TArgumentosApuracao {
  run::TTipoApuracao Tipo = run::taNFe;      // the window's start state
  std::string NomeTipo = "nfce";             // as given, for the JSON output
  std::optional<std::filesystem::path> Ini;  // none: the usual places
  TFormato Formato = fmTabela;
  bool Continuar = false;
  bool Lote = false;                                // batch lookup; without it the setting decides
  std::optional<std::chrono::seconds> TempoLimite;  // none: the setting decides
  std::optional<unsigned> Threads;  // reading threads (0: one per core); none: the setting's
  std::optional<std::filesystem::path> Saida;  // --saida: the rows also written there
  std::filesystem::path Pasta;
};

// --auditoria: the folder audit.
struct TArgumentosAuditoria {
  std::optional<std::filesystem::path> Ini;
  std::optional<std::chrono::seconds> TempoLimite;
  std::optional<unsigned> Threads;
  TFormato Formato = fmTabela;
  std::optional<std::filesystem::path> Saida;
  bool SemBanco = false;                      // without the books
  bool Recursivo = false;                     // subfolders too
  std::vector<std::filesystem::path> Efd;     // --efd: EFD ICMS/IPI files, in order
  std::vector<std::filesystem::path> Pastas;  // every folder, in order
  // --relatorio: --saida (.pdf or .xlsx) gets the month-closing report
  // instead of the documents.
  bool Relatorio = false;
};

// --versao: the version, the settings file and the client library; no folder.
struct TArgumentosVersao {
  std::optional<std::filesystem::path> Ini;
};

using TArgumentos = std::variant<TArgumentosApuracao, TArgumentosAuditoria, TArgumentosVersao>;

// Bad arguments; the message says which.
class EArgumentos : public Exception {
 public:
  using Exception::Exception;
};

// Each argument as given; options are matched in their UTF-8 form, values
// that are paths keep their native form ("--ini=X" and "--ini X" alike;
// after "--" every argument is a folder). The command is --auditoria or
// --versao when either is given, else the reconciliation. Throws EArgumentos.
TArgumentos LerArgumentos(const std::vector<std::filesystem::path>& argumentos);

// The folders, the settings file and the EFD files named must exist
// (EArgumentos otherwise); whether they can be read is found out later.
void ValidarCaminhos(const TArgumentos& argumentos);

extern const char* const kUso;

}  // namespace cli
