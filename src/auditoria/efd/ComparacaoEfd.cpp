/*
 * Compares the audited documents with the EFD records in one pass over shared state, TContexto.
 * The records are first indexed by key; each document is then looked up there and marked as
 * booked, absent from a covering file, or not covered. Later steps walk the records the other way,
 * to find those without XML, compare the voidings, total by situation and count keys by source.
 * The maps hold views of the keys, not copies, so the inputs must stay unchanged during the call.
 */
#include "auditoria/efd/ComparacaoEfd.h"

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "auditoria/efd/InutilizacoesEfd.h"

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

struct TContexto {
  std::span<const TDocumentoAuditado> documentos;
  std::span<const TArquivoEfd> efds;
  std::unordered_map<std::string_view, TReferenciaEfd> porChave;
  TResultadoEfd resultado;

  const TDocumentoEfd& Registro(TReferenciaEfd r) const {
    return efds[r.arquivo].documentos[r.registro];
  }
};

// try_emplace leaves an existing entry alone, which is what makes the first record of a repeated
// key win. Records without a key are not indexed.
void IndexarChaves(TContexto& c) {
  for (std::size_t a = 0; a < c.efds.size(); ++a)
    for (std::size_t i = 0; i < c.efds[a].documentos.size(); ++i)
      if (auto chave = c.efds[a].documentos[i].chave.View(); !chave.empty())
        c.porChave.try_emplace(chave, TReferenciaEfd{a, i});
}

std::optional<std::size_t> ArquivoQueCobre(const TContexto& c, const TDocumentoAuditado& d) {
  // Drops the time of day; otherwise a document issued in the afternoon of the period's last day
  // (45000.75 against 45000) would fall outside it.
  TDateTime dia = std::floor(d.emissao);
  for (std::size_t a = 0; a < c.efds.size(); ++a) {
    const auto& abertura = c.efds[a].abertura;
    // The empty test keeps a file without a CNPJ from covering documents that have no issuer.
    if (abertura && !abertura->cnpj.empty() && abertura->cnpj == d.cnpjEmitente &&
        abertura->dtIni <= dia && dia <= abertura->dtFin &&
        !(d.modelo == "59" && c.efds[a].resumoCFe))
      return a;
  }
  return std::nullopt;
}

void Divergencias(TContexto& c, std::size_t n, TReferenciaEfd ref) {
  const TDocumentoAuditado& d = c.documentos[n];
  const TDocumentoEfd& e = c.Registro(ref);
  TClasse xml = ClasseXml(d.situacao);
  // No XML class equals Inutilizada, so a keyed record booked as voided differs from every defined
  // XML situation.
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
    c.resultado.situacaoDivergente.push_back(std::move(s));
  }
  // Tested apart from the situation, so one document can give both findings. Records without a
  // value are not compared.
  if (e.valor && Centavos(*e.valor) != Centavos(d.valor))
    c.resultado.valorDivergente.push_back({n, ref, d.valor, *e.valor});
}

void CompararDocumento(TContexto& c, std::size_t n) {
  const TDocumentoAuditado& d = c.documentos[n];
  TEfdDoDocumento& saida = c.resultado.documentos[n];
  // A document without a key skips the search but can still be reported absent through its issuer
  // and day.
  auto achado = d.chave.empty() ? c.porChave.end() : c.porChave.find(d.chave);
  if (achado != c.porChave.end()) {
    const TDocumentoEfd& e = c.Registro(achado->second);
    saida = {TPresencaEfd::Escriturado,
             achado->second,
             e.codSit,
             e.valor,
             c.efds[achado->second.arquivo].arquivo,
             e.linha};
    // A document known only to the database gets its presence filled in but produces no finding,
    // here or below.
    if (d.temXml) Divergencias(c, n, achado->second);
  } else if (auto arquivo = ArquivoQueCobre(c, d)) {
    saida.presenca = TPresencaEfd::Ausente;
    saida.referencia.arquivo = *arquivo;
    if (d.temXml) c.resultado.xmlSemEscrituracao.push_back({n, *arquivo});
  }
}

// Only keys of documents with XML enter the set, so a record whose key just the database has is
// still listed.
void EscrituradasSemXml(TContexto& c) {
  std::unordered_set<std::string_view> comXml;
  for (const auto& d : c.documentos)
    if (d.temXml && !d.chave.empty()) comXml.insert(d.chave);
  for (std::size_t a = 0; a < c.efds.size(); ++a)
    for (std::size_t i = 0; i < c.efds[a].documentos.size(); ++i) {
      const TDocumentoEfd& e = c.efds[a].documentos[i];
      if (e.EmissaoPropria() && !e.chave.Vazio() && !comXml.contains(e.chave.View()))
        c.resultado.escrituradasSemXml.push_back({a, i});
    }
}

void Totais(TContexto& c) {
  // Indexed by side (0 own issue, 1 third parties) and then by COD_SIT, so codSit must not exceed
  // kSitMaximo. Walking the array in order gives the sorted output.
  std::array<std::array<TTotalSituacaoEfd, kSitMaximo + 1>, 2> totais{};
  for (const auto& arquivo : c.efds)
    for (const auto& e : arquivo.documentos) {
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

void TabelaTresVias(TContexto& c) {
  std::unordered_map<std::string_view, TFontes> porChave;
  for (const auto& d : c.documentos) {
    // Counted at once, since in the map all documents without a key would merge into one entry.
    if (d.chave.empty()) {
      Contar(c.resultado.tabela, {d.temXml, d.noBanco, false});
      continue;
    }
    TFontes& f = porChave[d.chave];
    // Flags accumulate: a key given once with XML and once from the database counts as one key in
    // both.
    f.xml = f.xml || d.temXml;
    f.banco = f.banco || d.noBanco;
  }
  for (const auto& arquivo : c.efds)
    for (const auto& e : arquivo.documentos) {
      if (e.chave.Vazio()) continue;
      // A third-party record only marks a key already known, while an own one also adds it. A
      // repeated own key finds its earlier entry and is not counted twice.
      auto achado = porChave.find(e.chave.View());
      if (achado != porChave.end())
        achado->second.efd = true;
      else if (e.EmissaoPropria())
        porChave.emplace(e.chave.View(), TFontes{false, false, true});
    }
  // Counting waits until every source has set its flags, or a key could land in the wrong column.
  for (const auto& [chave, fontes] : porChave) Contar(c.resultado.tabela, fontes);
}

}  // namespace

TResultadoEfd CompararComEfd(std::span<const TDocumentoAuditado> documentos,
                             std::span<const TInutilizacaoXml> inutilizacoes,
                             std::span<const TArquivoEfd> efds) {
  TContexto c{documentos, efds, {}, {}};
  // Sized beforehand because CompararDocumento writes its answer by position.
  c.resultado.documentos.resize(documentos.size());
  IndexarChaves(c);
  // Runs before CompararInutilizacoes, which receives the same situacaoDivergente list, so the
  // documents' findings come first.
  for (std::size_t n = 0; n < documentos.size(); ++n) CompararDocumento(c, n);
  if (!efds.empty()) {
    EscrituradasSemXml(c);
    CompararInutilizacoes(inutilizacoes, efds, c.resultado.situacaoDivergente);
    Totais(c);
  }
  // Runs even without EFD files, as the XML and database counts do not depend on them.
  TabelaTresVias(c);
  // A member of a local is not moved implicitly on return; without std::move the whole result
  // would be copied.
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
