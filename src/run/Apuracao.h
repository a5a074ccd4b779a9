#pragma once
// The run ("Apurar Valor"): reads every listed file with the reader of the
// chosen kind, records it in the results table, looks its key up in the
// management database and marks the row "SIM" or "NÃO".
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "db/ConsultaTotal.h"
#include "run/LeitorDocumento.h"
#include "run/ListaArquivos.h"
#include "run/TabelaXML.h"
#include "xml/Currency.h"
#include "xml/Erros.h"
#include "xml/Texto.h"

namespace run {

class TGrupoDeThreads;

// The file list holds no name: "Não foi encontrado nenhum arquivo xml!!!".
class ENenhumArquivoXml : public Exception {
 public:
  ENenhumArquivoXml();
};

// Told about the progress of a run, on the thread that runs it.
class TObservadorApuracao {
 public:
  virtual ~TObservadorApuracao() = default;
  // Before the first file: the gauge goes to 0 of `totalArquivos`.
  virtual void Iniciada(std::size_t totalArquivos) { (void)totalArquivos; }
  // File `posicao` of the list is about to be read (the list selects it).
  virtual void ArquivoSelecionado(std::size_t posicao) { (void)posicao; }
  // File `posicao` is done: its row posted, or recorded as an error row.
  virtual void ArquivoConcluido(std::size_t posicao) { (void)posicao; }
};

// What a failing file does to the run.
enum TTratamentoFalha {
  tfPropagar,   // the exception leaves the run (the window's behaviour)
  tfRegistrar,  // the run stops there and reports the failure in its result
  tfContinuar,  // the file becomes an error row and the run goes on
};

struct TFalhaApuracao {
  std::filesystem::path Arquivo;  // name, no folder
  Texto Mensagem;
  bool NaConsulta = false;     // raised by the database lookup, not by the document
  std::exception_ptr Excecao;  // the exception itself, for callers that tell kinds apart
};

struct TResultadoApuracao {
  std::size_t TotalArquivos = 0;        // listed files, whatever became of them
  Currency ValorTotal;                  // exact sum of the posted rows' Valor
  std::size_t ArquivosComErro = 0;      // error rows (tfContinuar)
  std::optional<TFalhaApuracao> Falha;  // the failure that stopped the run (tfRegistrar)
};

struct TLeitoresDocumento {
  TLeitorDocumento& NFe;
  TLeitorDocumento& CFeVenda;
  TLeitorDocumento& CFeCancelamento;
};

// A set of document readers of its own, for one reading thread.
class TFonteLeitores {
 public:
  virtual ~TFonteLeitores() = default;
  virtual TLeitoresDocumento Leitores() = 0;
};
// Makes the readers of one reading thread (called on the run's thread).
using TFabricaLeitores = std::function<std::unique_ptr<TFonteLeitores>()>;

class TApuracao {
 public:
  // Keeps references: all must outlive the run object.
  TApuracao(TTabelaXML& tabela, TLeitoresDocumento leitores, db::ConsultaTotal& consulta);
  ~TApuracao();

  // Empties the table and reconciles every listed file in list order.
  // Throws ENenhumArquivoXml, touching nothing, when the list is empty. On a
  // failing file the rows posted before it stay, and so does the row being
  // inserted for it; see TTratamentoFalha for what happens next. A failure
  // of the lookup stops the run even with tfContinuar: it is not the file's.
  TResultadoApuracao Executar(const TListaArquivos& lista, TTipoApuracao tipo,
                              TObservadorApuracao* observador = nullptr,
                              TTratamentoFalha tratamento = tfPropagar);

  // Reads the files on `threads` threads (0: one per core) with readers from
  // `fabrica`, a few files ahead of the run, which takes them in list order:
  // rows, sum, lookups, notifications and failures stay those of reading on
  // the run's thread. 1 (the default) or no factory: the run's thread reads
  // with the readers given to the constructor. Lookups that may be made
  // from several threads are made ahead, `arquivosPorBloco` files at a time.
  static constexpr std::size_t kArquivosPorBloco = 16384;
  void LerEmParalelo(unsigned threads, TFabricaLeitores fabrica,
                     std::size_t arquivosPorBloco = kArquivosPorBloco);

 private:
  struct TArquivoLido;
  struct TArquivoPronto;
  class TBlocoConsultado;
  // The lookup threads, kept from run to run: the rows they make come from
  // their memory, which the rows of an earlier run gave back.
  TGrupoDeThreads& Grupo(std::size_t threads);
  static TArquivoLido Ler(TLeitorDocumento& leitor, const std::filesystem::path& caminho);
  // One reader per reading thread; the run's own reader when it reads alone.
  std::vector<TLeitorDocumento*> LeitoresDasThreads(
      TTipoApuracao tipo, std::size_t arquivos,
      std::vector<std::unique_ptr<TFonteLeitores>>& fontes) const;
  // Takes from `arquivo` what the row keeps.
  void ProcessarArquivo(const TListaArquivos& lista, std::size_t posicao, TArquivoPronto& arquivo,
                        Currency& soma);
  void RegistrarErro(const std::filesystem::path& nome, TextoView mensagem);

  TTabelaXML& tabela_;
  TLeitoresDocumento leitores_;
  db::ConsultaTotal& consulta_;
  bool naConsulta_ = false;  // the lookup is running
  unsigned threads_ = 1;
  TFabricaLeitores fabrica_;
  std::size_t arquivosPorBloco_ = kArquivosPorBloco;
  std::unique_ptr<TGrupoDeThreads> grupo_;
};

}  // namespace run
