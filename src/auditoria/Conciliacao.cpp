#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>

#include "auditoria/Achados.h"
#include "auditoria/Chaves.h"

namespace auditoria {

namespace {

// What a key says of its emitter (positions 7-20) and of its model, series
// and year-month (21-22, 23-25, 3-6), as two numbers.
using Assinatura = std::pair<std::uint64_t, std::uint64_t>;

std::uint64_t Numero(std::string_view s) {
  std::uint64_t n = 0;
  for (char c : s) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  return n;
}

Assinatura AssinaturaDaChave(std::string_view chave) {
  return {Numero(chave.substr(6, 14)),
          Numero(chave.substr(20, 5)) * 10000 + Numero(chave.substr(2, 4))};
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
        std::string cnpj = Digitos(v->CNPJ);
        if (cnpj.size() != 14) continue;
        std::uint64_t serie =
            static_cast<std::uint64_t>(v->modelo) * 1000 + static_cast<std::uint64_t>(v->serie);
        faixas_[{Numero(cnpj), serie}].push_back({v->nNFIni, v->nNFFin});
      }
  }
  bool Cobre(std::string_view chave) const {
    if (faixas_.empty()) return false;
    auto it = faixas_.find({Numero(chave.substr(6, 14)), Numero(chave.substr(20, 5))});
    if (it == faixas_.end()) return false;
    auto n = static_cast<std::int64_t>(Numero(chave.substr(25, 9)));
    for (auto [i, f] : it->second)
      if (n >= i && n <= f) return true;
    return false;
  }

 private:
  std::map<std::pair<std::uint64_t, std::uint64_t>,
           std::vector<std::pair<std::int64_t, std::int64_t>>>
      faixas_;
};

// Keeps the first of each key, in order.
void SemRepetir(std::vector<TLancadaSemXml>& v) {
  std::vector<std::size_t> ordem(v.size());
  for (std::size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
  std::stable_sort(ordem.begin(), ordem.end(),
                   [&](std::size_t a, std::size_t b) { return v[a].chave < v[b].chave; });
  std::vector<bool> repetida(v.size(), false);
  for (std::size_t i = 1; i < ordem.size(); ++i)
    if (v[ordem[i]].chave == v[ordem[i - 1]].chave) repetida[ordem[i]] = true;
  std::size_t k = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (repetida[i]) continue;
    if (k != i) v[k] = std::move(v[i]);  // never onto itself: a self-move empties the key
    ++k;
  }
  v.resize(k);
}

}  // namespace

void Conciliar(TResultadoAuditoria& r, TLivrosAuditoria& livros) {
  for (TDocumentoAuditado& d : r.Documentos) {
    bool cancelada = d.situacao == stCancelada;
    d.valor_banco.reset();
    d.diferenca.reset();
    if (!d.chave.empty()) d.valor_banco = livros.TotalLancado(d.chave);  // never an empty text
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
  }

  std::unordered_set<Assinatura, HashAssinatura> assinaturas;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (d.chave.size() == 44) assinaturas.insert(AssinaturaDaChave(d.chave));
  std::unordered_set<std::string> carregadas = ChavesDosDocumentos(r);
  for (const TArquivoAuditado& a : r.Arquivos) {
    for (const TEvento& e : a.Eventos) carregadas.insert(Digitos(e.chNFe));
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& c : a.Chaves) carregadas.insert(c);
  }
  Inutilizacoes inutilizacoes(r);
  std::string chave;  // reused: one row at a time, no allocation per row
  livros.ParaCadaLancamento([&](std::string_view texto, std::optional<Currency> total) {
    // The row's digits, 45 at most: more than 44 is no key.
    char digitos[45];
    std::size_t n = 0;
    for (char c : texto)
      if (c >= '0' && c <= '9' && n < sizeof digitos) digitos[n++] = c;
    if (n != 44 || !assinaturas.count(AssinaturaDaChave(std::string_view(digitos, n)))) return;
    chave.assign(digitos, n);
    if (carregadas.count(chave) || inutilizacoes.Cobre(chave)) return;
    r.LancadasSemXml.push_back({chave, total});
  });
  SemRepetir(r.LancadasSemXml);
}

}  // namespace auditoria
