#pragma once
// The three-way comparison of the audited documents (their XML and whether the
// management database has them) with the EFD ICMS/IPI files read by LerEfd.
//
// Use: map every audited document into a TDocumentoComparado and every voiding
// range found among the XML into a TInutilizacaoXml, read the EFD files with
// LerEfd, and call CompararComEfd. The result refers to the inputs by their
// position in the spans given (documento, inutilizacao, arquivo, registro),
// so the caller keeps its own objects and attaches the result to them. The
// lines a file could not read are in its TArquivoEfd::erros, for the caller to
// report; the rest of that file still takes part.
//
// Matching rules:
// - Files in force: of the files with one 0000 CNPJ and period, a substitute
//   (COD_FIN 1) replaces the originals (0) whatever the order given, and of
//   two with the same COD_FIN the last given counts. The others take no part.
// - A document and an EFD record match by access key (CHV_NFE / CHV_CFE) in
//   every file. The issuer's own record (IND_EMIT 0 or C800, in a file whose
//   0000 CNPJ is the key's issuer) comes first; a third party's record (an
//   entry booked by whoever received it) is taken only when no file of the
//   issuer covers the document. Among equals, the first in the order of the
//   files and lines wins.
// - A CF-e-SAT without its own record is booked in summary when a C860 of a
//   file of its issuer has its SAT (characters 23 to 31 of the key), its
//   emission day and its number within DOC_INI..DOC_FIM.
// - An EFD file covers a document when its 0000 CNPJ is the issuer's and the
//   emission day lies in DT_INI..DT_FIN; a covered document no file holds is
//   "ausente" when the file must book it: never one without an authorisation
//   (sem-protocolo, outra), a credit or debit note (finNFe 5, 6: IBS/CBS/IS
//   only), nor a denied one in a file whose period starts from 2021-12-01.
// - Voided numbers (COD_SIT 05 carries no key) match a voiding range of the
//   same CNPJ (the file's 0000 CNPJ), model and series holding the number;
//   a file whose period starts from 2021-12-01 need not book voidings.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "auditoria/efd/RegistrosEfd.h"
#include "xml/Currency.h"
#include "xml/DataHora.h"

namespace efd {

// What the XML evidence says of a document.
enum class TSituacaoXml { Autorizada, Cancelada, Denegada, SemProtocolo, Outra };

// One document of the audit. A document the database has but whose XML is
// missing is given with temXml = false (it takes part only in the three-way table
// and in the key matching).
struct TDocumentoComparado {
  std::string chave;         // 44 of [0-9A-Z]; empty when unknown (then it matches no record)
  std::string cnpjEmitente;  // 14 characters
  std::string modelo;        // "55", "65", "59"
  int serie = 0;             // NF-e / NFC-e series (unused for CF-e)
  std::uint32_t numero = 0;  // nNF / nCFe
  TDateTime emissao = 0;     // emission date and time; only the day counts
  Currency valor;            // the document's total
  TSituacaoXml situacao = TSituacaoXml::Autorizada;
  std::optional<int> finalidade;  // finNFe; none for CF-e
  bool temXml = true;             // the folder has the document's XML
  bool noBanco = false;           // the management database has the document
  std::filesystem::path arquivo;  // the XML file, for the caller's display
};

// A range of voided numbers proved by an XML (inutilização).
struct TInutilizacaoXml {
  std::string cnpj;    // 14 digits
  std::string modelo;  // "55", "65"
  int serie = 0;
  std::uint32_t numeroInicial = 0;
  std::uint32_t numeroFinal = 0;
  int ano = 0;  // the voiding's year, as in its XML (two or four digits)
  // Day the voiding was authorized, when known: the EFD whose period holds it
  // must book every number of the range as COD_SIT 05. Unknown: the range only
  // proves the 05 records.
  std::optional<TDateTime> data;
  std::filesystem::path arquivo;
};

// A record of one of the EFD files given: positions in the span of files and
// in that file's `documentos`.
struct TReferenciaEfd {
  std::size_t arquivo = 0;
  std::size_t registro = 0;
};

// The day from which denied documents and voided numbers need not be booked
// (a file whose DT_INI is this day or later): 2021-12-01.
TDateTime InicioDaDispensa();

// Whether a file given takes part (see the matching rules).
enum class TEstadoArquivo {
  EmVigor,
  Substituido,  // an original replaced by a substitute of the same CNPJ and period
  Repetido,     // the same CNPJ, period and COD_FIN as a file given later
};

struct TVigenciaArquivo {
  TEstadoArquivo estado = TEstadoArquivo::EmVigor;
  std::size_t por = 0;  // Substituido, Repetido: the file that counts instead
};

// One per file, in the order given.
std::vector<TVigenciaArquivo> VigenciaDosArquivos(std::span<const TArquivoEfd> efds);

// The `efd` of a document.
enum class TPresencaEfd {
  SemEfd,       // no file must hold it and none carries its key (JSON null)
  Escriturado,  // a record carries its key (JSON {registro, situacao, valor, arquivo, linha})
  Resumo,       // a C860 books it in summary (JSON {registro "C860", arquivo, linha})
  Ausente,      // an EFD file covering its issuer and day lacks its key (JSON "ausente")
};

struct TEfdDoDocumento {
  TPresencaEfd presenca = TPresencaEfd::SemEfd;
  // Escriturado: the record; Resumo: the file and the C860's position in its
  // `resumos`; Ausente: the first covering file (registro unused).
  TReferenciaEfd referencia;
  // Escriturado: the record's kind, COD_SIT, VL_DOC / VL_CFE (absent for
  // 02..05 and an empty 06..08) and line; Resumo: its line. The file is the
  // one of `referencia` (not copied into each document).
  TRegistroEfd registro = TRegistroEfd::C100;
  std::uint8_t situacao = 0;
  std::optional<Currency> valor;
  std::size_t linha = 0;
};

// An audited document with XML that the covering EFD lacks.
struct TXmlSemEscrituracao {
  std::size_t documento = 0;   // position among the documents given
  std::size_t arquivoEfd = 0;  // the first covering file
};

enum class TTipoDivergenciaSituacao {
  // XML cancelled or denied and EFD regular, XML authorized and EFD cancelled,
  // denied or voided, or cancelled against denied.
  Documento,
  // Booked as voided (COD_SIT 05) with no voiding range of the XML holding the number.
  InutilizacaoSemXml,
  // Numbers of a voiding range the EFD covering its day does not book as 05
  // (numeroInicial..numeroFinal is the run of missing numbers).
  InutilizacaoNaoEscriturada,
};

struct TSituacaoDivergente {
  TTipoDivergenciaSituacao tipo = TTipoDivergenciaSituacao::Documento;
  std::optional<std::size_t> documento;     // Documento
  std::optional<std::size_t> inutilizacao;  // InutilizacaoNaoEscriturada
  std::optional<TReferenciaEfd> efd;        // Documento, InutilizacaoSemXml
  std::optional<TSituacaoXml> situacaoXml;  // Documento
  std::optional<std::uint8_t> situacaoEfd;  // Documento, InutilizacaoSemXml
  std::string cnpj;
  std::string modelo;
  std::string serie;  // as written in the EFD, or the XML's number
  std::uint32_t numeroInicial = 0;
  std::uint32_t numeroFinal = 0;
};

// VL_DOC / VL_CFE against the document's total, both rounded to the cent.
struct TValorDivergente {
  std::size_t documento = 0;
  TReferenciaEfd efd;
  Currency valorXml;
  Currency valorEfd;
};

// Records of one COD_SIT, own issue or third parties apart.
struct TTotalSituacaoEfd {
  bool emissaoPropria = true;
  std::uint8_t situacao = 0;
  std::size_t quantidade = 0;
  Currency valor;  // sum of VL_DOC / VL_CFE (zero for 02..05)
};

// Distinct keys by the sources that have them. The EFD side counts keys of
// every record; keys booked only in the EFD count when they are own issue.
// Documents without a key count one each, by their own flags.
struct TTabelaTresVias {
  std::size_t xmlBancoEfd = 0;
  std::size_t xmlBanco = 0;  // XML and database, not the EFD
  std::size_t xmlEfd = 0;    // XML and EFD, not the database
  std::size_t soXml = 0;
  std::size_t bancoEfd = 0;  // database and EFD, no XML
  std::size_t soBanco = 0;
  std::size_t soEfd = 0;
};

struct TResultadoEfd {
  // One per file given: whether it took part.
  std::vector<TVigenciaArquivo> vigencia;
  // One per document given, in the same order ("efd" of each document;
  // CodigoSituacao gives COD_SIT as written, "05").
  std::vector<TEfdDoDocumento> documentos;
  // "escrituradas_sem_xml": own records (IND_EMIT 0, C800) with a key no
  // document with XML carries, in the order of the files and lines.
  std::vector<TReferenciaEfd> escrituradasSemXml;
  // "xml_sem_escrituracao", in the order of the documents.
  std::vector<TXmlSemEscrituracao> xmlSemEscrituracao;
  // "situacao_divergente": the documents' in their order, then the 05 records
  // without voiding, then the voidings not booked.
  std::vector<TSituacaoDivergente> situacaoDivergente;
  // "valor_divergente", in the order of the documents.
  std::vector<TValorDivergente> valorDivergente;
  // Ordered own issue first, then by COD_SIT; only situations that occur.
  std::vector<TTotalSituacaoEfd> totaisPorSituacao;
  TTabelaTresVias tabela;
};

// Compares; pure (touches no file). Only the files in force take part. With
// no EFD file every document is SemEfd and the findings are empty. Linear in the documents, ranges
// and records apart from sorting. Parts of it run in `partes` runs on a
// thread each, with the result of one.
//
// `soNoBanco`: keys the database has whose XML is missing, given without a
// document each. They count in the table only, as a document with just that
// key, temXml false and noBanco true, given after `documentos`, would (such a
// document has no issuer, model or day: no file covers it and it takes part in
// nothing else); they get no entry in `documentos` of the result.
TResultadoEfd CompararComEfd(std::span<const TDocumentoComparado> documentos,
                             std::span<const TInutilizacaoXml> inutilizacoes,
                             std::span<const TArquivoEfd> efds, std::size_t partes = 1,
                             std::span<const std::string_view> soNoBanco = {});

// Stable codes for the output: "autorizada", "cancelada", "denegada", "sem-protocolo", "outra".
std::string_view CodigoSituacaoXml(TSituacaoXml situacao);
// "documento", "inutilizacao-sem-xml", "inutilizacao-nao-escriturada".
std::string_view CodigoDivergencia(TTipoDivergenciaSituacao tipo);

}  // namespace efd
