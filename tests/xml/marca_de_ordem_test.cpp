// The one sniffing of a byte-order mark and decoding it chooses.
#include "xml/MarcaDeOrdem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "comum/NomesDeCasos.h"

namespace {

struct CasoMarca {
  const char* nome;
  // Raw input, mark included. It may hold zero bytes, so UTF-16 cases with them need the s
  // literal: a plain literal would end at the first zero.
  std::string bytes;
  TMarcaDeOrdem marca;
  std::optional<std::u16string> texto;  // none: no mark, the caller decides
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CasoMarca.
void PrintTo(const CasoMarca& c, std::ostream* os) {
  casos::Imprimir(c.bytes, os);
}

class MarcaDeOrdemTeste : public ::testing::TestWithParam<CasoMarca> {};

TEST_P(MarcaDeOrdemTeste, ChoosesTheDecoding) {
  const CasoMarca& c = GetParam();
  EXPECT_EQ(MarcaDeOrdem(c.bytes), c.marca);
  // A UTF-8 mark must answer false here, just as no mark does.
  EXPECT_EQ(ComecaPorMarcaUtf16(c.bytes),
            c.marca == TMarcaDeOrdem::utf16le || c.marca == TMarcaDeOrdem::utf16be);
  // Comparing optionals keeps a mark with nothing after it (an empty text) apart from no mark
  // (nullopt).
  EXPECT_EQ(DecodificarPelaMarca(c.bytes), c.texto);
}

using namespace std::string_literals;

// In the surrogate case, 3D D8 C4 DC reads low byte first as D83D DCC4, which is U+1F4C4. An odd
// last byte becomes one U+FFFD instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    Marcas, MarcaDeOrdemTeste,
    ::testing::Values(
        CasoMarca{"None", "<a>\xE7</a>", TMarcaDeOrdem::nenhuma, std::nullopt},
        CasoMarca{"Empty", "", TMarcaDeOrdem::nenhuma, std::nullopt},
        CasoMarca{"OneByteOfAMark", "\xFF", TMarcaDeOrdem::nenhuma, std::nullopt},
        CasoMarca{"Utf8", "\xEF\xBB\xBF<a>\xC3\xA7</a>", TMarcaDeOrdem::utf8, u"<a>ç</a>"},
        CasoMarca{"Utf8CutMark", "\xEF\xBB<a>", TMarcaDeOrdem::nenhuma, std::nullopt},
        CasoMarca{"Utf16LittleEndian", "\xFF\xFE<\0\xE7\0"s, TMarcaDeOrdem::utf16le, u"<ç"},
        CasoMarca{"Utf16BigEndian", "\xFE\xFF\0<\0\xE7"s, TMarcaDeOrdem::utf16be, u"<ç"},
        CasoMarca{"Utf16SurrogatePair", "\xFF\xFE\x3D\xD8\xC4\xDC", TMarcaDeOrdem::utf16le,
                  u"\U0001F4C4"},
        CasoMarca{"Utf16OddLastByte", "\xFF\xFE<\0>"s, TMarcaDeOrdem::utf16le, u"<\uFFFD"},
        CasoMarca{"Utf16MarkAlone", "\xFE\xFF", TMarcaDeOrdem::utf16be, u""}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
