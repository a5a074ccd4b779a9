#pragma once
// The results table TBXML: an in-memory table of typed rows, kept in the
// order of its index field names. The window shows it through a model
// adapter; the command line prints it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "run/ListaEmBlocos.h"

#include "xml/Currency.h"
#include "xml/Texto.h"

namespace run {

// The table's fields, in the order of the grid's columns.
inline constexpr std::string_view kCampoNumeroNota = "NumeroNota";
inline constexpr std::string_view kCampoSerieNota = "SerieNota";
inline constexpr std::string_view kCampoChave = "Chave";
inline constexpr std::string_view kCampoValor = "Valor";
inline constexpr std::string_view kCampoConsistente = "Consistente";
inline constexpr std::string_view kCamposXML[] = {kCampoNumeroNota, kCampoSerieNota, kCampoChave,
                                                  kCampoValor, kCampoConsistente};
// Sizes of the text fields: longer texts are cut when stored.
inline constexpr std::size_t kTamanhoChave = 50;
inline constexpr std::size_t kTamanhoConsistente = 3;
// Cuts to at most `tamanho` characters without splitting a surrogate pair.
Texto Cortado(TextoView valor, std::size_t tamanho);
// The ordering set when the table is created.
inline constexpr std::string_view kIndiceInicial = "NUMERONOTA";

struct TLinhaXML {
  // The table's fields.
  std::int32_t NumeroNota = 0;
  std::int32_t SerieNota = 0;
  Texto Chave;
  Currency Valor;
  Texto Consistente;
  // What the run knew about the row besides the fields (not shown by the grid).
  std::filesystem::path Arquivo;  // file name, no folder
  Currency ValorBanco;            // booked total the row was compared with
  bool Lancada = false;           // a booked row was found for its key
  std::optional<Texto> Erro;      // message of a file recorded as an error row
};

// One change of the rows, in the positions a view shows: the posted rows in
// order, then the row being inserted.
struct TAlteracaoTabela {
  enum TTipo {
    Inclusao,  // a row being inserted appears at De (after the posted rows)
    Gravacao,  // the row being inserted, at De, is posted and moves to Para (Para <= De)
    Exclusao,  // the row at De goes
    Geral,     // anything may have changed (emptied, reordered)
  };
  TTipo Tipo = Geral;
  std::size_t De = 0;
  std::size_t Para = 0;
};

// Told just before and just after each change of the rows.
class TObservadorTabela {
 public:
  virtual ~TObservadorTabela() = default;
  virtual void AntesDeAlterar(const TAlteracaoTabela& alteracao) { (void)alteracao; }
  virtual void Alterada(const TAlteracaoTabela& alteracao) { (void)alteracao; }
};

class TTabelaXML {
  struct Entrada;

 public:
  // A row made off the table, on any thread, its texts cut as the setters
  // cut them, for Append(TLinhaPronta).
  class TLinhaPronta {
   public:
    explicit TLinhaPronta(TLinhaXML linha);
    TLinhaPronta(TLinhaPronta&&) noexcept;
    TLinhaPronta& operator=(TLinhaPronta&&) noexcept;
    ~TLinhaPronta();

   private:
    friend class TTabelaXML;
    std::unique_ptr<Entrada> entrada_;
  };

  TTabelaXML();
  ~TTabelaXML();
  TTabelaXML(const TTabelaXML&) = delete;
  TTabelaXML& operator=(const TTabelaXML&) = delete;

  // Posted rows, in the current order (ascending index fields; equal keys in
  // insertion order). The row being inserted is not among them.
  std::size_t Quantidade() const { return linhas_.size(); }
  // Outside 0..Quantidade-1 raises std::out_of_range.
  const TLinhaXML& Linha(std::size_t posicao) const;
  std::vector<TLinhaXML> Linhas() const;
  // True when there is neither a posted row nor a row being inserted.
  bool Vazia() const { return linhas_.empty() && !inserindo_; }
  bool Inserindo() const { return inserindo_ != nullptr; }
  // Position of the current row in the current order; none while inserting or empty.
  std::optional<std::size_t> PosicaoAtual() const;

  // Starts a new row (a row already being inserted is posted first).
  void Append();
  // Append, the new row holding `linha`.
  void Append(TLinhaPronta linha);
  // Field setters for the row being inserted; throw when none is.
  void DefinirNumeroNota(std::int32_t valor);
  void DefinirSerieNota(std::int32_t valor);
  void DefinirChave(TextoView valor);  // cut to kTamanhoChave
  void DefinirValor(Currency valor);
  void DefinirConsistente(TextoView valor);  // cut to kTamanhoConsistente
  void DefinirArquivo(const std::filesystem::path& nome);
  void DefinirArquivo(std::filesystem::path&& nome);
  void DefinirValorBanco(Currency valor);
  void DefinirLancada(bool lancada);
  void DefinirErro(TextoView mensagem);
  // The row being inserted, as stored so far; throws when none is.
  const TLinhaXML& Registro() const;
  // Stores the row being inserted and makes it the current row.
  void Post();
  // Deletes the current row; a row being inserted is discarded instead.
  // Throws on an empty table.
  void Delete();
  // Empties the table, the row being inserted included (one change).
  void Esvaziar();

  // Names of the fields that order the rows, separated by ";", matched
  // without regard to case; kept as set. Empty: insertion order. Throws for
  // a name that is not a field.
  const std::string& IndexFieldNames() const { return indice_; }
  void SetIndexFieldNames(std::string nomes);

  // Grows by one with every change of the rows or of their order.
  std::uint64_t Versao() const { return versao_; }
  // Called after every change (one observer; an empty function removes it).
  void AoAlterar(std::function<void()> observador) { observador_ = std::move(observador); }
  // Told what each change is (one such observer; nullptr removes it).
  void Observar(TObservadorTabela* observador) { observadorDetalhado_ = observador; }

 private:
  struct Entrada {
    TLinhaXML linha;
    std::uint64_t sequencia;  // insertion order, the tie-break of equal keys
  };
  void Comecar(std::unique_ptr<Entrada> entrada);
  void Liberar(TListaEmBlocos<std::unique_ptr<Entrada>> linhas);
  TLinhaXML& Pendente();
  bool Antes(const Entrada& a, const Entrada& b) const;
  void AvisarAntes(const TAlteracaoTabela& alteracao);
  void Alterada(const TAlteracaoTabela& alteracao = {});

  // In the current order. Each row stays where it was allocated, so that an
  // insert in the middle moves pointers, not rows.
  TListaEmBlocos<std::unique_ptr<Entrada>> linhas_;
  std::vector<int> camposIndice_;       // field numbers of indice_
  std::unique_ptr<Entrada> inserindo_;  // its sequence set when posted
  std::size_t atual_ = 0;               // position in linhas_
  std::uint64_t proximaSequencia_ = 0;
  std::string indice_{kIndiceInicial};
  std::uint64_t versao_ = 0;
  std::function<void()> observador_;
  TObservadorTabela* observadorDetalhado_ = nullptr;
  // Frees the rows a large table was emptied of: they take milliseconds
  // (rows made on other threads), and the next run would wait for them.
  std::thread liberacao_;
};

}  // namespace run
