// Arbitrary bytes through the text preparation and the tag reader. Only
// conversion errors may escape (malformed dates, numbers, references), plus
// the writer-only field kinds' own exception.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <sstream>

#include "Limites.h"
#include "xml/Erros.h"
#include "xml/Leitor.h"
#include "xml/PreparacaoXml.h"

namespace {

const TextoView kTags[] = {u"a", u"det", u"infNFe", u"ICMS", u"x", u"CNPJ", u"Id", u""};

Texto Tag(FuzzedDataProvider& dados) {
  // One flag picks a listed name or up to 12 raw bytes widened to text, so both likely hits and
  // malformed names reach the reader.
  if (dados.ConsumeBool()) return Texto(dados.PickValueInArray(kTags));
  return Widen(dados.ConsumeRandomLengthString(12));
}

// The results are dropped: neither this function nor its caller handles exceptions from these
// calls, so one that escapes ends the run as a finding.
void Preparar(const std::string& bytes) {
  const Texto largo = Widen(bytes);
  XmlEhUTF8(largo);
  ConverteXMLtoNativeString(largo);
  ConverteXMLtoUTF8(largo);
  RemoverDeclaracaoXML(largo);
  XmlEstaAssinado(largo);
  // Widening must lose no byte: narrowing has to give back the same text.
  if (Narrow(largo) != bytes) std::abort();
  ParseText(bytes, true, false);
}

// The try sits inside the loop, so a value that fails as an integer is still tried as currency,
// double and date.
void Converter(const Variant& v) {
  for (int i = 0; i < 5; ++i) {
    try {
      switch (i) {
        case 0:
          v.AsTexto();
          break;
        case 1:
          v.AsInteger();
          break;
        case 2:
          v.AsCurrency();
          break;
        case 3:
          v.AsDouble();
          break;
        case 4:
          v.AsDateTime();
          break;
      }
    } catch (const EConvertError&) {
    }
  }
}

void Ler(TLeitor& leitor, FuzzedDataProvider& dados) {
  switch (dados.ConsumeIntegralInRange(0, 6)) {
    case 0: {
      const int nivel = dados.ConsumeIntegralInRange(1, 10);
      // Drawn into locals one by one, because the order in which call arguments are evaluated is
      // unspecified and an input must replay the same way.
      const Texto inicio = Tag(dados), fim = Tag(dados);
      leitor.rExtrai(nivel, inicio, fim, dados.ConsumeIntegralInRange(-1, 4));
      break;
    }
    case 1: {
      const auto tipo = static_cast<TTipoCampo>(dados.ConsumeIntegralInRange(0, int{tcNumStr}));
      const Texto tag = Tag(dados), parada = Tag(dados);
      try {
        Converter(leitor.rCampo(tipo, tag, parada));
      } catch (const EConvertError&) {
      } catch (const Exception&) {
        // Kinds below tcBoolStr may raise only EConvertError, caught above; from tcBoolStr to
        // tcNumStr another Exception is tolerated.
        if (tipo < tcBoolStr) std::abort();
      }
      break;
    }
    case 2: {
      const Texto atributo = Tag(dados), tag = Tag(dados);
      leitor.rAtributo(atributo, tag);
      break;
    }
    case 3:
      leitor.rCampoCNPJCPF(Tag(dados));
      break;
    case 4:
      leitor.SetGrupo(Texto(leitor.Arquivo()));
      break;
    case 5:
      TLeitor::PosLast(Tag(dados), leitor.Grupo());
      break;
    case 6:
      leitor.SetGrupoArquivo();
      break;
  }
}

}  // namespace

// Each operation may read the whole document: a bounded number keeps an
// input's cost linear in its size.
constexpr int kMaisOperacoes = 64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaiorEntrada) return 0;
  FuzzedDataProvider dados(data, size);
  // A backslash followed by anything but a backslash ends the document, and what follows drives
  // the operations. Without one the document takes the whole input, ConsumeBool gives false and
  // the loop below does not run.
  const std::string documento = dados.ConsumeRandomLengthString(size);
  Preparar(documento);

  TLeitor leitor;
  if (dados.ConsumeBool()) {
    std::istringstream fluxo(documento);
    leitor.CarregarArquivo(fluxo);
  } else {
    leitor.SetArquivo(ParseText(documento, true, XmlEhUTF8(Widen(documento))));
  }
  for (int i = 0; i < kMaisOperacoes && dados.remaining_bytes() > 0; ++i) {
    // A conversion error ends one operation only; the next goes on with the reader as it was left.
    try {
      Ler(leitor, dados);
    } catch (const EConvertError&) {
    }
  }
  try {
    ReverterFiltroTextoXML(leitor.Grupo());
  } catch (const EConvertError&) {
  }
  return 0;
}
