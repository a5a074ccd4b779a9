#pragma once
// The result of a folder audit as plain data: every file read, every
// document found with its situation (and, with the books, its
// reconciliation), the findings across the folders and the totals. The
// command line, the window and the exports render it; nothing here formats.
// Texts are UTF-8; amounts are Currency; absent values are std::nullopt.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "auditoria/Caminho.h"
#include "auditoria/OpcionalRaro.h"
#include "auditoria/efd/ComparacaoEfd.h"
#include "xml/Currency.h"
#include "xml/DataHora.h"

namespace auditoria {

// What a file holds, decided by its content, never by its name.
enum TTipoArquivo : int {
  tqNFe,                 // "nfe": NF-e documents (model 55)
  tqNFCe,                // "nfce": NFC-e documents (model 65)
  tqCFe,                 // "cfe": CF-e-SAT sales
  tqCFeCancelamento,     // "cfe-cancelamento": CFeCanc documents
  tqEventoCancelamento,  // "evento-cancelamento": events 110111 / 110112
  tqEvento,              // "evento": any other event
  tqInutilizacao,        // "inutilizacao": number voiding
  tqResumo,              // "resumo": resNFe / resEvento
  tqDesconhecido,        // "desconhecido": readable XML that is none of these
  tqErro,                // "erro": cannot be read
};
inline constexpr std::size_t kTiposArquivo = 10;

enum TSituacao : int {
  stAutorizada,    // "autorizada"
  stCancelada,     // "cancelada"
  stDenegada,      // "denegada"
  stSemProtocolo,  // "sem-protocolo"
  stOutra,         // "outra"
};
inline constexpr std::size_t kSituacoes = 5;

enum TConciliacao : int {
  ccConferida,         // "conferida": booked with the same total
  ccDivergente,        // "divergente": booked with another total
  ccNaoLancada,        // "nao-lancada": no booked key contains it
  ccCanceladaLancada,  // "cancelada-lancada": cancelled but booked
  ccCancelada,         // "cancelada": cancelled and not booked
};
inline constexpr std::size_t kConciliacoes = 5;

// What proved a cancellation.
enum TProva : int {
  pvEvento,     // "evento": a cancellation event file (procEventoNFe, evento, retEvento)
  pvRetEvento,  // "retEvento": a cancellation event carried inside a document's file
  pvProtNFe,    // "protNFe": the document's own protocol, cStat 101 or 151
  pvCFeCanc,    // "CFeCanc": a CF-e cancellation naming the sale
};

// What should not exist in a fiscal folder (see TAnomalia).
enum TTipoAnomalia : int {
  anVnftotDiferenteEm2026,     // "vnftot-diferente-em-2026"
  anCfeSpAposSat,              // "cfe-sp-apos-2025"
  anChaveInvalida,             // "chave-invalida"
  anInutilizacaoComDocumento,  // "inutilizacao-com-documento"
};

// The JSON / CSV names above.
const char* Nome(TTipoArquivo tipo);
const char* Nome(TSituacao situacao);
const char* Nome(TConciliacao conciliacao);
const char* Nome(TProva prova);
const char* Nome(TTipoAnomalia tipo);

// Where a file was read: a file on disk, or a member of a zip archive.
struct TFonte {
  TCaminho Caminho;                // the file on disk (the archive for a member)
  std::string Membro;              // path inside the archive; empty for a plain file
  std::string Nome;                // shown name: the folder as given, the relative path, "/member"
  std::uint64_t IndiceMembro = 0;  // the member's index in the archive
};

// One NF-e event (a request, its answer, or both merged) as a file carries it.
struct TEvento {
  std::string tpEvento;   // as written, e.g. "110111"
  std::string chNFe;      // the key the event refers to
  int cStat = 0;          // of the answer (retEvento); 0 when there is none
  std::string nProt;      // of the answer
  std::string descricao;  // of its type (see TiposEvento.h); empty for a code not listed
  int ambiente = 1;       // tpAmb: 1 production, 2 test
  // A cancellation (110111, 110112) naming its key: it cancels the document
  // of that key in its own environment only.
  bool Cancelamento() const;
  // The authority registered it: cStat 135, 136 or 155.
  bool Registrado() const { return cStat == 135 || cStat == 136 || cStat == 155; }
};

// A number voiding (inutNFe / procInutNFe / retInutNFe).
struct TInutilizacao {
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  std::int64_t nNFIni = 0;
  std::int64_t nNFFin = 0;
  int ano = 0;
  int cStat = 0;         // 102: voiding homologated; 0 when the file holds no answer
  std::string dhRecbto;  // of the answer, as written; empty without one
  int ambiente = 1;      // tpAmb: 1 production, 2 test
  bool Homologada() const { return cStat == 102; }
};

struct TArquivoAuditado {
  TFonte Fonte;
  TTipoArquivo Tipo = tqDesconhecido;
  std::size_t Documentos = 0;    // documents it gave (nfe, nfce, cfe)
  std::vector<TEvento> Eventos;  // events it carries (also inside an nfeProc)
  TOpcionalRaro<TInutilizacao> Inutilizacao;
  // The keys it names: resumo: chNFe; cfe-cancelamento: the cancelled sales
  // (TextoDaChave of chCanc), one per cancellation document.
  std::vector<std::string> Chaves;
  std::string tpEvento;             // resumo of an event (resEvento)
  TOpcionalRaro<std::string> Erro;  // tqErro: the message
  // tqDesconhecido: what the file is when it is known (a CT-e, an MDF-e, an
  // NFS-e or an event of one of them).
  TOpcionalRaro<std::string> Mensagem;
};

struct TEvidencia {
  std::size_t Arquivo = 0;  // index in TResultadoAuditoria::Arquivos
  TProva Prova = pvEvento;
};

struct TDocumentoAuditado {
  // Index in TResultadoAuditoria::Arquivos of the copy kept: the first, or a
  // later one carrying the protocol the first lacks (see Duplicadas).
  std::size_t Arquivo = 0;
  TTipoArquivo Tipo = tqNFe;  // tqNFe, tqNFCe or tqCFe
  std::string chave;          // the access key's 44 characters (empty when it has none)
  std::string cnpj_emitente;
  std::string nome_emitente;  // emit/xNome, trimmed; empty when absent
  int modelo = 0;
  int serie = 0;
  std::int64_t numero = 0;
  std::optional<TDateTime> emissao;  // the day (a whole number); none when absent
  int ambiente = 1;                  // 1 production, 2 test
  Currency valor;     // the document's total: vNFTot from 2027 when present, else vNF / vCFe
  Currency valor_nf;  // vNF / vCFe as written
  std::optional<Currency> valor_total;  // vNFTot; none when absent
  std::optional<Currency> ibs;          // IBSCBSTot/gIBS/vIBS; none when absent
  std::optional<Currency> cbs;          // IBSCBSTot/gCBS/vCBS; none when absent
  std::optional<Currency> is;           // ISTot/vIS; none when absent
  std::optional<int> finalidade;        // finNFe as a number; none for CF-e
  bool PeloVNFTot = false;              // valor is vNFTot (see nfe::TotalPeloVNFTot)
  int cUF = 0;                          // ide/cUF
  TSituacao situacao = stAutorizada;
  int cStat = 0;  // of protNFe; 0 without one (and for CF-e)
  std::optional<TEvidencia> evidencia;
  // With the books only.
  std::optional<Currency> valor_banco;  // none: no booked key contains it
  std::optional<Currency> diferenca;    // valor - valor_banco
  std::optional<TConciliacao> conciliacao;
};

// The same key in more than one file (or twice in one): counted once.
struct TDuplicada {
  std::string chave;
  std::vector<std::size_t> Arquivos;  // every file holding it, in reading order
};

// One emitter, model, series and number under different keys.
struct TConflitoNumeracao {
  std::string cnpj_emitente;
  int modelo = 0;
  int serie = 0;
  std::int64_t numero = 0;
  std::vector<std::string> Chaves;
  std::vector<std::size_t> Documentos;  // indexes in TResultadoAuditoria::Documentos
};

// Numbers missing between the lowest and highest present of one emitter,
// model, series and environment.
struct TLacuna {
  std::string cnpj_emitente;
  int modelo = 0;
  int serie = 0;
  int ambiente = 1;
  std::int64_t inicio = 0;
  std::int64_t fim = 0;
  bool Inutilizada = false;            // covered by a homologated voiding
  std::optional<std::size_t> Arquivo;  // the voiding file
};

// A booked key (44 characters [0-9A-Z]) of an audited emitter, model, series and month
// that no audited document, event or voiding carries.
struct TLancadaSemXml {
  std::string chave;
  std::optional<Currency> valor_banco;  // none: the booked total does not fit Currency
};

// A document compared by vNFTot whose booked total is its vNF instead: booked
// without the reform's taxes. Its conciliacao stays divergente.
struct TLancadaPeloVnf {
  std::size_t Documento = 0;  // index in TResultadoAuditoria::Documentos
  Currency valor_nf;
  Currency valor_total;
  Currency valor_banco;
};

struct TAnomalia {
  std::size_t Arquivo = 0;  // index in TResultadoAuditoria::Arquivos
  std::string chave;        // empty when the finding has no key
  TTipoAnomalia tipo = anChaveInvalida;
  std::string mensagem;  // Portuguese, for the person
};

// A cancellation (event or CFeCanc) whose document is not in the folders.
struct TEventoSemDocumento {
  std::size_t Arquivo = 0;
  std::string chave;
  std::string tpEvento;  // empty for a CFeCanc
  int cStat = 0;
};

struct TSoma {
  std::size_t quantidade = 0;
  Currency valor;
};

// Over the documents, each key once. Test-environment documents (ambiente 2)
// are only in Homologacao.
struct TTotais {
  std::array<std::size_t, kTiposArquivo> Arquivos{};  // files per kind
  std::size_t Documentos = 0;                         // distinct documents
  std::array<TSoma, kSituacoes> PorSituacao{};
  std::array<TSoma, kConciliacoes> PorConciliacao{};    // with the books only
  std::map<std::pair<int, int>, TSoma> PorModeloSerie;  // (modelo, serie)
  std::map<std::optional<TDateTime>, TSoma> PorDia;     // emission day; none first
  Currency ValorAutorizado;                             // authorised, production
  TSoma Homologacao;                                    // ambiente 2, apart
};

// The comparison with the EFD ICMS/IPI files given. Every document position
// in Resultado (its `documentos`, and `documento` of each finding) is a
// position in TResultadoAuditoria::Documentos; `inutilizacao` of a finding is
// the voiding's file in TResultadoAuditoria::Arquivos.
struct TEfdAuditoria {
  std::vector<efd::TArquivoEfd> Arquivos;  // as given, in order; their lines not read in `erros`
  efd::TResultadoEfd Resultado;
};

struct TResultadoAuditoria {
  std::vector<std::filesystem::path> Pastas;  // as given
  bool ComBanco = false;
  bool Cancelada = false;                      // stopped by the caller's flag: what was read so far
  std::vector<TArquivoAuditado> Arquivos;      // reading order
  std::vector<TDocumentoAuditado> Documentos;  // each key once, in reading order
  std::vector<TDuplicada> Duplicadas;
  std::vector<TConflitoNumeracao> ConflitosNumeracao;
  std::vector<TLacuna> Lacunas;
  std::vector<TLancadaSemXml> LancadasSemXml;
  std::vector<TEventoSemDocumento> EventosSemDocumento;
  std::vector<TLancadaPeloVnf> LancadasPeloVnf;  // with the books only
  std::vector<TAnomalia> Anomalias;              // in the order of their files
  std::vector<std::size_t> Erros;                // indexes of the tqErro files
  TTotais Totais;
  std::optional<TEfdAuditoria> Efd;  // with EFD files only
};

}  // namespace auditoria
