#pragma once
// The folder audit as exportable tables: its documents (with the files that
// could not be read), its findings and its totals. The window shows the same
// rows; the command line's --saida writes the documents.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "auditoria/ResultadoAuditoria.h"
#include "exportacao/TabelaExportavel.h"

namespace exportacao {

inline constexpr std::string_view kTituloAuditoria = "Auditoria da pasta";

// What a row of the documents came to; the window colours and filters by it.
enum TResultadoLinha : int {
  rlConferida,
  rlDivergente,
  rlNaoLancada,
  rlCancelada,
  rlCanceladaLancada,
  rlErro,      // a file that could not be read
  rlSemBanco,  // audited without the books: authorised, denied... not reconciled
};
inline constexpr std::size_t kResultadosLinha = 7;
// "conferida", "divergente", "não lançada", "cancelada", "cancelada mas lançada", "erro", "sem
// banco".
const char* TextoResultado(TResultadoLinha resultado);

// The columns of the documents' table, in order.
enum TColunaAuditoria : int {
  caArquivo,
  caNumero,
  caSerie,
  caChave,
  caSituacao,
  caValor,
  caValorBanco,
  caDiferenca,
  caResultado,   // "Conciliação": the row's TResultadoLinha in words
  caMensagem,    // why a file could not be read
  caEfd,         // the EFD record's COD_SIT, "ausente", or empty without EFD files
  caValorNF,     // vNF / vCFe
  caValorTotal,  // vNFTot, empty when absent
  caIBS,
  caCBS,
  caIS,
  caFinalidade,  // finNFe; empty for CF-e
};
// Arquivo .. EFD; the reform's six (vNF .. Finalidade) follow them.
inline constexpr std::size_t kColunasAuditoria = 11;
inline constexpr std::size_t kColunasReforma = 6;
// Every column; the exports leave "EFD" out when the audit had no EFD file,
// and vNF .. Finalidade when no document carries the reform's totals.
std::vector<TColuna> ColunasDaAuditoria();

// What the EFD files say of the document: its record's COD_SIT ("00", "02"...),
// "ausente" when a covering file lacks it, empty otherwise or without EFD files.
std::string EfdDoDocumento(const auditoria::TResultadoAuditoria& r, std::size_t documento);

struct TLinhaAuditoria {
  std::size_t Arquivo = 0;               // index in TResultadoAuditoria::Arquivos
  std::optional<std::size_t> Documento;  // index in Documentos; none for an unreadable file
  TResultadoLinha Resultado = rlSemBanco;
  TLinha Celulas;  // ColunasDaAuditoria(), absent values empty
};

// Every document in reading order, then every unreadable file.
std::vector<TLinhaAuditoria> LinhasDaAuditoria(const auditoria::TResultadoAuditoria& r);

// The folders as one text ("a; b").
std::string PastasDaAuditoria(const auditoria::TResultadoAuditoria& r);

// Some document carries vNFTot, IBS, CBS or IS, or is a credit or debit note
// (finNFe 5, 6).
bool ComDadosDaReforma(const auditoria::TResultadoAuditoria& r);

// The rows given, in their order (the window passes what its filter shows).
TTabelaExportavel TabelaDaAuditoria(const auditoria::TResultadoAuditoria& r,
                                    const std::vector<TLinhaAuditoria>& linhas,
                                    const TDataHora& dataHora);
// The window's filter: the results switched on, and the text searched.
struct TFiltroDocumentos {
  std::array<bool, kResultadosLinha> Mostrar{true, true, true, true, true, true, true};
  std::string Busca;
};
// The rows the filter showed: the summary lists only the results the file
// holds, and the header says what the filter and the search left out of
// the audit (Filtro, Busca, Omitidas).
TTabelaExportavel TabelaDaAuditoria(const auditoria::TResultadoAuditoria& r,
                                    const std::vector<TLinhaAuditoria>& linhas,
                                    const TDataHora& dataHora, const TFiltroDocumentos& filtro);
// Every row.
TTabelaExportavel TabelaDaAuditoria(const auditoria::TResultadoAuditoria& r,
                                    const TDataHora& dataHora);

// One finding, naming its files.
enum TTipoAchado : int {
  taDuplicada,
  taConflitoNumeracao,
  taLacunaInutilizada,
  taLacunaFaltando,
  taLancadaSemXml,
  taEventoSemDocumento,
  taArquivoIlegivel,
  taLancadaPeloVnf,  // booked with vNF where vNFTot is the total
  taAnomalia,        // every kind of TAnomalia, named in the description
};
inline constexpr std::size_t kTiposAchado = 9;
// "Duplicadas", "Conflitos de numeração", "Lacunas inutilizadas", "Lacunas faltando",
// "Lançadas sem XML", "Cancelamentos sem documento", "Arquivos ilegíveis",
// "Lançadas pelo vNF", "Anomalias".
const char* TituloAchado(TTipoAchado tipo);

struct TAchado {
  TTipoAchado Tipo = taDuplicada;
  std::vector<std::size_t> Arquivos;  // indexes in TResultadoAuditoria::Arquivos
  std::string Chave;                  // the key(s), " | "-separated
  std::string Descricao;              // what is wrong, in words
  std::optional<Currency> Valor;      // a booked total, when there is one
};

std::vector<TAchado> AchadosDaAuditoria(const auditoria::TResultadoAuditoria& r);
// Achado;Arquivos;Chave;Descrição;Valor, the finding's kind as the status.
TTabelaExportavel TabelaDeAchados(const auditoria::TResultadoAuditoria& r,
                                  const std::vector<TAchado>& achados, const TDataHora& dataHora);

// Per emission day ("YYYY-MM-DD"; "" without a date), production documents only.
struct TValoresDia {
  std::size_t Autorizados = 0;
  Currency Autorizado;
  Currency Cancelado;
};
std::map<std::string, TValoresDia> ValoresPorDia(const auditoria::TResultadoAuditoria& r);

// Grupo;Item;Quantidade;Valor: per result, per situation, per model and series,
// and the authorised documents per day.
TTabelaExportavel TabelaDeTotais(const auditoria::TResultadoAuditoria& r,
                                 const TDataHora& dataHora);

// The comparison with the EFD files as rows of one shape, grouped: the files
// read, the lines they could not read, the four findings, the totals per EFD
// situation and the three-way table.
enum TGrupoEfd : int {
  geArquivos,
  geErros,
  geEscrituradasSemXml,
  geXmlSemEscrituracao,
  geSituacaoDivergente,
  geValorDivergente,
  geTotais,
  geTresVias,
};
inline constexpr std::size_t kGruposEfd = 8;
// "Arquivos EFD", "Erros EFD", "Escrituradas sem XML", "XML sem escrituração",
// "Situação divergente", "Valor divergente", "Totais por situação na EFD", "Três vias".
const char* TituloGrupoEfd(TGrupoEfd grupo);

struct TLinhaEfd {
  TGrupoEfd Grupo = geArquivos;
  std::string Arquivo;                     // the EFD file, or the document's XML file
  std::optional<std::int64_t> Linha;       // line in the EFD file
  std::string Chave;                       // access key, or the file's CNPJ
  std::string Descricao;                   // what the row is, in words
  std::optional<std::int64_t> Quantidade;  // totals and three-way table
  std::optional<Currency> Valor;
};

// Group by group, each in the order of the comparison; none without EFD files.
std::vector<TLinhaEfd> LinhasDaEfd(const auditoria::TResultadoAuditoria& r);
// Grupo;Arquivo;Linha;Chave;Descrição;Quantidade;Valor, the group as the status.
TTabelaExportavel TabelaDaEfd(const auditoria::TResultadoAuditoria& r, const TDataHora& dataHora);

}  // namespace exportacao
