#include "auditoria/LeituraArquivo.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "auditoria/ArquivoZip.h"
#include "auditoria/LeituraEventos.h"
#include "auditoria/NomesLocais.h"
#include "cfe/CFe.h"
#include "cfe/CFeCanc.h"
#include "cfe/CargaArquivo.h"
#include "nfe/NFeNotasFiscais.h"
#include "nfe/TotalDocumento.h"
#include "xml/BytesArquivo.h"
#include "xml/ChaveAcesso.h"
#include "xml/DataHora.h"
#include "xml/Erros.h"
#include "xml/Leitor.h"
#include "xml/MarcaDeOrdem.h"
#include "xml/PreparacaoXml.h"

namespace auditoria {

namespace {

// A key as the audit keeps it: its digits and letters (TextoDaChave).
std::string TextoChave(TextoView t) {
  return TextoToUtf8(TextoDaChave(t));
}

std::string Utf8(TextoView t) {
  return TextoToUtf8(Trim(t));
}

// The emission day; none when the document gives no date (0).
std::optional<TDateTime> Dia(TDateTime d) {
  if (d == 0) return std::nullopt;
  return std::floor(d);
}

// The text searched for the markers of each kind: the bytes themselves,
// except for UTF-16, whose tags are not byte runs.
class TextoBusca {
 public:
  explicit TextoBusca(std::string_view bytes) : texto_(bytes) {
    if (ComecaPorMarcaUtf16(bytes)) {
      decodificado_ = TextoAnsiDeBytes(bytes).texto;
      texto_ = decodificado_;
    }
  }
  bool Tem(std::string_view marca) const {
    return Procurar(texto_, marca) != std::string_view::npos;
  }
  // Starts, after a UTF-8 byte-order mark and blanks, with "<".
  bool PareceXml() const {
    std::string_view t = texto_;
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    t = Trim(t);
    return !t.empty() && t[0] == '<';
  }

 private:
  std::string decodificado_;
  std::string_view texto_;
};

// The whole file as the tag reader's text: UTF-8 declared content decoded;
// a byte-order mark chooses the encoding.
Texto TextoDoArquivo(std::string_view bytes) {
  if (MarcaDeOrdem(bytes) != TMarcaDeOrdem::nenhuma) {
    TTextoArquivo t = TextoAnsiDeBytes(bytes);
    return RemoverDeclaracaoXML(Widen(t.texto));
  }
  return ConverteBytesXMLtoNativeString(bytes);
}

TDocumentoAuditado DoNFe(const nfe::TNFe& n) {
  TDocumentoAuditado d;
  d.modelo = n.Ide.modelo;
  d.Tipo = d.modelo == 65 ? tqNFCe : tqNFe;
  d.chave = TextoChave(n.infNFe.ID);
  d.cnpj_emitente = Utf8(n.Emit.CNPJCPF);
  d.nome_emitente = Utf8(n.Emit.xNome);
  d.serie = n.Ide.serie;
  d.numero = n.Ide.nNF;
  d.emissao = Dia(n.Ide.dEmi);
  d.ambiente = Ambiente(n.Ide.tpAmb);
  const nfe::TTotal& t = n.Total;
  d.valor = nfe::TotalDoDocumento(n);
  d.PeloVNFTot = nfe::TotalPeloVNFTot(n);
  d.valor_nf = t.ICMSTot.vNF;
  d.valor_total = t.vNFTot;
  if (t.IBSCBSTot && t.IBSCBSTot->gIBS) d.ibs = t.IBSCBSTot->gIBS->vIBS;
  if (t.IBSCBSTot && t.IBSCBSTot->gCBS) d.cbs = t.IBSCBSTot->gCBS->vCBS;
  if (t.ISTot) d.is = t.ISTot->vIS;
  d.finalidade = FinNFeCodigo(n.Ide.finNFe);
  d.cUF = n.Ide.cUF;
  const nfe::TProcNFe& p = n.procNFe;
  bool protocolo = p.cStat != 0 || !Trim(p.nProt).empty() || !Trim(p.chNFe).empty();
  d.cStat = p.cStat;
  d.situacao = protocolo ? SituacaoDoCStat(p.cStat) : stSemProtocolo;
  return d;
}

TDocumentoAuditado DoCFe(const cfe::TCFe& c) {
  TDocumentoAuditado d;
  d.Tipo = tqCFe;
  d.chave = TextoChave(c.infCFe.ID);
  d.cnpj_emitente = Utf8(c.Emit.CNPJ);
  d.nome_emitente = Utf8(c.Emit.xNome);
  d.modelo = c.ide.modelo;
  d.serie = c.ide.nserieSAT;
  d.numero = c.ide.nCFe;
  d.emissao = Dia(c.ide.dEmi());
  d.ambiente = Ambiente(c.ide.tpAmb);
  d.valor = c.Total.vCFe;
  d.valor_nf = c.Total.vCFe;
  d.cUF = c.ide.cUF;
  d.situacao = stAutorizada;  // until a cancellation names it
  return d;
}

// The pieces of a text, each up to and including a closing tag; what
// follows the last one is dropped, as the NF-e set drops it.
std::vector<std::string_view> Cortar(std::string_view texto, std::string_view fechamento) {
  std::vector<std::string_view> r;
  std::size_t inicio = 0;
  for (;;) {
    std::size_t p = Procurar(texto, fechamento, inicio);
    if (p == std::string_view::npos) break;
    std::size_t fim = p + fechamento.size();
    r.push_back(texto.substr(inicio, fim - inicio));
    inicio = fim;
  }
  return r;
}

}  // namespace

TSituacao SituacaoDoCStat(int cStat) {
  switch (cStat) {
    case 100:
    case 150:
      return stAutorizada;
    case 101:
    case 151:
      return stCancelada;
    case 110:
    case 205:
    case 301:
    case 302:
    case 303:
      return stDenegada;
    default:
      return stOutra;
  }
}

struct TLeitorArquivos::Componentes {
  nfe::TComponenteNFe NFE;
  TLeitor Leitor;
};

TLeitorArquivos::TLeitorArquivos() : c_(std::make_unique<Componentes>()) {}
TLeitorArquivos::~TLeitorArquivos() = default;

namespace {

class Leitura {
 public:
  Leitura(nfe::TComponenteNFe& nfe, TLeitor& leitor, std::string_view bytes, TLeituraArquivo& r)
      : nfe_(nfe),
        leitor_(leitor),
        semPrefixos_(SemPrefixos(bytes)),
        bytes_(semPrefixos_ ? std::string_view(*semPrefixos_) : bytes),
        busca_(bytes_),
        r_(r) {}

  void Classificar() {
    TArquivoAuditado& a = r_.Arquivo;
    if (std::optional<TSistema> outro = DocumentoDeOutroSistema()) {
      // Before the NF-e: a CT-e or MDF-e lists the NF-e it carries in infNFe.
      Desconhecido(*outro, false);
    } else if (busca_.Tem("<infNFe")) {
      NFe();
    } else if (busca_.Tem("<infCFe")) {
      if (busca_.Tem("<CFeCanc") || busca_.Tem("chCanc="))
        CFeCanc();
      else
        CFe();
    } else if (busca_.Tem("<infEvento")) {
      Eventos();
    } else if (busca_.Tem("<infInut")) {
      a.Inutilizacao = LerInutilizacao(Leitor());
      a.Tipo = tqInutilizacao;
    } else if (busca_.Tem("<resNFe") || busca_.Tem("<resEvento")) {
      Resumo();
    } else if (busca_.PareceXml()) {
      a.Tipo = tqDesconhecido;
      // An NFS-e event request (pedRegEvento) has no infEvento.
      if (busca_.Tem("<chNFSe>")) Desconhecido(ssNFSe, true);
    } else {
      throw Exception(std::string("O conteúdo não é XML"));
    }
  }

 private:
  // A document of a system the audit does not read, by its root group.
  std::optional<TSistema> DocumentoDeOutroSistema() const {
    if (busca_.Tem("<infCte")) return ssCTe;
    if (busca_.Tem("<infMDFe")) return ssMDFe;
    if (busca_.Tem("<infNFSe") || busca_.Tem("<infDPS")) return ssNFSe;
    return std::nullopt;
  }

  // The system of the namespace the file declares, for events that name no key.
  TSistema SistemaDoNamespace() const {
    if (busca_.Tem("portalfiscal.inf.br/cte")) return ssCTe;
    if (busca_.Tem("portalfiscal.inf.br/mdfe")) return ssMDFe;
    if (busca_.Tem("sped.fazenda.gov.br/nfse")) return ssNFSe;
    return ssNFe;
  }

  void Desconhecido(TSistema sistema, bool evento) {
    static constexpr const char* documentos[] = {
        "", "CT-e (conhecimento de transporte eletrônico): não é NF-e",
        "MDF-e (manifesto eletrônico de documentos fiscais): não é NF-e",
        "NFS-e (nota fiscal de serviço eletrônica): não é NF-e"};
    static constexpr const char* eventos[] = {"", "Evento de CT-e: não é evento de NF-e",
                                              "Evento de MDF-e: não é evento de NF-e",
                                              "Evento de NFS-e: não é evento de NF-e"};
    r_.Arquivo.Tipo = tqDesconhecido;
    r_.Arquivo.Mensagem = (evento ? eventos : documentos)[sistema];
  }

  // The NF-e's events; a file holding only another system's is none of the audit's.
  void Eventos() {
    TEventosLidos lidos = LerEventos(Leitor(), SistemaDoNamespace());
    if (lidos.NFe.empty() && lidos.Outro) return Desconhecido(*lidos.Outro, true);
    TArquivoAuditado& a = r_.Arquivo;
    a.Eventos = std::move(lidos.NFe);
    a.Tipo = tqEvento;
    for (const TEvento& e : a.Eventos)
      if (e.Cancelamento()) a.Tipo = tqEventoCancelamento;
  }

  TLeitor& Leitor() {
    leitor_.SetArquivo(TextoDoArquivo(bytes_));
    return leitor_;
  }

  // Documents as the NF-e set loads them; a cancellation carried beside
  // them (an nfeProc with its retEvento) is read as events of the file.
  void NFe() {
    nfe::TNotasFiscais& set = nfe_.NotasFiscais;
    set.Clear();
    // The audit takes no item and no original: the items are read for their
    // errors, not kept.
    nfe_.Configuracoes.Leitura.ManterItens = false;
    nfe_.Configuracoes.Leitura.ManterOriginal = false;
    std::optional<std::string> falha;
    try {
      // One copy of the bytes, which the set decodes in place; no file name.
      set.CarregarArquivoLido({}, std::string(bytes_));
    } catch (const std::exception& e) {
      falha = e.what();
    }
    // A failing document stays in the set, partly read: not taken.
    std::size_t lidos = falha && set.Count() ? set.Count() - 1 : set.Count();
    for (std::size_t i = 0; i < lidos; ++i) r_.Documentos.push_back(DoNFe(set.GetItem(i).NFe()));
    set.Clear();
    if (!falha && lidos == 0) falha = EArgumentOutOfRange().what();
    if (falha) throw Exception(*falha);
    r_.Arquivo.Tipo = r_.Documentos.front().Tipo;
    if (busca_.Tem("<infEvento")) r_.Arquivo.Eventos = LerEventos(Leitor()).NFe;
  }

  void CFe() {
    TTextoArquivo t = TextoAnsiDeBytes(bytes_);
    for (std::string_view peca : Cortar(t.texto, "</CFe>")) {
      cfe::TCFe c;
      c.CarregarTextoArquivo({std::string(peca), t.decodificadoPorBOM});
      r_.Documentos.push_back(DoCFe(c));
    }
    if (r_.Documentos.empty()) throw Exception(std::string("Nenhum CF-e completo no arquivo"));
    r_.Arquivo.Tipo = tqCFe;
  }

  void CFeCanc() {
    TTextoArquivo t = TextoAnsiDeBytes(bytes_);
    for (std::string_view peca : Cortar(t.texto, "</CFeCanc>")) {
      cfecanc::TCFeCanc c;
      c.SetXMLString(peca);
      r_.Arquivo.Chaves.push_back(TextoChave(c.infCFe.chCanc));
    }
    if (r_.Arquivo.Chaves.empty())
      throw Exception(std::string("Nenhum cancelamento de CF-e completo no arquivo"));
    r_.Arquivo.Tipo = tqCFeCancelamento;
  }

  void Resumo() {
    TLeitor& l = Leitor();
    r_.Arquivo.Tipo = tqResumo;
    TextoView g = l.rExtrai(1, u"resNFe");
    if (g.empty()) {
      l.rExtrai(1, u"resEvento");
      r_.Arquivo.tpEvento = Campo(l, u"tpEvento");
    }
    std::string chave = Campo(l, u"chNFe");
    if (!chave.empty()) r_.Arquivo.Chaves.push_back(chave);
  }

  nfe::TComponenteNFe& nfe_;
  TLeitor& leitor_;
  // The file with its elements' prefixes removed, when it has any.
  std::optional<std::string> semPrefixos_;
  std::string_view bytes_;
  TextoBusca busca_;
  TLeituraArquivo& r_;
};

}  // namespace

TLeituraArquivo TLeitorArquivos::Ler(const TFonte& fonte, std::string_view bytes) {
  TLeituraArquivo r;
  r.Arquivo.Fonte = fonte;
  try {
    Leitura(c_->NFE, c_->Leitor, bytes, r).Classificar();
  } catch (const std::exception& e) {
    r.Arquivo.Tipo = tqErro;
    r.Arquivo.Erro = e.what();
    r.Arquivo.Eventos.clear();
    r.Arquivo.Inutilizacao.reset();
    r.Arquivo.Chaves.clear();
    r.Arquivo.Mensagem.reset();
    // Documents read before the failing one stay: the file is still an error.
  }
  r.Arquivo.Documentos = r.Documentos.size();
  return r;
}

struct TLeitorFontes::Zip {
  std::filesystem::path caminho;
  std::unique_ptr<TArquivoZip> arquivo;
};

TLeitorFontes::TLeitorFontes() : zip_(std::make_unique<Zip>()) {}
TLeitorFontes::~TLeitorFontes() = default;

std::string TLeitorFontes::Ler(const TFonte& fonte) {
  // The audit's listing keeps regular files only.
  if (fonte.Membro.empty()) return LerBytesDeArquivoRegular(fonte.Caminho);
  if (!zip_->arquivo || zip_->caminho != fonte.Caminho) {
    zip_->arquivo.reset();
    zip_->arquivo = std::make_unique<TArquivoZip>(fonte.Caminho);
    zip_->caminho = fonte.Caminho;
  }
  return zip_->arquivo->Ler(fonte.IndiceMembro);
}

}  // namespace auditoria
