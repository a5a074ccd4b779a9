#include "db/IndiceChaves.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <thread>

#include "db/CodificacaoTexto.h"
#include "db/ErrosBanco.h"
#include "xml/EmPartes.h"

namespace db {

namespace {

constexpr std::uint64_t kBase = 0x100000001B3ull;  // odd: a polynomial hash mod 2^64

bool Digito(char c) {
  return c >= '0' && c <= '9';
}

bool Letra(char c) {
  return c >= 'A' && c <= 'Z';
}

// The characters of an access key as kept (folded): digits and A-Z.
bool DeChave(char c) {
  return Digito(c) || Letra(c);
}

std::uint64_t Potencia(std::uint64_t b, std::size_t n) {
  std::uint64_t p = 1;
  for (std::size_t i = 0; i < n; ++i) p *= b;
  return p;
}

std::uint64_t Hash(std::string_view s) {
  std::uint64_t h = 0;
  for (char c : s) h = h * kBase + static_cast<unsigned char>(c);
  return h;
}

std::uint32_t Etiqueta(std::uint64_t h) {
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Takes the top bits of the product as the slot number; bits is at least 4, so the shift stays
// below 64.
std::size_t Posicao(std::uint64_t h, unsigned bits) {
  return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// Calls visita(start, hash) for every window of n characters of one class
// (Digito or DeChave) in key (n >= 1); with `comLetra`, only for the windows
// holding a letter, the only ones a text with a letter can equal.
template <bool (*DaClasse)(char), bool comLetra, typename F>
void Janelas(std::string_view chave, std::size_t n, std::uint64_t baseN, F&& visita) {
  std::uint64_t h = 0;
  std::size_t seguidos = 0;
  std::size_t depoisDaLetra = 0;  // 1 + position of the last letter, 0 for none
  for (std::size_t i = 0; i < chave.size(); ++i) {
    if (!DaClasse(chave[i])) {
      h = 0;
      seguidos = 0;
      continue;
    }
    if (comLetra && Letra(chave[i])) depoisDaLetra = i + 1;
    h = h * kBase + static_cast<unsigned char>(chave[i]);
    if (++seguidos > n) h -= baseN * static_cast<unsigned char>(chave[i - n]);
    if (seguidos >= n && (!comLetra || depoisDaLetra > i + 1 - n)) visita(i + 1 - n, h);
  }
}

template <typename F>
void Janelas(bool deChave, std::string_view chave, std::size_t n, std::uint64_t baseN, F&& visita) {
  if (deChave)
    Janelas<DeChave, true>(chave, n, baseN, visita);
  else
    Janelas<Digito, false>(chave, n, baseN, visita);
}

}  // namespace

void IndiceChaves::Adicionar(std::string_view chave) {
  // Positions are kept in 32 bits, and the table stores position + 1; this limit keeps both from
  // wrapping.
  if (bytes_.size() + chave.size() >= std::numeric_limits<std::uint32_t>::max())
    throw EBancoDados(std::string("Chaves demais para a consulta em lote."));
  inicio_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  for (char c : chave) bytes_.push_back(MaiusculaLatin1(c));
  maiorChave_ = std::max(maiorChave_, chave.size());
}

std::string_view IndiceChaves::Chave(std::size_t linha) const {
  std::size_t fim = linha + 1 < inicio_.size() ? inicio_[linha + 1] : bytes_.size();
  return std::string_view(bytes_).substr(inicio_[linha], fim - inicio_[linha]);
}

std::size_t IndiceChaves::LinhaDaPosicao(std::uint32_t pos) const {
  // The last start not beyond pos owns it: with starts 0, 44, 88, position 50 gives row 1. An
  // empty key shares its start with the next row, and the later of the two is chosen, the one that
  // has bytes there.
  return static_cast<std::size_t>(std::upper_bound(inicio_.begin(), inicio_.end(), pos) -
                                  inicio_.begin()) -
         1;
}

std::size_t IndiceChaves::ContarJanelas(bool deChave, std::size_t n) const {
  std::size_t total = 0;
  for (std::size_t linha = 0; linha < inicio_.size(); ++linha)
    Janelas(deChave, Chave(linha), n, 0, [&](std::size_t, std::uint64_t) { ++total; });
  return total;
}

std::size_t IndiceChaves::JanelasNoMaximo(std::size_t n) const {
  std::size_t total = 0;
  for (std::size_t linha = 0; linha < inicio_.size(); ++linha) {
    std::size_t tamanho = Chave(linha).size();
    if (tamanho >= n) total += tamanho - n + 1;
  }
  return total;
}

std::vector<IndiceChaves::JanelasDaParte> IndiceChaves::JanelasEmPartes(bool deChave, std::size_t n,
                                                                        std::uint64_t baseN) const {
  std::vector<JanelasDaParte> partes((inicio_.size() + kLinhasPorParte - 1) / kLinhasPorParte);
  const std::size_t threads =
      std::min<std::size_t>(partes.size(), std::max(1u, std::thread::hardware_concurrency()));
  EmPartes(partes.size(), threads, [&](std::size_t, std::size_t primeira, std::size_t ultima) {
    for (std::size_t p = primeira; p < ultima; ++p) {
      std::size_t fim = std::min(inicio_.size(), (p + 1) * kLinhasPorParte);
      for (std::size_t linha = p * kLinhasPorParte; linha < fim; ++linha)
        Janelas(deChave, Chave(linha), n, baseN, [&](std::size_t inicio, std::uint64_t h) {
          partes[p].hashes.push_back(h);
          partes[p].posicoes.push_back(inicio_[linha] + static_cast<std::uint32_t>(inicio));
        });
    }
  });
  return partes;
}

IndiceChaves::Tabela IndiceChaves::ConstruirTabela(bool deChave, std::size_t n) const {
  std::uint64_t baseN = Potencia(kBase, n);
  // Few windows a row (a text near the keys' length, as the run's lookups
  // are; a prefix such as "NFe" adds three): their hashes are taken on several threads, then
  // inserted here in row order, the very sequence of the one-thread loop below.
  std::vector<JanelasDaParte> partes;
  std::size_t distintas = 0;
  const bool emPartes = JanelasNoMaximo(n) <= 4 * inicio_.size();
  if (emPartes) {
    partes = JanelasEmPartes(deChave, n, baseN);
    for (const auto& p : partes) distintas += p.hashes.size();
  } else {
    distintas = ContarJanelas(deChave, n);
  }
  // Distinct windows are at most the windows and at most 10^n (36^n).
  if (n < (deChave ? 12 : 19))
    distintas = std::min<std::size_t>(distintas, Potencia(deChave ? 36 : 10, n));
  Tabela t;
  t.bits = std::max(4u, static_cast<unsigned>(std::bit_width(2 * distintas)));
  t.slots.assign(std::size_t{1} << t.bits, 0);
  std::size_t mascara = t.slots.size() - 1;
  auto inserir = [&](std::uint64_t h, std::uint32_t pos) {
    std::uint64_t valor = (std::uint64_t{Etiqueta(h)} << 32) | (pos + 1u);
    for (std::size_t i = Posicao(h, t.bits);; i = (i + 1) & mascara) {
      std::uint64_t s = t.slots[i];
      if (s == 0) {
        t.slots[i] = valor;  // rows come in order: the first one stays
        return;
      }
      if ((s >> 32) == Etiqueta(h) &&
          bytes_.compare(static_cast<std::uint32_t>(s) - 1, n, bytes_, pos, n) == 0)
        return;
    }
  };
  if (emPartes) {
    for (const auto& p : partes)
      for (std::size_t j = 0; j < p.hashes.size(); ++j) inserir(p.hashes[j], p.posicoes[j]);
    return t;
  }
  for (std::size_t linha = 0; linha < inicio_.size(); ++linha)
    Janelas(deChave, Chave(linha), n, baseN, [&](std::size_t inicio, std::uint64_t h) {
      inserir(h, inicio_[linha] + static_cast<std::uint32_t>(inicio));
    });
  return t;
}

const IndiceChaves::Tabela& IndiceChaves::TabelaDoComprimento(bool deChave, std::size_t n) const {
  const std::size_t qual = n * 2 + (deChave ? 1 : 0);
  const TabelaFeita* ultima = tabelas_->ultima.load(std::memory_order_acquire);
  if (ultima && ultima->qual == qual) return ultima->tabela;
  std::lock_guard<std::mutex> trava(tabelas_->trava);
  std::unique_ptr<TabelaFeita>& feita = tabelas_->porQual[qual];
  if (!feita) feita.reset(new TabelaFeita{qual, ConstruirTabela(deChave, n)});
  tabelas_->ultima.store(feita.get(), std::memory_order_release);
  return feita->tabela;
}

std::optional<std::size_t> IndiceChaves::Varredura(std::string_view texto) const {
  for (std::size_t linha = 0; linha < inicio_.size(); ++linha)
    if (Chave(linha).find(texto) != std::string_view::npos) return linha;
  return std::nullopt;
}

std::optional<std::size_t> IndiceChaves::PrimeiraLinha(std::string_view texto) const {
  if (inicio_.empty() || texto.size() > maiorChave_) return std::nullopt;
  if (texto.empty()) return 0;
  std::string dobrado(texto);
  for (char& c : dobrado) c = MaiusculaLatin1(c);
  // Must equal Varredura: a text of one class occurs in a key exactly as one
  // of the windows of that class (tests/db/indice_test.cpp holds them alike).
  // Digit texts keep the digit windows, smaller than those of keys.
  if (!std::all_of(dobrado.begin(), dobrado.end(), DeChave)) return Varredura(dobrado);
  bool deChave = !std::all_of(dobrado.begin(), dobrado.end(), Digito);
  const Tabela& t = TabelaDoComprimento(deChave, dobrado.size());
  std::uint64_t h = Hash(dobrado);
  std::size_t mascara = t.slots.size() - 1;
  for (std::size_t i = Posicao(h, t.bits);; i = (i + 1) & mascara) {
    std::uint64_t s = t.slots[i];
    if (s == 0) return std::nullopt;
    auto pos = static_cast<std::uint32_t>(s) - 1;
    if ((s >> 32) == Etiqueta(h) && bytes_.compare(pos, dobrado.size(), dobrado) == 0)
      return LinhaDaPosicao(pos);
  }
}

std::size_t IndiceChaves::BytesUsados() const {
  std::size_t total = bytes_.capacity() + inicio_.capacity() * sizeof(std::uint32_t);
  std::lock_guard<std::mutex> trava(tabelas_->trava);
  for (const auto& [qual, t] : tabelas_->porQual)
    total += t->tabela.slots.capacity() * sizeof(std::uint64_t);
  return total;
}

}  // namespace db
