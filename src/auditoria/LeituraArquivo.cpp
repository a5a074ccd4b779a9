#include "auditoria/LeituraArquivo.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "auditoria/ArquivoZip.h"
#include "auditoria/LeituraEventos.h"
#include "cfe/CFe.h"
#include "cfe/CFeCanc.h"
#include "cfe/CargaArquivo.h"
#include "nfe/NFeNotasFiscais.h"
#include "xml/BytesArquivo.h"
#include "xml/DataHora.h"
#include "xml/Erros.h"
#include "xml/Leitor.h"
#include "xml/MarcaDeOrdem.h"
#include "xml/PreparacaoXml.h"

namespace auditoria {

namespace {

std::string Digitos(TextoView t) {
  std::string r;
  for (char16_t c : t)
    if (c >= u'0' && c <= u'9') r += static_cast<char>(c);
  return r;
}

std::string Utf8(TextoView t) {
  return TextoToUtf8(Trim(t));
}

std::optional<std::string> DataIso(TDateTime d) {
  if (d == 0) return std::nullopt;
  DataDecodificada x = DecodeDateTime(d);
  char s[16];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", x.ano, x.mes, x.dia);
  return std::string(s);
}

int Ambiente(TTipoAmbiente a) {
  return a == taHomologacao ? 2 : 1;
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
  d.chave = Digitos(n.infNFe.ID);
  d.cnpj_emitente = Utf8(n.Emit.CNPJCPF);
  d.serie = n.Ide.serie;
  d.numero = n.Ide.nNF;
  d.emissao = DataIso(n.Ide.dEmi);
  d.ambiente = Ambiente(n.Ide.tpAmb);
  d.valor = n.Total.ICMSTot.vNF;
  const nfe::TProcNFe& p = n.procNFe;
  bool protocolo = p.cStat != 0 || !Trim(p.nProt).empty() || !Trim(p.chNFe).empty();
  d.cStat = p.cStat;
  d.situacao = protocolo ? SituacaoDoCStat(p.cStat) : stSemProtocolo;
  return d;
}

TDocumentoAuditado DoCFe(const cfe::TCFe& c) {
  TDocumentoAuditado d;
  d.Tipo = tqCFe;
  d.chave = Digitos(c.infCFe.ID);
  d.cnpj_emitente = Utf8(c.Emit.CNPJ);
  d.modelo = c.ide.modelo;
  d.serie = c.ide.nserieSAT;
  d.numero = c.ide.nCFe;
  d.emissao = DataIso(c.ide.dEmi());
  d.ambiente = Ambiente(c.ide.tpAmb);
  d.valor = c.Total.vCFe;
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
      : nfe_(nfe), leitor_(leitor), bytes_(bytes), busca_(bytes), r_(r) {}

  void Classificar() {
    TArquivoAuditado& a = r_.Arquivo;
    if (busca_.Tem("<infNFe")) {
      NFe();
    } else if (busca_.Tem("<infCFe")) {
      if (busca_.Tem("<CFeCanc") || busca_.Tem("chCanc="))
        CFeCanc();
      else
        CFe();
    } else if (busca_.Tem("<infEvento")) {
      a.Eventos = LerEventos(Leitor());
      a.Tipo = tqEvento;
      for (const TEvento& e : a.Eventos)
        if (e.Cancelamento()) a.Tipo = tqEventoCancelamento;
    } else if (busca_.Tem("<infInut")) {
      a.Inutilizacao = LerInutilizacao(Leitor());
      a.Tipo = tqInutilizacao;
    } else if (busca_.Tem("<resNFe") || busca_.Tem("<resEvento")) {
      Resumo();
    } else if (busca_.PareceXml()) {
      a.Tipo = tqDesconhecido;
    } else {
      throw Exception(std::string("O conteúdo não é XML"));
    }
  }

 private:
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
    if (busca_.Tem("<infEvento")) r_.Arquivo.Eventos = LerEventos(Leitor());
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
      r_.Arquivo.Chaves.push_back(Digitos(c.infCFe.chCanc));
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
