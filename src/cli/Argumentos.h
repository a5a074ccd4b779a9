#pragma once
// The command line of tessarin-cli:
//   tessarin-cli [--tipo nfce|sat-vendas|sat-cancelamentos] [--ini ARQUIVO]
//                [--formato tabela|csv|json] [--continuar] [--lote] [--threads N]
//                [--tempo-limite N] [--saida ARQUIVO.csv|.xlsx|.pdf] PASTA
//   tessarin-cli --auditoria [--sem-banco] [--recursivo] [--ini ARQUIVO]
//                [--formato tabela|csv|json] [--saida ARQUIVO.csv|.xlsx|.pdf]
//                [--efd ARQUIVO]... PASTA [PASTA...]
//   tessarin-cli --versao [--ini ARQUIVO]
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/LeitorDocumento.h"
#include "xml/Erros.h"

namespace cli {

enum TFormato { fmTabela, fmCsv, fmJson };

struct TArgumentos {
  run::TTipoApuracao Tipo = run::taNFe;      // the window's start state
  std::string NomeTipo = "nfce";             // as given, for the JSON output
  std::optional<std::filesystem::path> Ini;  // none: quorvel.ini beside the executable
  TFormato Formato = fmTabela;
  bool Continuar = false;
  bool Lote = false;                                // batch lookup; without it the setting decides
  std::optional<std::chrono::seconds> TempoLimite;  // none: the setting decides
  std::optional<std::filesystem::path> Saida;       // --saida: the rows also written there
  std::filesystem::path Pasta;                      // the first folder
  bool Auditoria = false;                     // the folder audit instead of the reconciliation
  bool SemBanco = false;                      // audit without the books
  bool Recursivo = false;                     // audit subfolders too
  std::vector<std::filesystem::path> Pastas;  // every folder, in order
  bool Versao = false;              // print the version, settings file and client library; no PASTA
  std::optional<unsigned> Threads;  // reading threads (0: one per core); none: the setting's
  std::vector<std::filesystem::path> Efd;  // --efd: EFD ICMS/IPI files, in order
};

// Bad arguments; the message says which.
class EArgumentos : public Exception {
 public:
  using Exception::Exception;
};

// Each argument as given; options are matched in their UTF-8 form, values
// that are paths keep their native form ("--ini=X" and "--ini X" alike;
// after "--" every argument is the folder). Throws EArgumentos.
TArgumentos LerArgumentos(const std::vector<std::filesystem::path>& argumentos);

extern const char* const kUso;

}  // namespace cli
