#pragma once
// What is kept of an EFD ICMS/IPI file: the opening record 0000 and the
// documents of records C100 (NF-e, NFC-e and the other models of C100) and
// C800 (CF-e-SAT), each with its line number. Nothing else of the file is held.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace efd {

// A short ASCII field of fixed maximum size stored in place, so a file's
// documents need no allocation each.
template <std::size_t N>
class TCampoCurto {
 public:
  TCampoCurto() = default;
  // The caller has checked that `s` fits (s.size() <= N).
  explicit TCampoCurto(std::string_view s) : tamanho_(static_cast<std::uint8_t>(s.size())) {
    s.copy(bytes_.data(), N);
  }
  std::string_view View() const { return {bytes_.data(), tamanho_}; }
  bool Vazio() const { return tamanho_ == 0; }
  friend bool operator==(const TCampoCurto& a, const TCampoCurto& b) {
    return a.View() == b.View();
  }

 private:
  std::array<char, N> bytes_{};
  std::uint8_t tamanho_ = 0;
};

enum class TRegistroEfd : std::uint8_t { C100, C800, C860 };
// "C100", "C800", "C860".
std::string_view NomeRegistro(TRegistroEfd registro);

// COD_SIT, as the layout codes it.
inline constexpr std::uint8_t kSitRegular = 0;                   // 00
inline constexpr std::uint8_t kSitRegularExtemporaneo = 1;       // 01
inline constexpr std::uint8_t kSitCancelado = 2;                 // 02
inline constexpr std::uint8_t kSitCanceladoExtemporaneo = 3;     // 03
inline constexpr std::uint8_t kSitDenegado = 4;                  // 04
inline constexpr std::uint8_t kSitInutilizado = 5;               // 05
inline constexpr std::uint8_t kSitComplementar = 6;              // 06
inline constexpr std::uint8_t kSitComplementarExtemporaneo = 7;  // 07
inline constexpr std::uint8_t kSitRegimeEspecial = 8;            // 08
inline constexpr std::uint8_t kSitMaximo = 8;

// COD_SIT with its two digits: 5 -> "05".
std::string_view CodigoSituacao(std::uint8_t codSit);
// Only 02, 03, 04 and 05 carry no value: the document did not take effect.
inline bool SituacaoSemEfeito(std::uint8_t codSit) {
  return codSit >= kSitCancelado && codSit <= kSitInutilizado;
}
// 06, 07 and 08 need only their identifying fields: date, value and (06, 07)
// IND_OPER may be empty.
inline bool SituacaoSoIdentificacao(std::uint8_t codSit) {
  return codSit >= kSitComplementar && codSit <= kSitRegimeEspecial;
}

// One document booked in C100 or C800. A cancelled (02, 03), denied (04) or
// voided (05) document carries only its identifying fields: no date, no value.
struct TDocumentoEfd {
  TRegistroEfd registro = TRegistroEfd::C100;
  // IND_OPER: '0' entrada, '1' saída (C800: '1'); '\0' when a 06 or 07 leaves it empty.
  char indOper = '1';
  char indEmit = '0';             // IND_EMIT: '0' emissão própria, '1' terceiros (C800: '0')
  std::uint8_t codSit = 0;        // COD_SIT, 0..8
  TCampoCurto<2> codMod;          // COD_MOD: "55", "65", "59", "01", "1B", "04"
  TCampoCurto<3> serie;           // SER as written (C800: empty)
  std::uint32_t numero = 0;       // NUM_DOC / NUM_CFE; 0 when the field is empty
  TCampoCurto<44> chave;          // CHV_NFE / CHV_CFE: 44 of [0-9A-Z], or empty
  TCampoCurto<9> nrSat;           // NR_SAT (C800 only)
  std::optional<TDateTime> data;  // DT_DOC (whole day); none for 02..05 and an empty 06..08
  std::optional<Currency> valor;  // VL_DOC / VL_CFE; none for 02..05 and an empty 06..08
  std::size_t linha = 0;          // 1-based line of the record in its file

  // Own issue: IND_EMIT 0 in C100; every C800.
  bool EmissaoPropria() const { return indEmit == '0'; }
  friend bool operator==(const TDocumentoEfd&, const TDocumentoEfd&) = default;
};

// COD_FIN of record 0000.
inline constexpr std::uint8_t kFinOriginal = 0;
inline constexpr std::uint8_t kFinSubstituto = 1;

// Record 0000: the file's layout, purpose, period and the taxpayer.
struct TAberturaEfd {
  std::string versao;           // COD_VER: three digits ("017" .. "020")
  std::uint8_t finalidade = 0;  // COD_FIN: kFinOriginal or kFinSubstituto
  TDateTime dtIni = 0;          // DT_INI
  TDateTime dtFin = 0;          // DT_FIN
  // CNPJ: 14 characters (the first twelve digits or letters A-Z, the last
  // two digits), or empty for a taxpayer with CPF.
  std::string cnpj;
  Texto nome;  // NOME, decoded from ISO-8859-1
  std::size_t linha = 0;
  friend bool operator==(const TAberturaEfd&, const TAberturaEfd&) = default;
};

// A line that could not be read; the reading went on after it.
struct TErroEfd {
  std::filesystem::path arquivo;
  std::size_t linha = 0;  // 1-based; the last line read for an error of the whole file
  Texto causa;
  // "Arquivo EFD "<arquivo>", linha <linha>: <causa>".
  Texto Mensagem() const;
  friend bool operator==(const TErroEfd&, const TErroEfd&) = default;
};

// Record C860: the CF-e-SAT numbers DOC_INI..DOC_FIM of one SAT and one day,
// booked in summary.
struct TResumoCFe {
  std::uint32_t nrSat = 0;  // NR_SAT
  TDateTime data = 0;       // DT_DOC
  std::uint32_t docIni = 0;
  std::uint32_t docFim = 0;
  std::size_t linha = 0;
  friend bool operator==(const TResumoCFe&, const TResumoCFe&) = default;
};

// One file read.
struct TArquivoEfd {
  std::filesystem::path arquivo;
  // Absent when the file has no valid 0000 record as its first line: such a
  // file covers no issuer or period.
  std::optional<TAberturaEfd> abertura;
  std::vector<TDocumentoEfd> documentos;  // in the order of the file
  std::vector<TErroEfd> erros;            // in the order of the file
  // The file books CF-e-SAT in summary records (C860) rather than one C800 per document.
  bool resumoCFe = false;
  std::vector<TResumoCFe> resumos;  // the C860 records read, in the order of the file
  // Lines read up to and including |9999| (or to the end when it is missing).
  std::size_t linhas = 0;
  bool encerrado = false;  // the record 9999 was read
};

}  // namespace efd
