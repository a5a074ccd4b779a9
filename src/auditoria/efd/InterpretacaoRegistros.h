#pragma once
// Reading the records kept from one line each. A line is given without its
// line end, as "|REG|FIELD|...|". Every function throws ECampoEfd naming the
// field at fault; the caller adds the file and the line.
#include <array>
#include <cstddef>
#include <string_view>

#include "auditoria/efd/LayoutEfd.h"
#include "auditoria/efd/RegistrosEfd.h"

namespace efd {

// The fields of a record line, as views into it. Only the fields up to the
// last one a record needs are looked for; the bytes after it are not read.
class TCamposRegistro {
 public:
  static constexpr std::size_t kMaximo = 16;
  // Throws when the line does not start and end with '|'. `ultimo` (at most
  // kMaximo) is the position of the last field wanted.
  TCamposRegistro(std::string_view linha, std::size_t ultimo);
  // The field at its layout position; throws when the record stops before it.
  std::string_view Campo(layout::TCampoLayout campo) const;
  // The field at its layout position; empty when the record stops before it.
  std::string_view Opcional(layout::TCampoLayout campo) const;

 private:
  std::array<std::string_view, kMaximo> campos_{};
  std::size_t quantidade_ = 0;  // fields found, at most `ultimo`
};

TAberturaEfd Ler0000(std::string_view linha);
TDocumentoEfd LerC100(std::string_view linha);
TDocumentoEfd LerC800(std::string_view linha);
TResumoCFe LerC860(std::string_view linha);
// QTD_LIN of the closing record 9999.
std::size_t Ler9999(std::string_view linha);

}  // namespace efd
