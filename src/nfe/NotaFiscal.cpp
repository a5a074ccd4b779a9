#include "nfe/NotaFiscal.h"

#include <algorithm>
#include <array>
#include <utility>

#include "xml/PreparacaoXml.h"
#include "xml/Variant.h"

namespace nfe {
namespace {

constexpr TextoView kNamespaceNFe = u" xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
static_assert(kNamespaceNFe.size() == 43);

void AplicarPadroes(TNFe& nfe, const TConfiguracoesNFe& cfg, const TDANFE* danfe) {
  nfe.Ide.modelo = InteiroDeTexto(ModeloDFToStr(cfg.Geral.ModeloDF));
  nfe.infNFe.SetVersao(VersaoDFToDbl(cfg.Geral.VersaoDF));
  nfe.Ide.tpNF = tnSaida;
  nfe.Ide.indPag = ipVista;
  nfe.Ide.verProc = u"Tessarin";
  nfe.Ide.tpAmb = cfg.WebServices.Ambiente;
  nfe.Ide.tpEmis = cfg.Geral.FormaEmissao;
  if (danfe) nfe.Ide.tpImp = danfe->TipoDANFE;
  nfe.Emit.EnderEmit.xPais = u"BRASIL";
  nfe.Emit.EnderEmit.cPais = 1058;
  nfe.Emit.EnderEmit.nro = u"SEM NUMERO";
  nfe.Dest.EnderDest.xPais = u"BRASIL";
  nfe.Dest.EnderDest.cPais = 1058;
}

}  // namespace

void RemoverNamespaceNFe(Texto& texto) {
  // Positions from Pos are 1-based; 0 means none.
  std::size_t lido = Pos(kNamespaceNFe, texto);
  if (lido == 0) return;
  // One pass that slides the kept text over the removed declarations.
  std::size_t escrito = --lido;
  while (lido != Texto::npos) {
    lido += kNamespaceNFe.size();
    const std::size_t seguinte = Pos(kNamespaceNFe, texto, lido + 1);
    const std::size_t fim = seguinte == 0 ? texto.size() : seguinte - 1;
    std::copy(texto.begin() + lido, texto.begin() + fim, texto.begin() + escrito);
    escrito += fim - lido;
    lido = seguinte == 0 ? Texto::npos : seguinte - 1;
  }
  texto.resize(escrito);
}

void DarTextoSemNamespaceNFe(TLeitor& leitor, Texto texto) {
  // Must give the Arquivo RemoverNamespaceNFe gives: the same occurrences,
  // found left to right without overlap, and the text between them. The
  // declarations lie near the start: the few characters before the last one
  // slide forward over them and the Arquivo starts after the gap, instead of
  // the whole rest sliding back.
  constexpr std::size_t L = kNamespaceNFe.size();
  std::array<std::size_t, 8> inicios{};  // 0-based starts of the occurrences
  std::size_t k = 0;
  bool todas = true;
  for (std::size_t p = Pos(kNamespaceNFe, texto); p != 0; p = Pos(kNamespaceNFe, texto, p + L)) {
    if (k == inicios.size()) {
      todas = false;
      break;
    }
    inicios[k++] = p - 1;
  }
  const std::size_t fimDaUltima = k == 0 ? 0 : inicios[k - 1] + L;
  if (k == 0 || !todas || fimDaUltima > texto.size() - fimDaUltima) {
    RemoverNamespaceNFe(texto);
    leitor.SetArquivo(std::move(texto));
    return;
  }
  // From the last occurrence back, each stretch before one moves right to
  // where the text after it now starts.
  std::size_t escrito = fimDaUltima;
  for (std::size_t j = k; j-- > 0;) {
    const std::size_t de = j == 0 ? 0 : inicios[j - 1] + L;
    const std::size_t ate = inicios[j];
    std::copy_backward(texto.begin() + static_cast<std::ptrdiff_t>(de),
                       texto.begin() + static_cast<std::ptrdiff_t>(ate),
                       texto.begin() + static_cast<std::ptrdiff_t>(escrito));
    escrito -= ate - de;
  }
  // Blanks hold no tag for the index to find before the Arquivo.
  std::fill_n(texto.begin(), escrito, u' ');
  leitor.SetArquivo(std::move(texto), escrito);
}

NotaFiscal::NotaFiscal(const TConfiguracoesNFe& configuracoes, const TDANFE* danfe)
    : nfe_(std::make_unique<TNFe>()),
      nfeR_(std::make_unique<TNFeR>(*nfe_)),
      configuracoes_(&configuracoes) {
  AplicarPadroes(*nfe_, configuracoes, danfe);
}

void NotaFiscal::SetXMLOriginal(Texto xml) {
  xmlDado_ = std::move(xml);
  arquivoBytes_.reset();
  xmlDadoBytes_ = {};
  xmlOriginal_.reset();
}

void NotaFiscal::ConverterXMLOriginal() const {
  if (xmlOriginal_) return;
  if (arquivoBytes_) xmlDado_ = Widen(xmlDadoBytes_);
  xmlOriginal_ = ConverteXMLtoUTF8(xmlDado_);
  assinado_ = XmlEstaAssinado(*xmlOriginal_);
  xmlDado_ = Texto();
  arquivoBytes_.reset();
  xmlDadoBytes_ = {};
}

const Texto& NotaFiscal::XMLOriginal() const {
  ConverterXMLOriginal();
  return *xmlOriginal_;
}

const Texto& NotaFiscal::XMLAssinado() const {
  static const Texto vazio;
  ConverterXMLOriginal();
  return assinado_ ? *xmlOriginal_ : vazio;
}

bool NotaFiscal::LerXML(TextoView AXML) {
  return Ler(Texto(AXML), Narrow(AXML));
}

bool NotaFiscal::Ler(Texto axml, std::string_view ansi) {
  const bool utf8 = XmlEhUTF8(axml);
  SetXMLOriginal(configuracoes_->Leitura.ManterOriginal ? std::move(axml) : Texto());
  return LerPreparado(ParseText(ansi, true, utf8));
}

bool NotaFiscal::LerBytes(std::shared_ptr<const std::string> arquivo, std::string_view ansi) {
  // XmlEhUTF8 reads the first 50 characters only.
  const bool utf8 = XmlEhUTF8(Widen(ansi.substr(0, 50)));
  // Without UTF-8, ParseText would widen ansi and replace the entities.
  Texto texto = utf8 ? ParseText(ansi, true, true) : SubstituirEntidades(Widen(ansi));
  // The original is kept as its bytes and widened only if asked for.
  SetXMLOriginal(Texto());
  if (configuracoes_->Leitura.ManterOriginal) {
    arquivoBytes_ = std::move(arquivo);
    xmlDadoBytes_ = ansi;
  }
  // Its last holder frees the file's bytes before the reading starts.
  arquivo.reset();
  return LerPreparado(std::move(texto));
}

bool NotaFiscal::LerPreparado(Texto texto) {
  DarTextoSemNamespaceNFe(nfeR_->Leitor(), std::move(texto));
  nfeR_->ManterItens(configuracoes_->Leitura.ManterItens);
  nfeR_->LerXml();
  return true;
}

}  // namespace nfe
