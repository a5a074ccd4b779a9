// Arbitrary item texts through the NF-e reader's item step and closing
// groups. Bytes below 16 stand for the tags that steer the reading, so the
// fuzzer reaches items and groups without a corpus; half the inputs, chosen
// by the input, repeat the items after the totals. Only conversion errors
// may escape; every cut element must be one whole det element.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ComPecas.h"
#include "Limites.h"
#include "nfe/NFe.h"
#include "nfe/RecorteItens.h"
#include "xml/Erros.h"

namespace {

const std::string_view kPecas[] = {R"(<det nItem="1">)",
                                   "</det>",
                                   "<det nItem=",
                                   "\r\n",
                                   "<prod>",
                                   "</prod>",
                                   "<imposto>",
                                   "</imposto>",
                                   "<ICMS>",
                                   "</ICMS>",
                                   "<DI><adi>",
                                   "</adi></DI>",
                                   "<pag><detPag>",
                                   "</detPag></pag>",
                                   "<transp><vol><lacres>",
                                   "</lacres></vol></transp>"};

const std::string_view kVersoes[] = {"2.00", "3.10", "4.00"};

void ConferirCorte(const std::string& itens) {
  const Texto texto = Widen(itens + "<total>");
  nfe::TRecorteItens recorte(texto);
  std::size_t cortado = 0;
  for (TextoView e = recorte.Proximo(); !e.empty(); e = recorte.Proximo()) {
    if (!e.starts_with(u"<det nItem=") || !e.ends_with(u"</det>")) std::abort();
    cortado += e.size();
    if (cortado > itens.size() + 7) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho == 0) return 0;
  if (tamanho > kMaiorEntrada) return 0;
  const std::string_view versao = kVersoes[dados[0] % std::size(kVersoes)];
  const bool depoisDoTotal = (dados[0] / std::size(kVersoes) & 1) != 0;
  const std::string itens =
      ComPecas(std::string_view(reinterpret_cast<const char*>(dados) + 1, tamanho - 1), kPecas);
  ConferirCorte(itens);

  std::string documento =
      R"(<NFe><infNFe Id="NFe35240512345678000190550010000000011000000019" versao=")";
  documento.append(versao).append(R"("><ide><tpNF>0</tpNF></ide>)").append(itens);
  documento.append("<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>");
  if (depoisDoTotal) documento.append(itens);
  documento.append("</infNFe></NFe>");
  nfe::TNFe nfe;
  try {
    nfe.SetXMLString(Widen(documento));
  } catch (const EConvertError&) {
  }
  return 0;
}
