#include "auditoria/efd/ComparacaoEfd.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "auditoria/efd/InutilizacoesEfd.h"
#include "xml/EmPartes.h"

namespace efd {

namespace {

enum class TClasse { Regular, Cancelada, Denegada, Inutilizada, Indefinida };

// SemProtocolo and Outra become Indefinida, which Divergencias never reports as a conflict.
TClasse ClasseXml(TSituacaoXml s) {
  switch (s) {
    case TSituacaoXml::Autorizada:
      return TClasse::Regular;
    case TSituacaoXml::Cancelada:
      return TClasse::Cancelada;
    case TSituacaoXml::Denegada:
      return TClasse::Denegada;
    default:
      return TClasse::Indefinida;
  }
}

// Any code not tested here counts as regular.
TClasse ClasseEfd(std::uint8_t codSit) {
  if (codSit == kSitCancelado || codSit == kSitCanceladoExtemporaneo) return TClasse::Cancelada;
  if (codSit == kSitDenegado) return TClasse::Denegada;
  if (codSit == kSitInutilizado) return TClasse::Inutilizada;
  return TClasse::Regular;
}

// Cents, halves to even (as amounts are shown).
std::int64_t Centavos(Currency valor) {
  std::int64_t bruto = valor.Raw();
  std::int64_t cent = bruto / 100, resto = bruto % 100;
  // Division truncates toward zero, so a negative remainder is moved to the cent below, leaving
  // resto in 0..99. Raw -12350 gives -123 and -50, then -124 and 50; -124 is even and stays. Raw
  // 12350 gives 123 and 50, and rounds up to 124.
  if (resto < 0) {
    resto += 100;
    --cent;
  }
  if (resto > 50 || (resto == 50 && cent % 2 != 0)) ++cent;
  return cent;
}

// Characters of a key: the issuer's CNPJ (7 to 20) and a CF-e's SAT (23 to 31).
constexpr std::size_t kCnpjNaChave = 6, kSatNaChave = 22;

std::string_view CnpjDaChave(std::string_view chave) {
  return chave.size() == 44 ? chave.substr(kCnpjNaChave, 14) : std::string_view();
}

// The SAT of a CF-e's key as a number; none when those characters are not digits.
std::optional<std::uint32_t> SatDaChave(std::string_view chave) {
  if (chave.size() != 44) return std::nullopt;
  std::uint32_t n = 0;
  for (char ch : chave.substr(kSatNaChave, 9)) {
    if (ch < '0' || ch > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint32_t>(ch - '0');
  }
  return n;
}

using TIndiceChaves = std::unordered_map<std::string_view, TReferenciaEfd>;

std::size_t HashDaChave(std::string_view chave) {
  return std::hash<std::string_view>()(chave);
}

// Keys in hash partitions (a key's entry is in map hash % maps), each map
// built on a thread of its own; as one map of them all.
struct TIndicePartido {
  std::vector<TIndiceChaves> mapas;
  const TIndiceChaves& De(std::string_view chave) const {
    return mapas[HashDaChave(chave) % mapas.size()];
  }
};

struct TContexto {
  std::span<const TDocumentoComparado> documentos;
  std::span<const std::string_view> soNoBanco;
  std::span<const TArquivoEfd> efds;
  std::vector<TVigenciaArquivo> vigencia;
  // The first own record of each key (IND_EMIT 0 or C800 in a file of the
  // key's issuer), and the first record of any kind.
  TIndicePartido proprioPorChave;
  TIndicePartido porChave;
  // The records of the files in force with a key, in the order of the files
  // and lines, and the hash of each one's key.
  std::vector<TReferenciaEfd> comChave;
  std::vector<std::size_t> hashDoRegistro;
  // The C860 of each (CNPJ, SAT, day), as (file, position in its resumos).
  std::map<std::tuple<std::string_view, std::uint32_t, TDateTime>, std::vector<TReferenciaEfd>>
      resumos;
  TResultadoEfd resultado;

  bool EmVigor(std::size_t arquivo) const {
    return vigencia[arquivo].estado == TEstadoArquivo::EmVigor;
  }
  const TDocumentoEfd& Registro(TReferenciaEfd r) const {
    return efds[r.arquivo].documentos[r.registro];
  }
};

const std::vector<TDocumentoEfd> kNenhumRegistro;

bool Proprio(const TArquivoEfd& arquivo, const TDocumentoEfd& e) {
  return e.EmissaoPropria() && arquivo.abertura && !arquivo.abertura->cnpj.empty() &&
         arquivo.abertura->cnpj == CnpjDaChave(e.chave.View());
}

// The C860 of the files of a known CNPJ.
void IndexarResumos(TContexto& c) {
  for (std::size_t a = 0; a < c.efds.size(); ++a) {
    const TArquivoEfd& arquivo = c.efds[a];
    if (!c.EmVigor(a) || !arquivo.abertura || arquivo.abertura->cnpj.empty()) continue;
    for (std::size_t i = 0; i < arquivo.resumos.size(); ++i) {
      const TResumoCFe& r = arquivo.resumos[i];
      c.resumos[{arquivo.abertura->cnpj, r.nrSat, r.data}].push_back({a, i});
    }
  }
}

// The first record of each key, and the first own record of each key. Must
// equal walking every record in the order of the files and lines into one
// map of each, keeping the first: each run takes the keys whose hash falls
// to it, their records in that order.
void Indexar(TContexto& c, std::size_t partes) {
  for (std::size_t a = 0; a < c.efds.size(); ++a)
    for (std::size_t i = 0; c.EmVigor(a) && i < c.efds[a].documentos.size(); ++i)
      if (!c.efds[a].documentos[i].chave.Vazio()) c.comChave.push_back({a, i});
  const std::size_t n = c.comChave.size();
  c.hashDoRegistro.resize(n);
  EmPartes(n, partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i)
      c.hashDoRegistro[i] = HashDaChave(c.Registro(c.comChave[i]).chave.View());
  });
  c.porChave.mapas.resize(partes);
  c.proprioPorChave.mapas.resize(partes);
  auto indexar = [&](std::size_t parte) {
    TIndiceChaves& todos = c.porChave.mapas[parte];
    TIndiceChaves& proprios = c.proprioPorChave.mapas[parte];
    todos.reserve(n / partes + 1);
    for (std::size_t i = 0; i < n; ++i) {
      if (c.hashDoRegistro[i] % partes != parte) continue;
      const TReferenciaEfd ref = c.comChave[i];
      const TDocumentoEfd& e = c.Registro(ref);
      todos.try_emplace(e.chave.View(), ref);
      if (Proprio(c.efds[ref.arquivo], e)) proprios.try_emplace(e.chave.View(), ref);
    }
  };
  // The partitions, and the C860 beside the first.
  EmPartes(partes, partes, [&](std::size_t parte, std::size_t, std::size_t) {
    indexar(parte);
    if (parte == 0) IndexarResumos(c);
  });
}

std::optional<std::size_t> ArquivoQueCobre(const TContexto& c, const TDocumentoComparado& d) {
  TDateTime dia = std::floor(d.emissao);
  for (std::size_t a = 0; a < c.efds.size(); ++a) {
    const auto& abertura = c.efds[a].abertura;
    if (c.EmVigor(a) && abertura && !abertura->cnpj.empty() && abertura->cnpj == d.cnpjEmitente &&
        abertura->dtIni <= dia && dia <= abertura->dtFin)
      return a;
  }
  return std::nullopt;
}

// Whether the file covering the document must book it.
bool Esperado(const TContexto& c, const TDocumentoComparado& d, std::size_t arquivo) {
  if (d.situacao == TSituacaoXml::SemProtocolo || d.situacao == TSituacaoXml::Outra) return false;
  if (d.finalidade == 5 || d.finalidade == 6) return false;
  return !(d.situacao == TSituacaoXml::Denegada &&
           c.efds[arquivo].abertura->dtIni >= InicioDaDispensa());
}

// The C860 of the document's issuer, SAT and day whose range holds its number.
std::optional<TReferenciaEfd> ResumoQueCobre(const TContexto& c, const TDocumentoComparado& d) {
  auto sat = d.modelo == "59" ? SatDaChave(d.chave) : std::nullopt;
  if (!sat) return std::nullopt;
  auto achado = c.resumos.find({d.cnpjEmitente, *sat, std::floor(d.emissao)});
  if (achado == c.resumos.end()) return std::nullopt;
  for (TReferenciaEfd ref : achado->second) {
    const TResumoCFe& r = c.efds[ref.arquivo].resumos[ref.registro];
    if (r.docIni <= d.numero && d.numero <= r.docFim) return ref;
  }
  return std::nullopt;
}

std::optional<TReferenciaEfd> Procurar(const TIndicePartido& indices, std::string_view chave) {
  if (chave.empty()) return std::nullopt;
  const TIndiceChaves& indice = indices.De(chave);
  auto achado = indice.find(chave);
  return achado == indice.end() ? std::nullopt : std::optional(achado->second);
}

// What comparing documents adds to the findings, in the documents' order.
struct TAchadosDosDocumentos {
  std::vector<TXmlSemEscrituracao> xmlSemEscrituracao;
  std::vector<TSituacaoDivergente> situacaoDivergente;
  std::vector<TValorDivergente> valorDivergente;
};

void Divergencias(const TContexto& c, std::size_t n, TReferenciaEfd ref,
                  TAchadosDosDocumentos& achados) {
  const TDocumentoComparado& d = c.documentos[n];
  const TDocumentoEfd& e = c.Registro(ref);
  TClasse xml = ClasseXml(d.situacao);
  if (xml != TClasse::Indefinida && xml != ClasseEfd(e.codSit)) {
    TSituacaoDivergente s;
    s.documento = n;
    s.efd = ref;
    s.situacaoXml = d.situacao;
    s.situacaoEfd = e.codSit;
    s.cnpj = d.cnpjEmitente;
    s.modelo = d.modelo;
    s.serie = std::to_string(d.serie);
    s.numeroInicial = s.numeroFinal = d.numero;
    achados.situacaoDivergente.push_back(std::move(s));
  }
  if (e.valor && Centavos(*e.valor) != Centavos(d.valor))
    achados.valorDivergente.push_back({n, ref, d.valor, *e.valor});
}

void Escriturado(TContexto& c, std::size_t n, TReferenciaEfd ref, TAchadosDosDocumentos& achados) {
  const TDocumentoEfd& e = c.Registro(ref);
  TEfdDoDocumento& saida = c.resultado.documentos[n];
  saida.presenca = TPresencaEfd::Escriturado;
  saida.referencia = ref;
  saida.registro = e.registro;
  saida.situacao = e.codSit;
  saida.valor = e.valor;
  saida.linha = e.linha;
  if (c.documentos[n].temXml) Divergencias(c, n, ref, achados);
}

// Writes the document's own entry only: documents may be compared on
// several threads at once.
void CompararDocumento(TContexto& c, std::size_t n, TAchadosDosDocumentos& achados) {
  const TDocumentoComparado& d = c.documentos[n];
  TEfdDoDocumento& saida = c.resultado.documentos[n];
  if (auto proprio = Procurar(c.proprioPorChave, d.chave))
    return Escriturado(c, n, *proprio, achados);
  if (auto resumo = ResumoQueCobre(c, d)) {
    saida.presenca = TPresencaEfd::Resumo;
    saida.referencia = *resumo;
    saida.registro = TRegistroEfd::C860;
    saida.linha = c.efds[resumo->arquivo].resumos[resumo->registro].linha;
    return;
  }
  // A third party's record never stands in for the issuer's own missing one.
  if (auto arquivo = ArquivoQueCobre(c, d)) {
    if (!Esperado(c, d, *arquivo)) return;
    saida.presenca = TPresencaEfd::Ausente;
    saida.referencia.arquivo = *arquivo;
    if (d.temXml) achados.xmlSemEscrituracao.push_back({n, *arquivo});
    return;
  }
  if (auto qualquer = Procurar(c.porChave, d.chave)) Escriturado(c, n, *qualquer, achados);
}

template <typename T>
void Juntar(std::vector<T>& v, std::vector<T>& mais) {
  v.insert(v.end(), std::make_move_iterator(mais.begin()), std::make_move_iterator(mais.end()));
}

void Totais(TContexto& c) {
  std::array<std::array<TTotalSituacaoEfd, kSitMaximo + 1>, 2> totais{};
  for (std::size_t a = 0; a < c.efds.size(); ++a)
    for (const auto& e : c.EmVigor(a) ? c.efds[a].documentos : kNenhumRegistro) {
      TTotalSituacaoEfd& t = totais[e.EmissaoPropria() ? 0 : 1][e.codSit];
      ++t.quantidade;
      if (e.valor) t.valor += *e.valor;
    }
  for (std::size_t lado = 0; lado < 2; ++lado)
    for (std::size_t s = 0; s <= kSitMaximo; ++s)
      if (TTotalSituacaoEfd t = totais[lado][s]; t.quantidade > 0) {
        t.emissaoPropria = lado == 0;
        t.situacao = static_cast<std::uint8_t>(s);
        c.resultado.totaisPorSituacao.push_back(t);
      }
}

struct TFontes {
  bool xml = false, banco = false, efd = false;
};

// Tests the fullest combination first, so each call adds to at most one counter; with no flag set
// it adds to none.
void Contar(TTabelaTresVias& t, TFontes f) {
  if (f.xml && f.banco && f.efd)
    ++t.xmlBancoEfd;
  else if (f.xml && f.banco)
    ++t.xmlBanco;
  else if (f.xml && f.efd)
    ++t.xmlEfd;
  else if (f.xml)
    ++t.soXml;
  else if (f.banco && f.efd)
    ++t.bancoEfd;
  else if (f.banco)
    ++t.soBanco;
  else if (f.efd)
    ++t.soEfd;
}

TTabelaTresVias& operator+=(TTabelaTresVias& t, const TTabelaTresVias& u) {
  t.xmlBancoEfd += u.xmlBancoEfd;
  t.xmlBanco += u.xmlBanco;
  t.xmlEfd += u.xmlEfd;
  t.soXml += u.soXml;
  t.bancoEfd += u.bancoEfd;
  t.soBanco += u.soBanco;
  t.soEfd += u.soEfd;
  return t;
}

// One run's keys by open addressing over the positions of their first
// item (+1; 0 for none), with the sources seen: one block per run instead of
// a node per key. `hashes` and `chave` give each item's hash and key.
template <typename Chave>
class FontesDaParte {
 public:
  FontesDaParte(std::size_t chaves, std::size_t partes, const std::vector<std::size_t>& hashes,
                const Chave& chave)
      : vagas_(std::bit_ceil(2 * chaves + 2)),  // never full
        partes_(partes),
        hashes_(hashes),
        chave_(chave) {}
  // The sources of item i's key; `novo`: none seen before, now taken (with none).
  TFontes* Procurar(std::size_t i, bool criar) {
    const std::size_t mascara = vagas_.size() - 1;
    for (std::size_t s = (hashes_[i] / partes_) & mascara;; s = (s + 1) & mascara) {
      TVaga& v = vagas_[s];
      if (v.item == 0) {
        if (!criar) return nullptr;
        v.item = static_cast<std::uint32_t>(i + 1);
        return &v.fontes;
      }
      if (hashes_[v.item - 1] == hashes_[i] && chave_(v.item - 1) == chave_(i)) return &v.fontes;
    }
  }
  void Contar(TTabelaTresVias& tabela) const {
    for (const TVaga& v : vagas_)
      if (v.item != 0) efd::Contar(tabela, v.fontes);
  }

 private:
  struct TVaga {  // 8 bytes: the table's runs hold one block each at once
    std::uint32_t item = 0;
    TFontes fontes;
  };
  std::vector<TVaga> vagas_;
  std::size_t partes_;
  const std::vector<std::size_t>& hashes_;
  const Chave& chave_;
};

// Must equal counting every key in one map: a key's sources depend only on
// the documents and records with that key, and each run counts the keys
// whose hash falls to it, taking their documents and records in order.
// The keys only in the database come after the documents, each as a
// document with that key and only noBanco.
// Also finds escrituradasSemXml, which must equal keeping, in the order of
// the files and lines, each own record whose key no document with XML has:
// a run sees all the documents of the keys that fall to it before their
// records, and the records are kept in order after the runs.
void TabelaTresVias(TContexto& c, std::size_t partes) {
  const std::size_t n = c.documentos.size(), total = n + c.soNoBanco.size();
  const std::vector<TReferenciaEfd>& registros = c.comChave;
  // Items: the documents, the keys only in the database, then the records.
  auto chave = [&](std::size_t i) -> std::string_view {
    return i < n       ? std::string_view(c.documentos[i].chave)
           : i < total ? c.soNoBanco[i - n]
                       : c.Registro(registros[i - total]).chave.View();
  };
  const std::size_t itens = total + registros.size();
  if (itens >= std::numeric_limits<std::uint32_t>::max())  // positions of 32 bits below
    throw std::length_error("documentos e registros demais para comparar");
  // The run of each item (`partes` for a document or key without a key,
  // counted in the first run): a run looks only at its own items.
  std::vector<std::size_t> hashes(itens);
  std::copy(c.hashDoRegistro.begin(), c.hashDoRegistro.end(), hashes.begin() + total);
  std::vector<std::uint32_t> parteDoItem(itens);
  EmPartes(itens, partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) {
      const std::string_view k = chave(i);
      if (i < total) hashes[i] = HashDaChave(k);
      parteDoItem[i] = static_cast<std::uint32_t>(k.empty() ? partes : hashes[i] % partes);
    }
  });
  std::vector<char> semXml(registros.size(), 0);  // own records with no document with XML
  std::vector<TTabelaTresVias> tabelas(partes);
  EmPartes(partes, partes, [&](std::size_t parte, std::size_t, std::size_t) {
    TTabelaTresVias& tabela = tabelas[parte];
    std::size_t daParte = 0;
    for (std::size_t i = 0; i < itens; ++i) daParte += parteDoItem[i] == parte;
    FontesDaParte porChave(daParte, partes, hashes, chave);
    for (std::size_t i = 0; i < total; ++i) {
      const std::uint32_t daqui = parteDoItem[i];
      if (daqui != parte && !(daqui == partes && parte == 0)) continue;
      TFontes deste{false, true, false};  // a key only in the database
      if (i < n) {
        const TDocumentoComparado& d = c.documentos[i];
        deste = {d.temXml, d.noBanco, c.resultado.documentos[i].presenca == TPresencaEfd::Resumo};
      }
      if (daqui == partes) {  // without a key: each on its own
        Contar(tabela, deste);
        continue;
      }
      TFontes& f = *porChave.Procurar(i, true);
      f.xml = f.xml || deste.xml;
      f.banco = f.banco || deste.banco;
      f.efd = f.efd || deste.efd;
    }
    for (std::size_t j = 0; j < registros.size(); ++j) {
      if (parteDoItem[total + j] != parte) continue;
      const bool proprio = c.Registro(registros[j]).EmissaoPropria();
      TFontes* f = porChave.Procurar(total + j, proprio);
      if (!f) continue;  // a third party's record of a key no document has: not counted
      semXml[j] = proprio && !f->xml;
      f->efd = true;
    }
    porChave.Contar(tabela);
  });
  for (const TTabelaTresVias& t : tabelas) c.resultado.tabela += t;
  for (std::size_t i = 0; i < registros.size(); ++i)
    if (semXml[i]) c.resultado.escrituradasSemXml.push_back(registros[i]);
}

}  // namespace

TDateTime InicioDaDispensa() {
  static const TDateTime kInicio = EncodeDate(2021, 12, 1);
  return kInicio;
}

TResultadoEfd CompararComEfd(std::span<const TDocumentoComparado> documentos,
                             std::span<const TInutilizacaoXml> inutilizacoes,
                             std::span<const TArquivoEfd> efds, std::size_t partes,
                             std::span<const std::string_view> soNoBanco) {
  partes = std::max<std::size_t>(1, partes);
  TContexto c{documentos, soNoBanco, efds, VigenciaDosArquivos(efds), {}, {}, {}, {}, {}, {}};
  c.resultado.documentos.resize(documentos.size());
  Indexar(c, partes);
  // Runs of documents compared apart, their findings joined in order.
  std::vector<TAchadosDosDocumentos> achados(partes);
  EmPartes(documentos.size(), partes, [&](std::size_t parte, std::size_t inicio, std::size_t fim) {
    for (std::size_t n = inicio; n < fim; ++n) CompararDocumento(c, n, achados[parte]);
  });
  for (TAchadosDosDocumentos& a : achados) {
    Juntar(c.resultado.xmlSemEscrituracao, a.xmlSemEscrituracao);
    Juntar(c.resultado.situacaoDivergente, a.situacaoDivergente);
    Juntar(c.resultado.valorDivergente, a.valorDivergente);
  }
  if (!efds.empty()) {
    CompararInutilizacoes(inutilizacoes, efds, c.vigencia, c.resultado.situacaoDivergente);
    Totais(c);
  }
  TabelaTresVias(c, partes);
  c.resultado.vigencia = std::move(c.vigencia);
  // The indexes' maps let go of in runs too.
  EmPartes(partes, partes, [&](std::size_t parte, std::size_t, std::size_t) {
    c.porChave.mapas[parte] = {};
    c.proprioPorChave.mapas[parte] = {};
  });
  return std::move(c.resultado);
}

std::string_view CodigoSituacaoXml(TSituacaoXml situacao) {
  switch (situacao) {
    case TSituacaoXml::Autorizada:
      return "autorizada";
    case TSituacaoXml::Cancelada:
      return "cancelada";
    case TSituacaoXml::Denegada:
      return "denegada";
    case TSituacaoXml::SemProtocolo:
      return "sem-protocolo";
    case TSituacaoXml::Outra:
      // Leaves the switch for the final return, which also gives "outra" for a value outside the
      // enum.
      break;
  }
  return "outra";
}

std::string_view CodigoDivergencia(TTipoDivergenciaSituacao tipo) {
  switch (tipo) {
    case TTipoDivergenciaSituacao::Documento:
      return "documento";
    case TTipoDivergenciaSituacao::InutilizacaoSemXml:
      return "inutilizacao-sem-xml";
    case TTipoDivergenciaSituacao::InutilizacaoNaoEscriturada:
      break;
  }
  return "inutilizacao-nao-escriturada";
}

}  // namespace efd
