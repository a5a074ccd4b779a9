#include "nfe/NotaFiscal.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "xml/PreparacaoXml.h"
#include "xml/Texto.h"
#include "xml/Variant.h"

namespace nfe {
namespace {

// The leading blank belongs to the match, so no gap stays in the tag after the cut.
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
  // Example: with declarations at 10 and 100 in 200 characters, the first pass copies 53 to 99
  // down to 10, the second copies 143 to 199 down to 57, and the text ends at 114, which is 200
  // less twice 43.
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

Texto TextoDeBytes(std::string_view bytes) {
  // Entities may make or break a declaration: the plain road.
  if (bytes.find('&') != std::string_view::npos) {
    Texto texto = SubstituirEntidades(Widen(bytes));
    RemoverNamespaceNFe(texto);
    return texto;
  }
  // Fast path for RemoverNamespaceNFe(Widen(bytes)), which it must equal:
  // without entities the text is Widen(bytes), a character for each byte,
  // and the declaration is ASCII, which only ASCII bytes widen to, so the
  // same occurrences are found (left to right, each search after the last
  // one found) and removed from the bytes, half the size of the text.
  constexpr std::string_view kDeclaracao = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  static_assert(kDeclaracao.size() == kNamespaceNFe.size());
  std::size_t achado = Procurar(bytes, kDeclaracao);
  if (achado == std::string_view::npos) return Widen(bytes);
  std::string sem;
  sem.reserve(bytes.size());
  std::size_t lido = 0;
  while (achado != std::string_view::npos) {
    sem.append(bytes.substr(lido, achado - lido));
    lido = achado + kDeclaracao.size();
    achado = Procurar(bytes, kDeclaracao, lido);
  }
  sem.append(bytes.substr(lido));
  return Widen(sem);
}

NotaFiscal::NotaFiscal(const TConfiguracoesNFe& configuracoes, const TDANFE* danfe)
    : nfe_(std::make_unique<TNFe>()),
      nfeR_(std::make_unique<TNFeR>(*nfe_)),
      configuracoes_(&configuracoes) {
  // The defaults go in before a document is read, so values that the reader assigns replace them.
  AplicarPadroes(*nfe_, configuracoes, danfe);
}

void NotaFiscal::SetXMLOriginal(Texto xml) {
  xmlDado_ = std::move(xml);
  arquivoBytes_.reset();
  xmlDadoBytes_ = {};
  // Clearing the cached form forces a new conversion, which also recomputes assinado_ before
  // XMLAssinado uses it.
  xmlOriginal_.reset();
}

void NotaFiscal::ConverterXMLOriginal() const {
  if (xmlOriginal_) return;
  // The widening must come before the file's bytes are released below, because xmlDadoBytes_ only
  // points into them.
  if (arquivoBytes_) xmlDado_ = Widen(xmlDadoBytes_);
  xmlOriginal_ = ConverteXMLtoUTF8(xmlDado_);
  assinado_ = XmlEstaAssinado(*xmlOriginal_);
  xmlDado_ = Texto();
  arquivoBytes_.reset();
  xmlDadoBytes_ = {};
}

const Texto& NotaFiscal::NomeArq() const {
  if (caminhoArq_) {
    // A path built from a path's native characters is that same path.
    nomeArq_ = CaminhoParaTexto(std::filesystem::path(std::move(*caminhoArq_)));
    caminhoArq_.reset();
  }
  return nomeArq_;
}

void NotaFiscal::SetNomeArq(Texto nomeArq) {
  nomeArq_ = std::move(nomeArq);
  caminhoArq_.reset();
}

void NotaFiscal::GuardarCaminhoArq(const std::filesystem::path& caminho) {
  nomeArq_.clear();
  caminhoArq_ = caminho.native();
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
  // Tested before axml is moved from on the next line.
  const bool utf8 = XmlEhUTF8(axml);
  SetXMLOriginal(configuracoes_->Leitura.ManterOriginal ? std::move(axml) : Texto());
  return LerPreparado(ParseText(ansi, true, utf8));
}

bool NotaFiscal::LerBytes(std::shared_ptr<const std::string> arquivo, std::string_view ansi) {
  const bool utf8 = BytesDeclaramUtf8(ansi);
  // Without UTF-8, ParseText would widen ansi and replace the entities.
  Texto texto = utf8 ? ParseText(ansi, true, true) : TextoDeBytes(ansi);
  // The original is kept as its bytes and widened only if asked for.
  SetXMLOriginal(Texto());
  if (configuracoes_->Leitura.ManterOriginal) {
    arquivoBytes_ = std::move(arquivo);
    xmlDadoBytes_ = ansi;
  }
  // Its last holder frees the file's bytes before the reading starts.
  arquivo.reset();
  return LerPreparado(std::move(texto), !utf8);
}

bool NotaFiscal::LerPreparado(Texto texto, bool deBytes) {
  // TextoDeBytes has removed them already.
  if (!deBytes) RemoverNamespaceNFe(texto);
  nfeR_->Leitor().SetArquivo(std::move(texto));
  nfeR_->ManterItens(configuracoes_->Leitura.ManterItens);
  nfeR_->LerXml(deBytes);
  return true;
}

}  // namespace nfe
