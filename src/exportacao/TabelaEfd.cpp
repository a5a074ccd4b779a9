// The comparison with the EFD files as the rows of the audit's "EFD" tab.
#include <cstdio>

#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "exportacao/TabelaAuditoria.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace exportacao {

namespace {

using auditoria::TResultadoAuditoria;

// Gives the day first, as in "05/03/2024"; ten characters and the terminator fit the buffer.
std::string Dia(TDateTime data) {
  const DataDecodificada d = DecodeDateTime(data);
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%04d", d.dia, d.mes, d.ano);
  return s;
}

// Builds the rows of the EFD comparison, one group after another, into linhas_. It keeps
// references into the audit result, which must outlive it.
class TMontagem {
 public:
  // Dereferences r.Efd, so the caller must have checked that it is there.
  explicit TMontagem(const TResultadoAuditoria& r) : r_(r), e_(*r.Efd), x_(e_.Resultado) {}

  // The groups are appended in the order of TGrupoEfd, which is also the order TabelaDaEfd gives
  // its statuses; a new group has to be placed in both.
  std::vector<TLinhaEfd> Linhas() {
    Arquivos();
    for (const efd::TArquivoEfd& a : e_.Arquivos)
      for (const efd::TErroEfd& erro : a.erros)
        Incluir({geErros,
                 CaminhoUtf8(erro.arquivo),
                 Linha(erro.linha),
                 "",
                 TextoToUtf8(erro.causa),
                 {},
                 {}});
    // Here the EFD record is the only source, so file, line, key and amount all come from it.
    for (efd::TReferenciaEfd ref : x_.escrituradasSemXml) {
      const efd::TDocumentoEfd& d = Registro(ref);
      Incluir({geEscrituradasSemXml,
               ArquivoEfd(ref.arquivo),
               Linha(d.linha),
               std::string(d.chave.View()),
               Identificacao(d),
               {},
               d.valor});
    }
    // The opposite case: the document exists only as XML. Its own file goes in the Arquivo column
    // and the EFD file that lacks it is named in the description; there is no line to give.
    for (const efd::TXmlSemEscrituracao& s : x_.xmlSemEscrituracao) {
      const auditoria::TDocumentoAuditado& d = r_.Documentos[s.documento];
      Incluir({geXmlSemEscrituracao,
               r_.Arquivos[d.Arquivo].Fonte.Nome,
               {},
               d.chave,
               "número " + std::to_string(d.numero) + ", ausente em " + ArquivoEfd(s.arquivoEfd),
               {},
               d.valor});
    }
    for (const efd::TSituacaoDivergente& s : x_.situacaoDivergente) SituacaoDivergente(s);
    // The row points at the EFD file and line but takes the key from the XML document. With 100 in
    // the XML and 90 in the EFD, both appear in the text and the amount column holds 90.
    for (const efd::TValorDivergente& v : x_.valorDivergente)
      Incluir({geValorDivergente,
               ArquivoEfd(v.efd.arquivo),
               Linha(Registro(v.efd).linha),
               r_.Documentos[v.documento].chave,
               "valor do XML " + TextoDecimalAgrupado(v.valorXml) + ", na EFD " +
                   TextoDecimalAgrupado(v.valorEfd),
               {},
               v.valorEfd});
    // Own and third-party documents are totalled apart, so one situation code can appear in two
    // rows.
    for (const efd::TTotalSituacaoEfd& s : x_.totaisPorSituacao)
      Incluir({geTotais,
               "",
               {},
               "",
               std::string(s.emissaoPropria ? "emissão própria" : "terceiros") + ", situação " +
                   std::string(efd::CodigoSituacao(s.situacao)),
               static_cast<std::int64_t>(s.quantidade),
               s.valor});
    TresVias();
    // Moves the list out, so this can be called once per object; LinhasDaEfd uses a temporary for
    // that.
    return std::move(linhas_);
  }

 private:
  // The result always holds a value; rows without an EFD line pass {} instead of calling this.
  static std::optional<std::int64_t> Linha(std::size_t linha) {
    return static_cast<std::int64_t>(linha);
  }
  // A reference is a pair of indexes, the file and the record within it, and both must come from
  // this same comparison.
  const efd::TDocumentoEfd& Registro(efd::TReferenciaEfd ref) const {
    return e_.Arquivos[ref.arquivo].documentos[ref.registro];
  }
  std::string ArquivoEfd(std::size_t arquivo) const {
    return CaminhoUtf8(e_.Arquivos[arquivo].arquivo);
  }
  static std::string Identificacao(const efd::TDocumentoEfd& d) {
    std::string s = "modelo " + std::string(d.codMod.View());
    // The series is left out when blank, so the text never shows "série" with nothing after it.
    if (!d.serie.View().empty()) s += ", série " + std::string(d.serie.View());
    return s + ", número " + std::to_string(d.numero) + ", situação " +
           std::string(efd::CodigoSituacao(d.codSit));
  }
  void Incluir(TLinhaEfd l) { linhas_.push_back(std::move(l)); }

  void Arquivos() {
    // Goes by index because x_.vigencia runs parallel to e_.Arquivos: entry n describes file n.
    for (std::size_t n = 0; n < e_.Arquivos.size(); ++n) {
      const efd::TArquivoEfd& a = e_.Arquivos[n];
      std::string descricao;
      std::string cnpj;
      // Without the opening record there is no name, version or period to show and the CNPJ stays
      // empty, but the counts below are still added.
      if (a.abertura) {
        cnpj = a.abertura->cnpj;
        descricao = TextoToUtf8(a.abertura->nome) + ", versão " + a.abertura->versao + ", " +
                    (a.abertura->finalidade == efd::kFinSubstituto ? "substituto" : "original") +
                    ", de " + Dia(a.abertura->dtIni) + " a " + Dia(a.abertura->dtFin) + ", ";
      } else {
        descricao = "sem registro 0000, ";
      }
      descricao += std::to_string(a.documentos.size()) + " documentos, " +
                   std::to_string(a.erros.size()) + " linhas com erro";
      // v.por is the index of the file that replaces or repeats this one, and is read only in
      // those two states; in any other the description ends with the counts.
      const efd::TVigenciaArquivo& v = x_.vigencia[n];
      if (v.estado == efd::TEstadoArquivo::Substituido)
        descricao += ", substituído por " + ArquivoEfd(v.por);
      else if (v.estado == efd::TEstadoArquivo::Repetido)
        descricao += ", não considerado: repetido em " + ArquivoEfd(v.por);
      // The file's CNPJ takes the key column, since a file has no access key.
      Incluir({geArquivos, CaminhoUtf8(a.arquivo), {}, cnpj, descricao, {}, {}});
    }
  }

  // Either side of the divergence may be absent, so each part is added only when present. A case
  // known from the EFD alone has no key.
  void SituacaoDivergente(const efd::TSituacaoDivergente& s) {
    TLinhaEfd l{geSituacaoDivergente, "", {}, "", "", {}, {}};
    if (s.efd) {
      l.Arquivo = ArquivoEfd(s.efd->arquivo);
      l.Linha = Linha(Registro(*s.efd).linha);
    }
    if (s.documento) {
      const auditoria::TDocumentoAuditado& d = r_.Documentos[*s.documento];
      l.Chave = d.chave;
      // The EFD file has priority because the line number refers to it; the XML file is named only
      // when there is no EFD record.
      if (l.Arquivo.empty()) l.Arquivo = r_.Arquivos[d.Arquivo].Fonte.Nome;
    }
    l.Descricao = std::string(efd::CodigoDivergencia(s.tipo)) + ": modelo " + s.modelo +
                  ", série " + s.serie + ", número " + std::to_string(s.numeroInicial);
    // A single number reads "número 10"; a range from 10 to 12 reads "número 10 a 12".
    if (s.numeroFinal != s.numeroInicial) l.Descricao += " a " + std::to_string(s.numeroFinal);
    if (s.situacaoXml)
      l.Descricao += ", XML " + std::string(efd::CodigoSituacaoXml(*s.situacaoXml));
    if (s.situacaoEfd) l.Descricao += ", EFD " + std::string(efd::CodigoSituacao(*s.situacaoEfd));
    Incluir(std::move(l));
  }

  // Lists seven of the eight combinations of three sources, as a document absent from all three
  // cannot be counted. A count of zero still gets its row, so the table keeps its shape.
  void TresVias() {
    const efd::TTabelaTresVias& v = x_.tabela;
    const std::pair<const char*, std::size_t> combinacoes[] = {
        {"XML sim, banco sim, EFD sim", v.xmlBancoEfd}, {"XML sim, banco sim, EFD não", v.xmlBanco},
        {"XML sim, banco não, EFD sim", v.xmlEfd},      {"XML sim, banco não, EFD não", v.soXml},
        {"XML não, banco sim, EFD sim", v.bancoEfd},    {"XML não, banco sim, EFD não", v.soBanco},
        {"XML não, banco não, EFD sim", v.soEfd}};
    for (const auto& [texto, quantidade] : combinacoes)
      Incluir({geTresVias, "", {}, "", texto, static_cast<std::int64_t>(quantidade), {}});
  }

  // Members are initialised in this order, not in that of the constructor's list; x_ is bound
  // through e_ and must stay below it.
  const TResultadoAuditoria& r_;
  const auditoria::TEfdAuditoria& e_;
  const efd::TResultadoEfd& x_;
  std::vector<TLinhaEfd> linhas_;
};

// Line and quantity are optional in a TLinhaEfd; an absent one becomes an empty cell, so it is not
// read as 0.
TCelula Celula(const std::optional<std::int64_t>& v) {
  if (v) return *v;
  return std::monostate{};
}

TCelula Celula(const std::optional<Currency>& v) {
  if (v) return *v;
  return std::monostate{};
}

}  // namespace

// These titles are both the cell text and the status order in TabelaDaEfd, so the two always
// match. A value outside the enum gives "".
const char* TituloGrupoEfd(TGrupoEfd grupo) {
  switch (grupo) {
    case geArquivos:
      return "Arquivos EFD";
    case geErros:
      return "Erros EFD";
    case geEscrituradasSemXml:
      return "Escrituradas sem XML";
    case geXmlSemEscrituracao:
      return "XML sem escrituração";
    case geSituacaoDivergente:
      return "Situação divergente";
    case geValorDivergente:
      return "Valor divergente";
    case geTotais:
      return "Totais por situação na EFD";
    case geTresVias:
      return "Três vias";
  }
  return "";
}

std::vector<TLinhaEfd> LinhasDaEfd(const TResultadoAuditoria& r) {
  // This check is what makes the dereference in TMontagem's constructor valid.
  if (!r.Efd) return {};
  return TMontagem(r).Linhas();
}

TTabelaExportavel TabelaDaEfd(const TResultadoAuditoria& r, const TDataHora& dataHora) {
  TTabelaExportavel t;
  t.Titulo = kTituloAuditoria;
  t.Pasta = PastasDaAuditoria(r);
  t.Tipo = "EFD";
  t.DataHora = dataHora;
  t.Colunas = {{"Grupo", TTipoColuna::Texto},
               {"Arquivo", TTipoColuna::Texto, TTextoColuna::Arquivos},
               {"Linha", TTipoColuna::Inteiro},
               {"Chave", TTipoColuna::Texto},
               {"Descrição", TTipoColuna::Texto, TTextoColuna::Corrido},
               {"Quantidade", TTipoColuna::Inteiro},
               {"Valor", TTipoColuna::Moeda}};
  t.ColunaSituacao = 0;
  // All groups are listed, even those without rows. When the audit had no EFD files, the table
  // keeps its columns and statuses and has no rows.
  for (std::size_t i = 0; i < kGruposEfd; ++i)
    t.OrdemSituacoes.push_back(TituloGrupoEfd(static_cast<TGrupoEfd>(i)));
  for (const TLinhaEfd& l : LinhasDaEfd(r))
    t.Linhas.push_back({std::string(TituloGrupoEfd(l.Grupo)), l.Arquivo, Celula(l.Linha), l.Chave,
                        l.Descricao, Celula(l.Quantidade), Celula(l.Valor)});
  return t;
}

}  // namespace exportacao
