#include "auditoria/efd/ComparacaoEfd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "auditoria/efd/InutilizacoesEfd.h"
#include "xml/EmPartes.h"

namespace efd {

namespace {

enum class TClasse { Regular, Cancelada, Denegada, Inutilizada, Indefinida };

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

struct TContexto {
  std::span<const TDocumentoComparado> documentos;
  std::span<const std::string_view> soNoBanco;
  std::span<const TArquivoEfd> efds;
  std::vector<TVigenciaArquivo> vigencia;
  // The first own record of each key (IND_EMIT 0 or C800 in a file of the
  // key's issuer), and the first record of any kind.
  TIndiceChaves proprioPorChave;
  TIndiceChaves porChave;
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

// The first record of each key, and the C860 of the files of a known CNPJ.
void IndexarTodos(TContexto& c) {
  for (std::size_t a = 0; a < c.efds.size(); ++a) {
    if (!c.EmVigor(a)) continue;
    const TArquivoEfd& arquivo = c.efds[a];
    for (std::size_t i = 0; i < arquivo.documentos.size(); ++i)
      if (const TDocumentoEfd& e = arquivo.documentos[i]; !e.chave.Vazio())
        c.porChave.try_emplace(e.chave.View(), TReferenciaEfd{a, i});
    if (!arquivo.abertura || arquivo.abertura->cnpj.empty()) continue;
    for (std::size_t i = 0; i < arquivo.resumos.size(); ++i) {
      const TResumoCFe& r = arquivo.resumos[i];
      c.resumos[{arquivo.abertura->cnpj, r.nrSat, r.data}].push_back({a, i});
    }
  }
}

// The first own record of each key.
void IndexarProprios(TContexto& c) {
  for (std::size_t a = 0; a < c.efds.size(); ++a) {
    if (!c.EmVigor(a)) continue;
    const TArquivoEfd& arquivo = c.efds[a];
    for (std::size_t i = 0; i < arquivo.documentos.size(); ++i)
      if (const TDocumentoEfd& e = arquivo.documentos[i]; !e.chave.Vazio() && Proprio(arquivo, e))
        c.proprioPorChave.try_emplace(e.chave.View(), TReferenciaEfd{a, i});
  }
}

// Each index is built by itself in the order of the files and lines: the
// two at once on two threads give what one after the other gives.
void Indexar(TContexto& c, std::size_t partes) {
  EmPartes(2, std::min<std::size_t>(partes, 2),
           [&](std::size_t, std::size_t inicio, std::size_t fim) {
             for (std::size_t m = inicio; m < fim; ++m)
               m == 0 ? IndexarTodos(c) : IndexarProprios(c);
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

std::optional<TReferenciaEfd> Procurar(const TIndiceChaves& indice, std::string_view chave) {
  auto achado = chave.empty() ? indice.end() : indice.find(chave);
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
  saida.arquivo = c.efds[ref.arquivo].arquivo;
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
    saida.arquivo = c.efds[resumo->arquivo].arquivo;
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
  auto chave = [&](std::size_t i) -> std::string_view {
    return i < n ? std::string_view(c.documentos[i].chave) : c.soNoBanco[i - n];
  };
  std::vector<const TDocumentoEfd*> registros;  // of the files in force, with a key
  std::vector<TReferenciaEfd> referencias;
  for (std::size_t a = 0; a < c.efds.size(); ++a)
    for (std::size_t i = 0; c.EmVigor(a) && i < c.efds[a].documentos.size(); ++i)
      if (const TDocumentoEfd& e = c.efds[a].documentos[i]; !e.chave.Vazio()) {
        registros.push_back(&e);
        referencias.push_back({a, i});
      }
  std::vector<char> semXml(registros.size(), 0);  // own records with no document with XML
  std::vector<std::size_t> hashDocumento(total), hashRegistro(registros.size());
  EmPartes(total, partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i)
      hashDocumento[i] = std::hash<std::string_view>()(chave(i));
  });
  EmPartes(registros.size(), partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i)
      hashRegistro[i] = std::hash<std::string_view>()(registros[i]->chave.View());
  });
  std::vector<TTabelaTresVias> tabelas(partes);
  EmPartes(partes, partes, [&](std::size_t parte, std::size_t, std::size_t) {
    TTabelaTresVias& tabela = tabelas[parte];
    std::unordered_map<std::string_view, TFontes> porChave;
    porChave.reserve((total + registros.size()) / partes + 1);
    for (std::size_t i = 0; i < total; ++i) {
      TFontes deste{false, true, false};  // a key only in the database
      if (i < n) {
        const TDocumentoComparado& d = c.documentos[i];
        deste = {d.temXml, d.noBanco, c.resultado.documentos[i].presenca == TPresencaEfd::Resumo};
      }
      if (chave(i).empty()) {  // each on its own, in the first run
        if (parte == 0) Contar(tabela, deste);
        continue;
      }
      if (hashDocumento[i] % partes != parte) continue;
      TFontes& f = porChave[chave(i)];
      f.xml = f.xml || deste.xml;
      f.banco = f.banco || deste.banco;
      f.efd = f.efd || deste.efd;
    }
    for (std::size_t i = 0; i < registros.size(); ++i) {
      if (hashRegistro[i] % partes != parte) continue;
      const TDocumentoEfd& e = *registros[i];
      auto achado = porChave.find(e.chave.View());
      semXml[i] = e.EmissaoPropria() && (achado == porChave.end() || !achado->second.xml);
      if (achado != porChave.end())
        achado->second.efd = true;
      else if (e.EmissaoPropria())
        porChave.emplace(e.chave.View(), TFontes{false, false, true});
    }
    for (const auto& [chave, fontes] : porChave) Contar(tabela, fontes);
  });
  for (const TTabelaTresVias& t : tabelas) c.resultado.tabela += t;
  for (std::size_t i = 0; i < registros.size(); ++i)
    if (semXml[i]) c.resultado.escrituradasSemXml.push_back(referencias[i]);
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
  TContexto c{documentos, soNoBanco, efds, VigenciaDosArquivos(efds), {}, {}, {}, {}};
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
  // The two indexes let go of at once too.
  EmPartes(2, std::min<std::size_t>(partes, 2),
           [&](std::size_t, std::size_t inicio, std::size_t fim) {
             for (std::size_t m = inicio; m < fim; ++m)
               (m == 0 ? c.porChave : c.proprioPorChave) = {};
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
