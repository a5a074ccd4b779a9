/*
 * Keeps rows sorted by a configurable list of fields, with one row at most in preparation outside
 * the sorted list. A row enters through either form of Append, is filled by the setters, and
 * reaches its sorted place only in Post, which numbers it so that equal keys keep insertion order.
 * Comparisons go through Antes, which walks the field numbers parsed from the index names. Changes
 * to the rows or their order are bracketed by AvisarAntes and Alterada, so observers see the table
 * both before and after. Emptying a large table hands the old rows to a background thread that is
 * joined before another one starts and on destruction.
 */
#include "run/TabelaXML.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "xml/Erros.h"

namespace run {

namespace {

// Folds only A to Z, which is enough because the field names are plain ASCII; other bytes must
// match exactly.
bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  auto baixa = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return baixa(x) == baixa(y); });
}

std::string_view SemBrancos(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The result is the index in kCamposXML, and CompararCampo switches on the same numbers, so the
// two must be kept in step.
int NumeroDoCampo(std::string_view nome) {
  for (std::size_t i = 0; i < std::size(kCamposXML); ++i)
    if (IguaisSemCaixa(nome, kCamposXML[i])) return static_cast<int>(i);
  throw Exception("Campo '" + std::string(nome) + "' não encontrado");
}

// Empty parts are skipped: "NUMERONOTA; chave;" gives {0, 2}, and an empty string gives no fields.
std::vector<int> CamposDoIndice(std::string_view nomes) {
  std::vector<int> campos;
  while (!nomes.empty()) {
    // Without a further ';' find returns npos, so the size is taken instead; the same clamp below
    // keeps remove_prefix within the view.
    std::size_t fim = std::min(nomes.find(';'), nomes.size());
    std::string_view nome = SemBrancos(nomes.substr(0, fim));
    if (!nome.empty()) campos.push_back(NumeroDoCampo(nome));
    nomes.remove_prefix(std::min(fim + 1, nomes.size()));
  }
  return campos;
}

// Negative, zero or positive as field `campo` of a is below, equal to or above b's.
int CompararCampo(const TLinhaXML& a, const TLinhaXML& b, int campo) {
  auto tres = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (campo) {
    case 0:
      return tres(a.NumeroNota, b.NumeroNota);
    case 1:
      return tres(a.SerieNota, b.SerieNota);
    case 2:
      return tres(a.Chave, b.Chave);
    case 3:
      return tres(a.Valor, b.Valor);
    default:
      return tres(a.Consistente, b.Consistente);
  }
}

}  // namespace

Texto Cortado(TextoView valor, std::size_t tamanho) {
  if (valor.size() <= tamanho) return Texto(valor);
  std::size_t n = tamanho;
  // A high surrogate in the last kept place would lose its other half, so it is dropped too: with
  // a limit of 50 and a pair at indexes 49 and 50, 49 units remain.
  if (n > 0 && valor[n - 1] >= 0xD800 && valor[n - 1] <= 0xDBFF) --n;
  return Texto(valor.substr(0, n));
}

// The sequence 0 is only a placeholder, as Post assigns the real one.
TTabelaXML::TLinhaPronta::TLinhaPronta(TLinhaXML linha)
    : entrada_(std::make_unique<Entrada>(Entrada{std::move(linha), 0})) {
  TLinhaXML& l = entrada_->linha;
  if (l.Chave.size() > kTamanhoChave) l.Chave = Cortado(l.Chave, kTamanhoChave);
  if (l.Consistente.size() > kTamanhoConsistente)
    l.Consistente = Cortado(l.Consistente, kTamanhoConsistente);
}
// Defaulted here and not in the class, because Entrada is still incomplete where TLinhaPronta is
// declared and unique_ptr needs the full type to delete it.
TTabelaXML::TLinhaPronta::TLinhaPronta(TLinhaPronta&&) noexcept = default;
TTabelaXML::TLinhaPronta& TTabelaXML::TLinhaPronta::operator=(TLinhaPronta&&) noexcept = default;
TTabelaXML::TLinhaPronta::~TLinhaPronta() = default;

TTabelaXML::TTabelaXML() : camposIndice_(CamposDoIndice(kIndiceInicial)) {}
TTabelaXML::~TTabelaXML() {
  // Destroying a std::thread that is still joinable would end the process.
  if (liberacao_.joinable()) liberacao_.join();
}

const TLinhaXML& TTabelaXML::Linha(std::size_t posicao) const {
  if (posicao >= linhas_.size()) throw std::out_of_range("TTabelaXML::Linha");
  return linhas_[posicao]->linha;
}

std::vector<TLinhaXML> TTabelaXML::Linhas() const {
  std::vector<TLinhaXML> r;
  r.reserve(linhas_.size());
  for (std::size_t i = 0; i < linhas_.size(); ++i) r.push_back(linhas_[i]->linha);
  return r;
}

std::optional<std::size_t> TTabelaXML::PosicaoAtual() const {
  if (inserindo_ || linhas_.empty()) return std::nullopt;
  return atual_;
}

void TTabelaXML::Append() {
  Comecar(std::make_unique<Entrada>());
}

void TTabelaXML::Append(TLinhaPronta linha) {
  if (!linha.entrada_) throw std::invalid_argument("TTabelaXML::Append: row already taken");
  Comecar(std::move(linha.entrada_));
}

void TTabelaXML::Comecar(std::unique_ptr<Entrada> entrada) {
  // Posting comes first so that linhas_.size() below already counts that row; observers therefore
  // see two separate changes.
  if (inserindo_) Post();
  const TAlteracaoTabela inclusao{TAlteracaoTabela::Inclusao, linhas_.size(), linhas_.size()};
  AvisarAntes(inclusao);
  inserindo_ = std::move(entrada);
  Alterada(inclusao);
}

TLinhaXML& TTabelaXML::Pendente() {
  if (!inserindo_) throw Exception(std::string("Dataset not in edit or insert mode"));
  return inserindo_->linha;
}

const TLinhaXML& TTabelaXML::Registro() const {
  if (!inserindo_) throw Exception(std::string("Dataset not in edit or insert mode"));
  return inserindo_->linha;
}

void TTabelaXML::DefinirNumeroNota(std::int32_t valor) {
  Pendente().NumeroNota = valor;
}
void TTabelaXML::DefinirSerieNota(std::int32_t valor) {
  Pendente().SerieNota = valor;
}
void TTabelaXML::DefinirChave(TextoView valor) {
  Pendente().Chave = Cortado(valor, kTamanhoChave);
}
void TTabelaXML::DefinirValor(Currency valor) {
  Pendente().Valor = valor;
}
void TTabelaXML::DefinirConsistente(TextoView valor) {
  Pendente().Consistente = Cortado(valor, kTamanhoConsistente);
}
void TTabelaXML::DefinirArquivo(const std::filesystem::path& nome) {
  Pendente().Arquivo = nome;
}
void TTabelaXML::DefinirArquivo(std::filesystem::path&& nome) {
  Pendente().Arquivo = std::move(nome);
}
void TTabelaXML::DefinirValorBanco(Currency valor) {
  Pendente().ValorBanco = valor;
}
void TTabelaXML::DefinirLancada(bool lancada) {
  Pendente().Lancada = lancada;
}
void TTabelaXML::DefinirErro(TextoView mensagem) {
  Pendente().Erro = Texto(mensagem);
}

void TTabelaXML::Post() {
  // Called only for its exception when no row is being inserted.
  Pendente();
  const Entrada& nova = *inserindo_;
  // Must be set before the search: being the highest number so far, it makes Antes place the new
  // row after its equals.
  inserindo_->sequencia = proximaSequencia_++;
  // After every equal key (upper bound): the new row is the latest inserted.
  // Rows mostly come in order, so the end is tried first.
  std::size_t onde = linhas_.size();
  // The last row is already known to come after the new one, so the search covers only those
  // before it. With keys 1, 3, 3, 5 and a new 3, it narrows 0..3 to 2..3 and ends at 3, just
  // before the 5.
  if (onde > 0 && Antes(nova, *linhas_[onde - 1])) {
    std::size_t inicio = 0;
    for (std::size_t fim = onde - 1; inicio < fim;) {
      const std::size_t meio = inicio + (fim - inicio) / 2;
      if (Antes(nova, *linhas_[meio]))
        fim = meio;
      else
        inicio = meio + 1;
    }
    onde = inicio;
  }
  const TAlteracaoTabela gravacao{TAlteracaoTabela::Gravacao, linhas_.size(), onde};
  AvisarAntes(gravacao);
  atual_ = gravacao.Para;
  linhas_.insert(onde, std::move(inserindo_));
  Alterada(gravacao);
}

void TTabelaXML::Delete() {
  if (!inserindo_ && linhas_.empty())
    throw Exception(std::string("Cannot perform this operation on an empty dataset"));
  const TAlteracaoTabela exclusao{TAlteracaoTabela::Exclusao, inserindo_ ? linhas_.size() : atual_,
                                  0};
  AvisarAntes(exclusao);
  if (inserindo_) {
    inserindo_.reset();
  } else {
    linhas_.erase(atual_);
    // The position stays put, so the following row becomes current; only when the last row went
    // does it step back, as from 2 to 1 when two rows remain.
    if (atual_ > 0 && atual_ >= linhas_.size()) atual_ = linhas_.size() - 1;
  }
  Alterada(exclusao);
}

void TTabelaXML::Esvaziar() {
  // The same end as deleting the current row until none is left, without
  // moving the remaining rows at every step.
  if (Vazia()) return;
  AvisarAntes({});
  inserindo_.reset();
  Liberar(std::exchange(linhas_, {}));
  atual_ = 0;
  Alterada();
}

void TTabelaXML::Liberar(TListaEmBlocos<std::unique_ptr<Entrada>> linhas) {
  constexpr std::size_t kLinhasLiberadasAqui = 4096;
  // Assigning to a thread that is still joinable would terminate the process, so the earlier
  // release is waited for.
  if (liberacao_.joinable()) liberacao_.join();
  // Small lists are freed by the parameter's own destruction, without the cost of a thread.
  if (linhas.size() <= kLinhasLiberadasAqui) return;
  try {
    liberacao_ = std::thread([velhas = std::move(linhas)]() mutable { velhas.clear(); });
  } catch (const std::system_error&) {
    // No thread to be had: freed here, on return.
  }
}

void TTabelaXML::SetIndexFieldNames(std::string nomes) {
  // Parsed before anything is touched, so an unknown name throws with the rows, the index and the
  // observers undisturbed.
  std::vector<int> campos = CamposDoIndice(nomes);
  AvisarAntes({});
  camposIndice_ = std::move(campos);
  indice_ = std::move(nomes);
  std::vector<std::unique_ptr<Entrada>> todas = linhas_.Retirar();
  std::stable_sort(todas.begin(), todas.end(),
                   [this](const auto& a, const auto& b) { return Antes(*a, *b); });
  linhas_.Repor(std::move(todas));
  // The first row becomes current, whichever was before; a row being inserted is left alone and
  // finds its place by the new index when posted.
  atual_ = 0;
  Alterada();
}

bool TTabelaXML::Antes(const Entrada& a, const Entrada& b) const {
  for (int campo : camposIndice_)
    if (int c = CompararCampo(a.linha, b.linha, campo); c != 0) return c < 0;
  // Reached on equal keys, or at once when there are no index fields, which gives plain insertion
  // order.
  return a.sequencia < b.sequencia;
}

void TTabelaXML::AvisarAntes(const TAlteracaoTabela& alteracao) {
  if (observadorDetalhado_) observadorDetalhado_->AntesDeAlterar(alteracao);
}

void TTabelaXML::Alterada(const TAlteracaoTabela& alteracao) {
  // Raised before the observers run, so that they already read the new version.
  ++versao_;
  if (observador_) observador_();
  if (observadorDetalhado_) observadorDetalhado_->Alterada(alteracao);
}

}  // namespace run
