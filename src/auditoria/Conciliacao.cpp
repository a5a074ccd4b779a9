#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "auditoria/Achados.h"
#include "auditoria/Chaves.h"
#include "auditoria/EmPartes.h"

namespace auditoria {

namespace {

// What a key says of its emitter (positions 7-20) and of its model, series
// and year-month (21-22, 23-25, 3-6), as two numbers.
using Assinatura = std::pair<std::uint64_t, std::uint64_t>;

// Characters [0-9A-Z] read as base-36 digits, after `n`: texts of one length
// (up to 12 characters in all) give distinct numbers.
std::uint64_t Base36(std::string_view s, std::uint64_t n = 0) {
  for (char c : s) n = n * 36 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : c - 'A' + 10);
  return n;
}

// The emitter's CNPJ (14 characters [0-9A-Z]) as a number: its first twelve,
// then its check digits beside a 9-character `resto`.
Assinatura CodigoCnpj(std::string_view cnpj, std::string_view resto1, std::string_view resto2) {
  return {Base36(cnpj.substr(0, 12)), Base36(resto2, Base36(resto1, Base36(cnpj.substr(12, 2))))};
}

Assinatura AssinaturaDaChave(std::string_view chave) {
  return CodigoCnpj(chave.substr(6, 14), chave.substr(20, 5), chave.substr(2, 4));
}

// A text of digits as a number; none when a character is not a digit.
std::optional<std::uint64_t> Decimal(std::string_view s) {
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

struct HashAssinatura {
  std::size_t operator()(const Assinatura& a) const {
    return std::hash<std::uint64_t>()(a.first * 0x9E3779B97F4A7C15ull ^ a.second);
  }
};

// Whether a voiding of the folders covers the number a key carries
// (positions 26-34) in its emitter, model and series, whatever its answer.
class Inutilizacoes {
 public:
  explicit Inutilizacoes(const TResultadoAuditoria& r) {
    for (const TArquivoAuditado& a : r.Arquivos)
      if (const auto& v = a.Inutilizacao) {
        std::string cnpj = TextoDoCnpj(v->CNPJ);
        if (cnpj.size() != kComprimentoCnpj || v->modelo < 0 || v->modelo > 99 || v->serie < 0 ||
            v->serie > 999)
          continue;  // no key carries it
        auto serie = static_cast<std::uint64_t>(v->modelo * 1000 + v->serie);
        faixas_[{CodigoCnpj(cnpj, {}, {}), serie}].push_back({v->nNFIni, v->nNFFin});
      }
  }
  bool Cobre(std::string_view chave) const {
    if (faixas_.empty()) return false;
    std::optional<std::uint64_t> serie = Decimal(chave.substr(20, 5));
    std::optional<std::uint64_t> numero = Decimal(chave.substr(25, 9));
    if (!serie || !numero) return false;
    auto it = faixas_.find({CodigoCnpj(chave.substr(6, 14), {}, {}), *serie});
    if (it == faixas_.end()) return false;
    auto n = static_cast<std::int64_t>(*numero);
    for (auto [i, f] : it->second)
      if (n >= i && n <= f) return true;
    return false;
  }

 private:
  std::map<std::pair<Assinatura, std::uint64_t>, std::vector<std::pair<std::int64_t, std::int64_t>>>
      faixas_;
};

// The digits of a booked text, up to one more than a key holds.
void DigitosDaChave(std::string_view texto, std::string& saida) {
  saida.clear();
  for (char c : texto)
    if (c >= '0' && c <= '9' && saida.size() <= kComprimentoChave) saida += c;
}

// A set of keys in hash partitions, each built on a thread of its own; as
// one std::unordered_set of them all.
class ChavesEmPartes {
 public:
  ChavesEmPartes(const std::vector<std::string_view>& chaves, const TDivisao& divisao)
      : conjuntos_(divisao.Partes(chaves.size())) {
    const std::size_t n = chaves.size(), partes = conjuntos_.size();
    std::vector<std::size_t> hashes(n);
    EmPartes(n, partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
      for (std::size_t i = inicio; i < fim; ++i) hashes[i] = Hash(chaves[i]);
    });
    EmPartes(partes, partes, [&](std::size_t parte, std::size_t, std::size_t) {
      conjuntos_[parte].reserve(n / partes + 1);
      for (std::size_t i = 0; i < n; ++i)
        if (hashes[i] % partes == parte) conjuntos_[parte].insert(chaves[i]);
    });
  }
  bool Contem(std::string_view chave) const {
    return conjuntos_[Hash(chave) % conjuntos_.size()].count(chave) != 0;
  }

 private:
  static std::size_t Hash(std::string_view s) { return std::hash<std::string_view>()(s); }
  std::vector<std::unordered_set<std::string_view>> conjuntos_;
};

// Keeps the first of each key, in order. Must equal keeping each key no
// earlier one equals: each run takes the keys whose hash falls to it, all
// of them in order, so the first of a key is the one its run keeps.
// `hashes`: std::hash of each key.
void SemRepetir(std::vector<TLancadaSemXml>& v, const std::vector<std::size_t>& hashes,
                const TDivisao& divisao) {
  const std::size_t n = v.size();
  std::vector<char> repetida(n, 0);  // a char each: runs write apart
  const std::size_t partes = divisao.Partes(n);
  EmPartes(partes, partes, [&](std::size_t parte, std::size_t, std::size_t) {
    // The keys seen, open addressing over their positions (+1; 0 for none):
    // one block per run instead of a node per key.
    std::size_t daParte = 0;
    for (std::size_t i = 0; i < n; ++i) daParte += hashes[i] % partes == parte;
    std::vector<std::size_t> vistas(std::bit_ceil(2 * daParte + 2), 0);  // never full
    const std::size_t mascara = vistas.size() - 1;
    for (std::size_t i = 0; i < n; ++i) {
      if (hashes[i] % partes != parte) continue;
      for (std::size_t s = (hashes[i] / partes) & mascara;; s = (s + 1) & mascara) {
        const std::size_t j = vistas[s];
        if (j == 0) {
          vistas[s] = i + 1;
          break;
        }
        if (hashes[j - 1] == hashes[i] && v[j - 1].chave == v[i].chave) {
          repetida[i] = 1;
          break;
        }
      }
    }
  });
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (repetida[i]) continue;
    if (k != i) v[k] = std::move(v[i]);  // never onto itself: a self-move empties the key
    ++k;
  }
  v.resize(k);
}

}  // namespace

std::vector<std::optional<Currency>> TLivrosAuditoria::TotaisLancados(
    const std::vector<std::string_view>& chaves, std::size_t) {
  std::vector<std::optional<Currency>> totais;
  totais.reserve(chaves.size());
  for (std::string_view c : chaves) totais.push_back(TotalLancado(c));
  return totais;
}

struct TChavesDaPasta::TDados {
  std::vector<std::string_view> chaves;  // of the documents, in order; never an empty text
  std::unordered_set<Assinatura, HashAssinatura> assinaturas;
  std::deque<std::string> chavesDosEventos;  // where the views of their keys point
  std::unique_ptr<ChavesEmPartes> carregadas;
  std::unique_ptr<Inutilizacoes> inutilizacoes;
};

TChavesDaPasta::TChavesDaPasta(const TResultadoAuditoria& r, const TDivisao& divisao)
    : dados_(std::make_unique<TDados>()) {
  TDados& c = *dados_;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (!d.chave.empty()) c.chaves.push_back(d.chave);
  // The documents' signatures, each run's joined.
  const std::size_t nDocumentos = r.Documentos.size();
  std::vector<std::unordered_set<Assinatura, HashAssinatura>> assinaturasDaParte(
      divisao.Partes(nDocumentos));
  EmPartes(nDocumentos, assinaturasDaParte.size(),
           [&](std::size_t parte, std::size_t inicio, std::size_t fim) {
             for (std::size_t i = inicio; i < fim; ++i)
               if (r.Documentos[i].chave.size() == kComprimentoChave)
                 assinaturasDaParte[parte].insert(AssinaturaDaChave(r.Documentos[i].chave));
           });
  for (const auto& a : assinaturasDaParte) c.assinaturas.insert(a.begin(), a.end());
  // The keys of the documents, of the events and of the CF-e cancellations.
  std::vector<std::string_view> chavesCarregadas(c.chaves);
  for (const TArquivoAuditado& a : r.Arquivos) {
    for (const TEvento& e : a.Eventos)
      chavesCarregadas.push_back(c.chavesDosEventos.emplace_back(TextoDaChave(e.chNFe)));
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& k : a.Chaves) chavesCarregadas.push_back(k);
  }
  c.carregadas = std::make_unique<ChavesEmPartes>(chavesCarregadas, divisao);
  c.inutilizacoes = std::make_unique<Inutilizacoes>(r);
}

TChavesDaPasta::~TChavesDaPasta() = default;

void Conciliar(TResultadoAuditoria& r, TLivrosAuditoria& livros, const TDivisao& divisao) {
  Conciliar(r, livros, TChavesDaPasta(r, divisao), divisao);
}

void Conciliar(TResultadoAuditoria& r, TLivrosAuditoria& livros, const TChavesDaPasta& daPasta,
               const TDivisao& divisao) {
  const TChavesDaPasta::TDados& c = *daPasta.dados_;
  const std::vector<std::optional<Currency>> totais =
      livros.TotaisLancados(c.chaves, divisao.Partes(c.chaves.size()));
  std::size_t proximo = 0;
  r.LancadasPeloVnf.clear();
  for (TDocumentoAuditado& d : r.Documentos) {
    bool cancelada = d.situacao == stCancelada;
    d.valor_banco.reset();
    d.diferenca.reset();
    if (!d.chave.empty()) d.valor_banco = totais[proximo++];
    if (!d.valor_banco) {
      d.conciliacao = cancelada ? ccCancelada : ccNaoLancada;
      continue;
    }
    std::int64_t diferenca;
    if (!__builtin_sub_overflow(d.valor.Raw(), d.valor_banco->Raw(), &diferenca))
      d.diferenca = Currency::FromRaw(diferenca);  // else none: it does not fit
    d.conciliacao = cancelada                   ? ccCanceladaLancada
                    : d.valor == *d.valor_banco ? ccConferida
                                                : ccDivergente;
    // Booked without the reform's taxes: still divergente, and listed.
    if (d.PeloVNFTot && d.conciliacao == ccDivergente && d.valor_nf == *d.valor_banco)
      r.LancadasPeloVnf.push_back({static_cast<std::size_t>(&d - r.Documentos.data()), d.valor_nf,
                                   d.valor, *d.valor_banco});
  }

  const auto& assinaturas = c.assinaturas;
  const ChavesEmPartes& carregadas = *c.carregadas;
  const Inutilizacoes& inutilizacoes = *c.inutilizacoes;
  // Runs of rows walked apart, their finds joined in row order: only reads
  // of what is above, so as walking the rows one after another.
  const std::size_t linhas = livros.Lancamentos();
  const std::size_t partes = divisao.Partes(linhas);
  std::vector<std::vector<TLancadaSemXml>> achadas(partes);
  std::vector<std::vector<std::size_t>> hashes(partes);  // of their keys, for SemRepetir
  EmPartes(linhas, partes, [&](std::size_t parte, std::size_t inicio, std::size_t fim) {
    std::string chave;  // reused: one row at a time, no allocation per row
    livros.ParaCadaLancamento(
        inicio, fim, [&](std::string_view texto, std::optional<Currency> total) {
          chave.clear();
          AcrescentarTextoDaChave(texto, chave, kComprimentoChave + 1);
          // A numeric key with letters after it ("... cancelada") is still its
          // 44 digits, as before keys could hold letters.
          if (chave.size() != kComprimentoChave) DigitosDaChave(texto, chave);
          if (chave.size() != kComprimentoChave || !assinaturas.count(AssinaturaDaChave(chave)))
            return;
          if (carregadas.Contem(chave) || inutilizacoes.Cobre(chave)) return;
          achadas[parte].push_back({chave, total});
          hashes[parte].push_back(std::hash<std::string>()(chave));
        });
  });
  std::vector<std::size_t> hashDasLancadas;
  std::size_t primeira = 0;                       // the first run not joined yet
  if (r.LancadasSemXml.empty() && partes == 1) {  // the one run is the list
    r.LancadasSemXml.swap(achadas[0]);
    hashDasLancadas.swap(hashes[0]);
    primeira = 1;
  }
  for (std::size_t i = hashDasLancadas.size(); i < r.LancadasSemXml.size(); ++i)
    hashDasLancadas.push_back(std::hash<std::string>()(r.LancadasSemXml[i].chave));
  // Where each run's finds go when joined in run order; each run moves its
  // own there on a thread of its own, as appending them one run after another.
  std::vector<std::size_t> desde(partes + 1, r.LancadasSemXml.size());
  for (std::size_t p = primeira; p < partes; ++p) desde[p + 1] = desde[p] + achadas[p].size();
  r.LancadasSemXml.resize(desde[partes]);
  hashDasLancadas.resize(desde[partes]);
  EmPartes(partes, partes, [&](std::size_t p, std::size_t, std::size_t) {
    if (p < primeira) return;  // already the list
    std::move(achadas[p].begin(), achadas[p].end(), r.LancadasSemXml.begin() + desde[p]);
    std::copy(hashes[p].begin(), hashes[p].end(), hashDasLancadas.begin() + desde[p]);
    achadas[p] = {};  // emptied: no more held than the list itself
    hashes[p] = {};
  });
  SemRepetir(r.LancadasSemXml, hashDasLancadas, divisao);
}

}  // namespace auditoria
