#include "auditoria/EfdAuditoria.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace auditoria {

namespace {

// The day of the voiding's answer as written ("YYYY-MM-DD…"); none when it is not such a date.
std::optional<TDateTime> DiaDoRecebimento(std::string_view dhRecbto) {
  if (dhRecbto.size() < 10 || dhRecbto[4] != '-' || dhRecbto[7] != '-') return std::nullopt;
  auto numero = [&](std::size_t inicio, std::size_t tamanho) {
    int v = -1;
    const char* p = dhRecbto.data() + inicio;
    auto [fim, erro] = std::from_chars(p, p + tamanho, v);
    return erro == std::errc() && fim == p + tamanho ? v : -1;
  };
  TDateTime dia = 0;
  if (!TryEncodeDate(numero(0, 4), numero(5, 2), numero(8, 2), dia)) return std::nullopt;
  return dia;
}

efd::TSituacaoXml Situacao(TSituacao s) {
  switch (s) {
    case stAutorizada:
      return efd::TSituacaoXml::Autorizada;
    case stCancelada:
      return efd::TSituacaoXml::Cancelada;
    case stDenegada:
      return efd::TSituacaoXml::Denegada;
    case stSemProtocolo:
      return efd::TSituacaoXml::SemProtocolo;
    case stOutra:
      break;
  }
  return efd::TSituacaoXml::Outra;
}

// Pads to two digits: 1 becomes "01" and 55 stays "55".
std::string Modelo(int modelo) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d", modelo);
  return s;
}

efd::TDocumentoComparado Documento(const TDocumentoAuditado& d) {
  efd::TDocumentoComparado e;
  e.chave = d.chave;
  e.cnpjEmitente = d.cnpj_emitente;
  e.modelo = Modelo(d.modelo);
  e.serie = d.serie;
  e.numero = d.numero >= 0 && d.numero <= std::numeric_limits<std::uint32_t>::max()
                 ? static_cast<std::uint32_t>(d.numero)
                 : 0;
  e.emissao = d.emissao.value_or(0);  // no day: no file covers it
  e.valor = d.valor;
  e.situacao = Situacao(d.situacao);
  e.finalidade = d.finalidade;
  e.temXml = true;
  e.noBanco = d.valor_banco.has_value();
  // `arquivo` stays empty: the audit shows its own documents' files.
  return e;
}

// The comparison's documents, made and let go of in runs, each in its own
// place: one after another, making them (default ones first) and freeing
// them cost as much as comparing them. As a vector of
// Documento(r.Documentos[origem[n]]) for each n.
class DocumentosComparados {
 public:
  DocumentosComparados(const TResultadoAuditoria& r, const std::vector<std::size_t>& origem,
                       std::size_t partes)
      : n_(origem.size()),
        partes_(partes),
        dados_(Alocador().allocate(std::max<std::size_t>(1, n_))) {
    std::vector<std::pair<std::size_t, std::size_t>> feitos(partes_);  // by each run
    try {
      EmPartes(n_, partes_, [&](std::size_t parte, std::size_t inicio, std::size_t fim) {
        for (std::size_t n = inicio; n < fim; ++n) {
          std::construct_at(dados_ + n, Documento(r.Documentos[origem[n]]));
          feitos[parte] = {inicio, n + 1};
        }
      });
    } catch (...) {
      for (auto [inicio, fim] : feitos) std::destroy(dados_ + inicio, dados_ + fim);
      Alocador().deallocate(dados_, std::max<std::size_t>(1, n_));
      throw;
    }
  }
  DocumentosComparados(const DocumentosComparados&) = delete;
  DocumentosComparados& operator=(const DocumentosComparados&) = delete;
  ~DocumentosComparados() {
    std::destroy(dados_ + inicioVivo_, dados_ + n_);
    Alocador().deallocate(dados_, std::max<std::size_t>(1, n_));
  }
  std::span<const efd::TDocumentoComparado> Todos() const { return {dados_, n_}; }
  // Lets go of them in runs; the memory itself goes with the object.
  void Liberar() {
    EmPartes(n_, partes_, [&](std::size_t, std::size_t inicio, std::size_t fim) {
      std::destroy(dados_ + inicio, dados_ + fim);
    });
    inicioVivo_ = n_;
  }

 private:
  using Alocador = std::allocator<efd::TDocumentoComparado>;
  std::size_t n_, partes_;
  efd::TDocumentoComparado* dados_;
  std::size_t inicioVivo_ = 0;  // those before it already destroyed
};

// The homologated voidings, and in `arquivos` the audit file of each.
std::vector<efd::TInutilizacaoXml> Inutilizacoes(const TResultadoAuditoria& r,
                                                 std::vector<std::size_t>& arquivos) {
  std::vector<efd::TInutilizacaoXml> v;
  for (std::size_t n = 0; n < r.Arquivos.size(); ++n) {
    const TArquivoAuditado& a = r.Arquivos[n];
    const auto& i = a.Inutilizacao;
    if (!i || !i->Homologada() || i->nNFIni < 0 || i->nNFFin < i->nNFIni ||
        i->nNFFin > std::numeric_limits<std::uint32_t>::max())
      continue;
    efd::TInutilizacaoXml x;
    x.cnpj = i->CNPJ;
    x.modelo = Modelo(i->modelo);
    x.serie = i->serie;
    x.numeroInicial = static_cast<std::uint32_t>(i->nNFIni);
    x.numeroFinal = static_cast<std::uint32_t>(i->nNFFin);
    x.ano = i->ano;
    // The day it was homologated: the EFD of that period must book the range as 05.
    x.data = DiaDoRecebimento(i->dhRecbto);
    x.arquivo = a.Fonte.Caminho;
    v.push_back(std::move(x));
    arquivos.push_back(n);
  }
  return v;
}

// A file left out for a later one of the same CNPJ, period and COD_FIN is
// named among its errors, at its 0000.
void ApontarRepetidos(std::vector<efd::TArquivoEfd>& arquivos) {
  std::vector<efd::TVigenciaArquivo> vigencia = efd::VigenciaDosArquivos(arquivos);
  for (std::size_t a = 0; a < arquivos.size(); ++a) {
    if (vigencia[a].estado != efd::TEstadoArquivo::Repetido) continue;
    const efd::TAberturaEfd& ab = *arquivos[a].abertura;
    arquivos[a].erros.push_back(
        {arquivos[a].arquivo, ab.linha,
         T("arquivo não considerado: \"") + CaminhoParaTexto(arquivos[vigencia[a].por].arquivo) +
             T("\", dado depois, tem o mesmo CNPJ, o mesmo período e o mesmo COD_FIN (") +
             Utf8ToTexto(std::to_string(ab.finalidade)) + u")"});
  }
}

}  // namespace

void CompararComEfd(TResultadoAuditoria& r, std::vector<efd::TArquivoEfd> arquivos,
                    const TDivisao& divisao) {
  ApontarRepetidos(arquivos);
  // The comparison's documents, and for each the audit document it is;
  // made in runs, each into its own places. The booked keys without XML go
  // as keys only: they take part in the three-way table alone.
  std::vector<std::size_t> origem;
  for (std::size_t i = 0; i < r.Documentos.size(); ++i)
    if (r.Documentos[i].ambiente != 2) origem.push_back(i);
  DocumentosComparados comparados(r, origem, divisao.Partes(origem.size()));
  const std::span<const efd::TDocumentoComparado> documentos = comparados.Todos();
  std::vector<std::string_view> soNoBanco(r.LancadasSemXml.size());
  EmPartes(soNoBanco.size(), divisao.Partes(soNoBanco.size()),
           [&](std::size_t, std::size_t inicio, std::size_t fim) {
             for (std::size_t n = inicio; n < fim; ++n) soNoBanco[n] = r.LancadasSemXml[n].chave;
           });
  std::vector<std::size_t> arquivoDaInutilizacao;
  std::vector<efd::TInutilizacaoXml> inutilizacoes = Inutilizacoes(r, arquivoDaInutilizacao);
  efd::TResultadoEfd resultado =
      efd::CompararComEfd(documentos, inutilizacoes, arquivos,
                          divisao.Partes(documentos.size() + soNoBanco.size()), soNoBanco);
  comparados.Liberar();

  // Positions of the comparison become positions of the audit's documents;
  // findings name only documents with XML, which are all audit documents.
  // With every document compared, `origem` maps each to itself.
  if (origem.size() != r.Documentos.size()) {
    std::vector<efd::TEfdDoDocumento> porDocumento(r.Documentos.size());
    for (std::size_t n = 0; n < origem.size(); ++n)
      porDocumento[origem[n]] = std::move(resultado.documentos[n]);
    resultado.documentos = std::move(porDocumento);
    for (auto& x : resultado.xmlSemEscrituracao) x.documento = origem[x.documento];
    for (auto& x : resultado.valorDivergente) x.documento = origem[x.documento];
    for (auto& x : resultado.situacaoDivergente)
      if (x.documento) x.documento = origem[*x.documento];
  }
  for (auto& x : resultado.situacaoDivergente)
    if (x.inutilizacao) x.inutilizacao = arquivoDaInutilizacao[*x.inutilizacao];
  r.Efd = TEfdAuditoria{std::move(arquivos), std::move(resultado)};
}

}  // namespace auditoria
