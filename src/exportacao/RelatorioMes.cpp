/*
 * Turns the result of an audit into the plain data of the month-closing report. MontarRelatorioMes
 * fills the header, then TMontagem runs its steps over shared tables. Stores are registered first,
 * because later rows find their store by CNPJ or key; documents and findings then become rows and
 * sums, the summaries are built from those sums, and the sections with rows are moved into the
 * report last. Rows that match no store go to the general sections. The functions at the end put
 * CNPJs, days and periods into words and pick a file format from an extension.
 */
#include "exportacao/RelatorioMes.h"

#include "xml/DataHora.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "exportacao/GravacaoArquivo.h"
#include "exportacao/TabelaAuditoria.h"
#include "xml/ChaveAcesso.h"
#include "xml/Texto.h"

namespace exportacao {

namespace {

using auditoria::TDocumentoAuditado;
using auditoria::TResultadoAuditoria;

constexpr auto kTexto = TTipoColuna::Texto;
constexpr auto kInteiro = TTipoColuna::Inteiro;
constexpr auto kMoeda = TTipoColuna::Moeda;

// The titles of the sections, in the order they are printed.
enum TSecao : int {
  // The values index the arrays of sections from 0, so a new entry goes at its printed place and
  // also needs a case in Secao and a higher kSecoes.
  scDivergentes,
  scNaoLancadas,
  scLancadasSemXml,
  scCanceladasLancadas,
  scLacunas,
  scCancelamentosSemDocumento,
  scDuplicadas,
  scConflitos,
  scArquivosIlegiveis,
  scEfd,
  scLancadasPeloVnf,
  scAnomalias,
};
// One more than scAnomalias, the last value, which is 11.
constexpr std::size_t kSecoes = 12;

// Cells are matched to columns by position alone, so the order given here must agree with the rows
// built in Documentos, Achados and Efd.
TSecaoRelatorio Secao(TSecao s) {
  const TColunaRelatorio numero{"Número", kInteiro}, serie{"Série", kInteiro},
      emissao{"Emissão", kTexto}, chave{"Chave", kTexto}, valor{"Valor XML", kMoeda},
      lancado{"Valor lançado", kMoeda}, diferenca{"Diferença", kMoeda},
      arquivo{"Arquivo", kTexto, true}, modelo{"Modelo", kInteiro},
      descricao{"Descrição", kTexto, true};
  switch (s) {
    case scDivergentes:
      return {"Divergentes", {numero, serie, emissao, chave, valor, lancado, diferenca, arquivo}};
    case scNaoLancadas:
      return {"Não lançadas", {numero, serie, emissao, chave, valor, arquivo}};
    case scLancadasSemXml:
      return {"Lançadas sem XML", {chave, lancado}};
    case scCanceladasLancadas:
      return {"Canceladas mas lançadas",
              {numero, serie, emissao, chave, valor, lancado, diferenca, arquivo}};
    case scLacunas:
      return {"Lacunas e inutilizações",
              {modelo,
               serie,
               {"De", kInteiro},
               {"Até", kInteiro},
               {"Quantidade", kInteiro},
               {"Situação", kTexto},
               {"Arquivo da inutilização", kTexto, true}}};
    case scCancelamentosSemDocumento:
      return {"Cancelamentos sem documento", {chave, {"Evento", kTexto}, arquivo}};
    case scDuplicadas:
      return {"Duplicadas", {chave, arquivo}};
    case scConflitos:
      return {"Conflitos de numeração", {modelo, serie, numero, chave, arquivo}};
    case scArquivosIlegiveis:
      return {"Arquivos ilegíveis", {arquivo, {"Motivo", kTexto, true}}};
    case scEfd:
      return {
          "Achados da EFD",
          {{"Achado", kTexto}, arquivo, {"Linha", kInteiro}, chave, descricao, {"Valor", kMoeda}}};
    case scLancadasPeloVnf:
      return {"Lançadas pelo vNF",
              {numero, serie, chave, {"vNF", kMoeda}, {"vNFTot", kMoeda}, lancado}};
    case scAnomalias:
      return {"Anomalias", {{"Tipo", kTexto}, chave, descricao, arquivo}};
  }
  return {};
}

// A missing amount becomes an empty cell, which keeps it apart from a real 0.00.
TCelula Moeda(const std::optional<Currency>& v) {
  if (v) return *v;
  return std::monostate{};
}

TCelula Inteiro(std::int64_t v) {
  return v;
}

// The emission day; the one place that reads the document's date.
std::optional<std::string> Dia(const TDocumentoAuditado& d) {
  if (d.emissao) return DataIso(*d.emissao);
  return std::nullopt;
}

// Comparing the days as text gives date order because "YYYY-MM-DD" has a fixed width with the year
// first. With a period of 2024-06-10 alone, the day 2024-06-03 moves Inicio and leaves Fim.
void Ampliar(std::optional<TPeriodo>& p, const std::string& dia) {
  if (!p) {
    p = TPeriodo{dia, dia};
    return;
  }
  if (dia < p->Inicio) p->Inicio = dia;
  if (dia > p->Fim) p->Fim = dia;
}

// Sums of one line of the summary.
struct TSomaResumo {
  std::size_t Quantidade = 0;
  Currency Valor;
  std::optional<Currency> Lancado;
  std::optional<Currency> Diferenca;
  void Somar(const TDocumentoAuditado& d) {
    ++Quantidade;
    Valor += d.valor;
    // The sum stays empty until a document brings a value: none, 10.00 and 5.00 give 15.00, while
    // a line where no document has one shows an empty cell instead of zero.
    if (d.valor_banco) Lancado = Lancado.value_or(Currency()) + *d.valor_banco;
    if (d.diferenca) Diferenca = Diferenca.value_or(Currency()) + *d.diferenca;
  }
};

// What the summary counts of one store.
struct TAcumulado {
  std::array<TSomaResumo, auditoria::kConciliacoes> PorConciliacao;
  std::array<TSomaResumo, auditoria::kSituacoes> PorSituacao;
};

const char* TextoConciliacao(auditoria::TConciliacao c) {
  // Indexed by the enum's value, so the texts must keep the order of TConciliacao.
  static const char* const textos[auditoria::kConciliacoes] = {
      "conferida", "divergente", "não lançada", "cancelada mas lançada", "cancelada"};
  return textos[c];
}

const char* TextoSituacao(auditoria::TSituacao s) {
  // Same rule as above, for TSituacao.
  static const char* const textos[auditoria::kSituacoes] = {"autorizada", "cancelada", "denegada",
                                                            "sem protocolo", "outra"};
  return textos[s];
}

// Keeps references to the audit and the report, so both must outlive it. One object serves one
// call of Montar, since Guardar moves the sections out.
class TMontagem {
 public:
  TMontagem(const TResultadoAuditoria& r, TRelatorioMes& m) : r_(r), m_(m) {}

  // Resumos reads the sums that Documentos makes, and Guardar has to wait until Achados and Efd
  // have added their rows.
  void Montar() {
    Lojas();
    Documentos();
    Achados();
    Efd();
    Resumos();
    Guardar();
  }

 private:
  using TSecoes = std::array<TSecaoRelatorio, kSecoes>;

  // Each section sits at the index of its TSecao value, which Incluir relies on.
  static TSecoes Vazias() {
    TSecoes s;
    for (std::size_t i = 0; i < kSecoes; ++i) s[i] = Secao(static_cast<TSecao>(i));
    return s;
  }

  // The name under its folder: the header names the folders.
  std::string NomeArquivo(std::size_t arquivo) const {
    const std::string& nome = r_.Arquivos[arquivo].Fonte.Nome;
    // A folder counts only when a separator follows it: under "/a/notas", "/a/notas/x.xml" becomes
    // "x.xml", but "/a/notas2/x.xml" stays whole. The size test keeps the index in range and
    // leaves a name that is not empty. The first folder that matches wins.
    for (const std::string& pasta : m_.Pastas)
      if (!pasta.empty() && nome.size() > pasta.size() + 1 && nome.starts_with(pasta) &&
          (nome[pasta.size()] == '/' || nome[pasta.size()] == '\\'))
        return nome.substr(pasta.size() + 1);
    return nome;
  }

  // Test-environment documents register their store too, so a store may end with Documentos at 0.
  void Lojas() {
    for (std::size_t i = 0; i < r_.Documentos.size(); ++i) {
      const TDocumentoAuditado& d = r_.Documentos[i];
      // The index offered is the place a new store is about to take; for a CNPJ already registered
      // it is ignored and the earlier index stays.
      auto [it, nova] = porCnpj_.try_emplace(TextoDoCnpj(d.cnpj_emitente), m_.Lojas.size());
      if (nova) {
        // m_.Lojas, secoes_ and acumulados_ grow together, so one index reaches the same store in
        // all three.
        m_.Lojas.push_back({d.cnpj_emitente, {}, {}, 0, {}, {}});
        secoes_.push_back(Vazias());
        acumulados_.emplace_back();
      }
      // Taken after the push_back above, which may move the stores and leave an older reference
      // dangling.
      TLojaRelatorio& loja = m_.Lojas[it->second];
      if (loja.Nome.empty()) loja.Nome = d.nome_emitente;
      // emplace keeps the first entry, so a repeated key belongs to the store of its first
      // document.
      if (!d.chave.empty()) porChave_.emplace(d.chave, it->second);
    }
  }

  // The store of a key: its document's, else the issuer inside it (a CPF
  // fills it with zeros on the left); none for any other.
  std::optional<std::size_t> LojaDaChave(const std::string& chave) const {
    if (auto it = porChave_.find(chave); it != porChave_.end()) return it->second;
    if (chave.size() != kComprimentoChave) return std::nullopt;
    // The issuer starts after the first six characters of the key.
    const std::string cnpj = chave.substr(6, kComprimentoCnpj);
    if (auto it = porCnpj_.find(cnpj); it != porCnpj_.end()) return it->second;
    // The full 14 characters were tried first, so a CNPJ that really begins with zeros is still
    // found. Only then is "00012345678901" looked up as the CPF "12345678901".
    if (cnpj.starts_with("000"))
      if (auto it = porCnpj_.find(cnpj.substr(3)); it != porCnpj_.end()) return it->second;
    return std::nullopt;
  }

  // CNPJs compared as the keys carry them (letters upper-cased).
  std::optional<std::size_t> LojaDoCnpj(const std::string& cnpj) const {
    // Has to use the same conversion as Lojas, or the lookup would miss registered stores.
    if (auto it = porCnpj_.find(TextoDoCnpj(cnpj)); it != porCnpj_.end()) return it->second;
    return std::nullopt;
  }

  // Into the store's section, or the general one without a store.
  void Incluir(std::optional<std::size_t> loja, TSecao secao, TLinha linha) {
    (loja ? secoes_[*loja] : gerais_)[secao].Linhas.push_back(std::move(linha));
  }

  TLinha LinhaDocumento(std::size_t i, bool comBanco) const {
    const TDocumentoAuditado& d = r_.Documentos[i];
    // A document without a date gets an empty text here, because TextoDia returns "" unchanged.
    TLinha l{Inteiro(d.numero), Inteiro(d.serie), TextoDia(Dia(d).value_or("")), d.chave, d.valor};
    // `comBanco` must be true exactly for the sections whose columns include "Valor lançado" and
    // "Diferença"; otherwise the file name would land under the wrong title.
    if (comBanco) {
      l.push_back(Moeda(d.valor_banco));
      l.push_back(Moeda(d.diferenca));
    }
    l.push_back(NomeArquivo(d.Arquivo));
    return l;
  }

  // By model, series and number, as the accountant looks them up; the reading order among equals.
  std::vector<std::size_t> OrdemDosDocumentos() const {
    std::vector<std::size_t> ordem(r_.Documentos.size());
    for (std::size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
    // Sorts indexes and leaves the audit's documents in place, since the findings refer to them by
    // position.
    std::stable_sort(ordem.begin(), ordem.end(), [this](std::size_t a, std::size_t b) {
      const TDocumentoAuditado &x = r_.Documentos[a], &y = r_.Documentos[b];
      return std::tie(x.modelo, x.serie, x.numero) < std::tie(y.modelo, y.serie, y.numero);
    });
    return ordem;
  }

  void Documentos() {
    for (std::size_t i : OrdemDosDocumentos()) {
      const TDocumentoAuditado& d = r_.Documentos[i];
      // Leaves before any sum, period or row is touched, so these documents appear only in the
      // count.
      if (d.ambiente != 1) {
        ++m_.Homologacao;
        continue;
      }
      // Dereferenced without a test because Lojas has registered the CNPJ of every document.
      const std::size_t loja = *LojaDoCnpj(d.cnpj_emitente);
      TAcumulado& a = acumulados_[loja];
      ++m_.Lojas[loja].Documentos;
      a.PorSituacao[d.situacao].Somar(d);
      if (auto dia = Dia(d)) {
        Ampliar(m_.Lojas[loja].Periodo, *dia);
        Ampliar(m_.Periodo, *dia);
      }
      // A document without a comparison result is already counted by situation and simply misses
      // the lines per result.
      if (!d.conciliacao) continue;
      a.PorConciliacao[*d.conciliacao].Somar(d);
      switch (*d.conciliacao) {
        case auditoria::ccDivergente:
          Incluir(loja, scDivergentes, LinhaDocumento(i, true));
          break;
        case auditoria::ccNaoLancada:
          Incluir(loja, scNaoLancadas, LinhaDocumento(i, false));
          break;
        case auditoria::ccCanceladaLancada:
          Incluir(loja, scCanceladasLancadas, LinhaDocumento(i, true));
          break;
        // The other results are counted in the summary but are not exceptions, so they make no
        // row.
        default:
          break;
      }
    }
  }

  void Achados() {
    for (const auditoria::TLancadaSemXml& l : r_.LancadasSemXml)
      Incluir(LojaDaChave(l.chave), scLancadasSemXml, {l.chave, Moeda(l.valor_banco)});
    for (const auditoria::TLacuna& l : r_.Lacunas) {
      // Gaps outside production are left out too, without being added to Homologacao.
      if (l.ambiente != 1) continue;
      // Both ends belong to the gap: from 10 to 12 the quantity is 12 - 10 + 1 = 3.
      Incluir(
          LojaDoCnpj(l.cnpj_emitente), scLacunas,
          {Inteiro(l.modelo), Inteiro(l.serie), Inteiro(l.inicio), Inteiro(l.fim),
           Inteiro(l.fim - l.inicio + 1), std::string(l.Inutilizada ? "inutilizada" : "faltando"),
           l.Arquivo ? NomeArquivo(*l.Arquivo) : std::string()});
    }
    // An event without a type code is shown as "CFeCanc".
    for (const auditoria::TEventoSemDocumento& e : r_.EventosSemDocumento)
      Incluir(LojaDaChave(e.chave), scCancelamentosSemDocumento,
              {e.chave, e.tpEvento.empty() ? std::string("CFeCanc") : e.tpEvento,
               NomeArquivo(e.Arquivo)});
    // One row per file: a key found in three files gives three rows.
    for (const auditoria::TDuplicada& d : r_.Duplicadas)
      for (std::size_t a : d.Arquivos)
        Incluir(LojaDaChave(d.chave), scDuplicadas, {d.chave, NomeArquivo(a)});
    // One row per document in the conflict, all with the same model, series and number but each
    // with its own key and file.
    for (const auditoria::TConflitoNumeracao& c : r_.ConflitosNumeracao)
      for (std::size_t i = 0; i < c.Documentos.size(); ++i) {
        const TDocumentoAuditado& d = r_.Documentos[c.Documentos[i]];
        Incluir(LojaDoCnpj(c.cnpj_emitente), scConflitos,
                {Inteiro(c.modelo), Inteiro(c.serie), Inteiro(c.numero), d.chave,
                 NomeArquivo(d.Arquivo)});
      }
    // Erros holds indexes into Arquivos. No store is looked up for these files, so they go to the
    // general section.
    for (std::size_t e : r_.Erros)
      Incluir(std::nullopt, scArquivosIlegiveis,
              {NomeArquivo(e), r_.Arquivos[e].Erro.value_or(std::string())});
    for (const auditoria::TLancadaPeloVnf& l : r_.LancadasPeloVnf) {
      const TDocumentoAuditado& d = r_.Documentos[l.Documento];
      Incluir(
          LojaDoCnpj(d.cnpj_emitente), scLancadasPeloVnf,
          {Inteiro(d.numero), Inteiro(d.serie), d.chave, l.valor_nf, l.valor_total, l.valor_banco});
    }
    for (const auditoria::TAnomalia& a : r_.Anomalias)
      Incluir(a.chave.empty() ? std::nullopt : LojaDaChave(a.chave), scAnomalias,
              {std::string(auditoria::Nome(a.tipo)), a.chave, a.mensagem, NomeArquivo(a.Arquivo)});
  }

  // The findings of the comparison only: not the files read, the totals or the three-way table.
  void Efd() {
    // Set even when the comparison found nothing, so that case can be told from an audit without
    // EFD.
    m_.ComEfd = r_.Efd.has_value();
    for (const TLinhaEfd& l : LinhasDaEfd(r_)) {
      if (l.Grupo == geArquivos || l.Grupo == geTotais || l.Grupo == geTresVias) continue;
      // Stays an empty cell when the finding has no line number.
      TCelula linha = std::monostate{};
      if (l.Linha) linha = *l.Linha;
      Incluir(l.Chave.empty() ? std::nullopt : LojaDaChave(l.Chave), scEfd,
              {std::string(TituloGrupoEfd(l.Grupo)), l.Arquivo, linha, l.Chave, l.Descricao,
               Moeda(l.Valor)});
    }
  }

  void Resumos() {
    for (std::size_t i = 0; i < m_.Lojas.size(); ++i) {
      TSecaoRelatorio s{"Resumo",
                        {{"Grupo", kTexto},
                         {"Item", kTexto},
                         {"Quantidade", kInteiro},
                         {"Valor XML", kMoeda},
                         {"Valor lançado", kMoeda},
                         {"Diferença", kMoeda}}};
      // Writes into `s` by reference, so it must not be called once `s` has been moved into the
      // store below.
      auto linha = [&s](const char* grupo, const char* item, const TSomaResumo& soma) {
        s.Linhas.push_back({std::string(grupo), std::string(item),
                            static_cast<std::int64_t>(soma.Quantidade), soma.Valor,
                            Moeda(soma.Lancado), Moeda(soma.Diferenca)});
      };
      const TAcumulado& a = acumulados_[i];
      // Without the books there are no lines per result; the lines per situation are written in
      // either case, even with a quantity of 0.
      if (r_.ComBanco)
        for (std::size_t c = 0; c < auditoria::kConciliacoes; ++c)
          linha("Resultado", TextoConciliacao(static_cast<auditoria::TConciliacao>(c)),
                a.PorConciliacao[c]);
      for (std::size_t c = 0; c < auditoria::kSituacoes; ++c)
        linha("Situação", TextoSituacao(static_cast<auditoria::TSituacao>(c)), a.PorSituacao[c]);
      m_.Lojas[i].Resumo = std::move(s);
    }
  }

  // Moves the sections it keeps, so the source array must not be read afterwards.
  static void SoComLinhas(TSecoes& secoes, std::vector<TSecaoRelatorio>& destino) {
    for (TSecaoRelatorio& s : secoes)
      if (!s.Linhas.empty()) destino.push_back(std::move(s));
  }

  void Guardar() {
    // The titles are collected before SoComLinhas runs, because its moves take away the rows
    // tested here. A title enters once, however many stores have rows under it.
    for (std::size_t i = 0; i < kSecoes; ++i) {
      bool comLinhas = !gerais_[i].Linhas.empty();
      for (const TSecoes& s : secoes_) comLinhas = comLinhas || !s[i].Linhas.empty();
      if (comLinhas) m_.Secoes.push_back(gerais_[i].Titulo);
    }
    for (std::size_t i = 0; i < m_.Lojas.size(); ++i) SoComLinhas(secoes_[i], m_.Lojas[i].Excecoes);
    SoComLinhas(gerais_, m_.Gerais);
  }

  const TResultadoAuditoria& r_;
  TRelatorioMes& m_;
  std::map<std::string, std::size_t> porCnpj_;
  std::map<std::string, std::size_t> porChave_;
  std::vector<TSecoes> secoes_;
  std::vector<TAcumulado> acumulados_;
  TSecoes gerais_ = Vazias();
};

}  // namespace

TRelatorioMes MontarRelatorioMes(const TResultadoAuditoria& r, const TDataHora& dataHora,
                                 std::string filtro) {
  TRelatorioMes m;
  // Needed before Montar: NomeArquivo cuts these folders from the file names.
  for (const auto& p : r.Pastas) m.Pastas.push_back(CaminhoUtf8(p));
  m.DataHora = dataHora;
  m.Filtro = std::move(filtro);
  m.ComBanco = r.ComBanco;
  m.Interrompida = r.Cancelada;
  TMontagem(r, m).Montar();
  return m;
}

std::string TextoCnpjFormatado(const std::string& c) {
  // The length alone decides and the characters are not checked, so a CNPJ with letters is
  // punctuated the same way.
  if (c.size() == kComprimentoCnpj)
    return c.substr(0, 2) + '.' + c.substr(2, 3) + '.' + c.substr(5, 3) + '/' + c.substr(8, 4) +
           '-' + c.substr(12);
  if (c.size() == 11)
    return c.substr(0, 3) + '.' + c.substr(3, 3) + '.' + c.substr(6, 3) + '-' + c.substr(9);
  return c;
}

std::string TextoDia(const std::string& iso) {
  // Tests only the length and the two dashes, not whether the digits form a real date.
  if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return iso;
  return iso.substr(8, 2) + '/' + iso.substr(5, 2) + '/' + iso.substr(0, 4);
}

std::string TextoPeriodo(const TPeriodo& p) {
  if (p.Inicio == p.Fim) return TextoDia(p.Inicio);
  return TextoDia(p.Inicio) + " a " + TextoDia(p.Fim);
}

// A const pointer at namespace scope is private to its source file by default; the extern
// declaration in the header is what lets other files link to it.
const char* const kTextoInterrompida =
    "Auditoria interrompida: só o que foi lido antes da interrupção";

std::string TextoHomologacao(std::size_t documentos) {
  return std::to_string(documentos) + (documentos == 1 ? " documento" : " documentos") +
         " de homologação fora do relatório";
}

std::optional<TFormatoRelatorio> FormatoRelatorio(const std::filesystem::path& arquivo) {
  // The extension includes its dot and is the last one: "mes.v2.PDF" gives ".pdf". A name without
  // an extension gives "" and so no format.
  const std::string extensao = TextoToUtf8(LowerAscii(CaminhoParaTexto(arquivo.extension())));
  if (extensao == ".pdf") return TFormatoRelatorio::Pdf;
  if (extensao == ".xlsx") return TFormatoRelatorio::Xlsx;
  return std::nullopt;
}

}  // namespace exportacao
