/*
 * Turns situation codes, record types and reading errors into the text shown for them.
 */
#include "auditoria/efd/RegistrosEfd.h"

#include <string>

namespace efd {

std::string_view CodigoSituacao(std::uint8_t codSit) {
  static constexpr std::string_view kCodigos[] = {"00", "01", "02", "03", "04",
                                                  "05", "06", "07", "08"};
  // The bound check keeps a code above 8 from reading past the table.
  return codSit <= kSitMaximo ? kCodigos[codSit] : std::string_view("??");
}

std::string_view NomeRegistro(TRegistroEfd registro) {
  switch (registro) {
    case TRegistroEfd::C100:
      return "C100";
    case TRegistroEfd::C800:
      return "C800";
    case TRegistroEfd::C860:
      // Leaving the switch gives the function a return for values outside the enum too.
      break;
  }
  return "C860";
}

Texto TErroEfd::Mensagem() const {
  return T("Arquivo EFD \"") + CaminhoParaTexto(arquivo) + T("\", linha ") +
         Utf8ToTexto(std::to_string(linha)) + u": " + causa;
}

}  // namespace efd
