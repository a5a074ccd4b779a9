/*
 * Builds the XML text of NF-e, CF-e, their events and number voidings by joining strings, and
 * writes such text into scratch folders. A test usually makes a key with Chave, puts it in an NFe
 * or CFe, turns that into text with TextoNFe or TextoCFe and stores it with Pasta::Escrever.
 * Values go into the tags exactly as given, so they must already be valid XML text. No builder
 * checks that the key agrees with the other fields, which lets a test make them differ.
 */
#pragma once
// Small fiscal documents of our own for the audit tests, written as the
// authorities' layouts write them, and scratch folders to hold them.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "xml/ChaveAcesso.h"

namespace docs {

namespace fs = std::filesystem;

// The default emitter throughout these helpers. A test with another emitter has to pass it both to
// Chave and to the struct or builder, because neither takes it from the other.
inline const std::string kCnpj = "11222333000181";

// A 44-character access key: state 35, year-month, emitter, model, series,
// number, emission type 1, code and its check digit (the emitter may be an
// alphanumeric CNPJ).
inline std::string Chave(int modelo, int serie, long numero, const std::string& cnpj = kCnpj,
                         const std::string& aamm = "2406") {
  // The parts add up to 43 characters: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8. The printf widths are
  // minimums, so this length needs a four-character aamm, a 14-character cnpj and a numero of at
  // most 99999999, which is written twice: as the number and as the code. Chave(65, 1, 1) gives
  // 35, 2406, 11222333000181, 65, 001, 000000001, 1, 00000001 and then the digit.
  char s[64];
  std::snprintf(s, sizeof s, "35%s%s%02d%03d%09ld1%08ld", aamm.c_str(), cnpj.c_str(), modelo, serie,
                numero, numero);
  // When no digit can be worked out, a question mark fills the last place, so the key keeps its
  // length.
  return s + std::string(1, DigitoModulo11(s).value_or('?'));
}

// The 43 characters of a key followed by their check digit.
inline std::string ComDigito(const std::string& sem) {
  // Serves keys with parts that Chave fixes, such as another state or emission type. The length of
  // the text received is not checked here.
  return sem + std::string(1, DigitoModulo11(sem).value_or('?'));
}

// The values TextoNFe writes. The key is not derived from modelo, serie, numero or cnpj: changing
// one of these leaves chave as it was.
struct NFe {
  std::string chave;
  int modelo = 65;
  int serie = 1;
  long numero = 1;
  // Written as both vProd and vNF.
  std::string vNF = "10.00";
  std::string dhEmi = "2024-06-10T10:15:00-03:00";
  // Goes into the note and, when there is one, into its protocol.
  int tpAmb = 1;
  std::optional<int> cStat = 100;  // none: no protNFe (contingency)
  // Any text here brings in the nfeProc wrapper, even when cStat is none.
  std::string depoisDoProtocolo;   // inside nfeProc, after protNFe
  std::string cnpj = kCnpj;
  std::string finNFe;           // empty: no finNFe tag
  std::string depoisDoICMSTot;  // inside total: the reform's ISTot, IBSCBSTot, vNFTot
};

// An NF-e of key `chave`; designated initializers would leave fields unnamed.
inline NFe Nota(std::string chave, int modelo = 65, int serie = 1, long numero = 1,
                std::optional<int> cStat = 100) {
  // The number, series and model should be the ones used to build the key, unless the test wants
  // them to disagree. Fields not received here keep the defaults of NFe and can be changed on the
  // result.
  NFe n;
  n.chave = std::move(chave);
  n.modelo = modelo;
  n.serie = serie;
  n.numero = numero;
  n.cStat = cStat;
  return n;
}

// Pass declaracao as false to embed the text in a larger document, since an XML declaration may
// stand only at the very start.
inline std::string TextoNFe(const NFe& n, bool declaracao = true) {
  std::string nfe =
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + n.chave +
      "\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>00000001</cNF><natOp>VENDA</natOp><mod>" +
      std::to_string(n.modelo) + "</mod><serie>" + std::to_string(n.serie) + "</serie><nNF>" +
      std::to_string(n.numero) + "</nNF><dhEmi>" + n.dhEmi +
      "</dhEmi><tpNF>1</tpNF><tpEmis>1</tpEmis><tpAmb>" + std::to_string(n.tpAmb) + "</tpAmb>" +
      (n.finNFe.empty() ? "" : "<finNFe>" + n.finNFe + "</finNFe>") + "</ide><emit><CNPJ>" +
      n.cnpj + "</CNPJ><xNome>Loja Exemplo</xNome></emit><total><ICMSTot><vProd>" + n.vNF +
      "</vProd><vNF>" + n.vNF + "</vNF></ICMSTot>" + n.depoisDoICMSTot + "</total></infNFe></NFe>";
  std::string r = declaracao ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
  // Three shapes come out. With cStat 100 the note is wrapped in nfeProc with its protNFe; with no
  // cStat and nothing to follow it is a bare NFe; with no cStat but some depoisDoProtocolo it is
  // an nfeProc without protNFe.
  if (!n.cStat && n.depoisDoProtocolo.empty()) return r + nfe;
  r += "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + nfe;
  if (n.cStat)
    r += "<protNFe versao=\"4.00\"><infProt><tpAmb>" + std::to_string(n.tpAmb) + "</tpAmb><chNFe>" +
         n.chave + "</chNFe><nProt>135240000000001</nProt><cStat>" + std::to_string(*n.cStat) +
         "</cStat><xMotivo>x</xMotivo></infProt></protNFe>";
  return r + n.depoisDoProtocolo + "</nfeProc>";
}

// The request part of an event (evento) and its answer (retEvento).
inline std::string PedidoEvento(const std::string& chNFe, const std::string& tpEvento) {
  // The Id joins the event type, the key and the sequence 01. No namespace is declared here:
  // inside ProcEvento the part inherits the one on the root.
  return "<evento versao=\"1.00\"><infEvento Id=\"ID" + tpEvento + chNFe +
         "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>" + kCnpj + "</CNPJ><chNFe>" + chNFe +
         "</chNFe><dhEvento>2024-06-11T10:00:00-03:00</dhEvento><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versao=\"1.00\"><descEvento>x"
         "</descEvento><nProt>135240000000001</nProt></detEvento></infEvento></evento>";
}
// Only the answer carries cStat, so a refused event differs from an accepted one here and not in
// the request. Its nProt, ending in 99, is the event's own; the request quotes the note's, ending
// in 01.
inline std::string RetornoEvento(const std::string& chNFe, const std::string& tpEvento, int cStat) {
  return "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cOrgao>35</cOrgao><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>x</xMotivo><chNFe>" + chNFe +
         "</chNFe><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135240000000099</nProt></infEvento>"
         "</retEvento>";
}
// Both parts receive the same key and type, so request and answer always agree on them.
inline std::string ProcEvento(const std::string& chNFe, const std::string& tpEvento, int cStat) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"1.00\" "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
         PedidoEvento(chNFe, tpEvento) + RetornoEvento(chNFe, tpEvento, cStat) + "</procEventoNFe>";
}

// The fields that request and answer share, kept in one place so that both name the same range. A
// single number is given as ini equal to fim. The year is fixed at 24.
inline std::string InfInut(int modelo, int serie, long ini, long fim,
                           const std::string& cnpj = kCnpj) {
  return "<tpAmb>1</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF><ano>24</ano><CNPJ>" + cnpj +
         "</CNPJ><mod>" + std::to_string(modelo) + "</mod><serie>" + std::to_string(serie) +
         "</serie><nNFIni>" + std::to_string(ini) + "</nNFIni><nNFFin>" + std::to_string(fim) +
         "</nNFFin>";
}
// procInutNFe with cStat (102 homologated), or the bare request inutNFe.
inline std::string Inutilizacao(int modelo, int serie, long ini, long fim,
                                std::optional<int> cStat = 102, const std::string& cnpj = kCnpj) {
  std::string pedido = "<inutNFe versao=\"4.00\"><infInut Id=\"ID1\">" +
                       InfInut(modelo, serie, ini, fim, cnpj) +
                       "<xJust>falha no sistema</xJust>"
                       "</infInut></inutNFe>";
  // Without cStat there is no answer to write, so the request is the whole file.
  if (!cStat) return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + pedido;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procInutNFe versao=\"4.00\">" + pedido +
         "<retInutNFe versao=\"4.00\"><infInut><tpAmb>1</tpAmb><cStat>" + std::to_string(*cStat) +
         "</cStat><xMotivo>x</xMotivo>" + InfInut(modelo, serie, ini, fim, cnpj) +
         "<nProt>1</nProt></infInut></retInutNFe></procInutNFe>";
}

// The values of a CF-e. As with NFe, the key stands apart: cUF changes only the tag in ide. The
// date dEmi has no separators, unlike the dhEmi of a note.
struct CFe {
  std::string chave;
  long numero = 1;
  std::string vCFe = "15.90";
  int tpAmb = 1;
  int cUF = 35;
  std::string dEmi = "20240610";
  std::string cnpj = kCnpj;
};

// Two CNPJ tags come out: the one in ide is fixed, and only the one in emit is c.cnpj. There is no
// protocol or status around the document. Having no declaration, the text can be embedded in
// another.
inline std::string TextoCFeSemDeclaracao(const CFe& c) {
  return "<CFe><infCFe Id=\"CFe" + c.chave +
         "\" versao=\"0.08\" versaoDadosEnt=\"0.08\" versaoSB=\"010000\"><ide><cUF>" +
         std::to_string(c.cUF) +
         "</cUF><cNF>007007</cNF><mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>" +
         std::to_string(c.numero) + "</nCFe><dEmi>" + c.dEmi +
         "</dEmi><hEmi>101500</hEmi><cDV>9</cDV>"
         "<tpAmb>" +
         std::to_string(c.tpAmb) +
         "</tpAmb><CNPJ>16716114000172</CNPJ><numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>" +
         c.cnpj + "</CNPJ><xNome>Loja</xNome></emit><dest/><total><vCFe>" + c.vCFe +
         "</vCFe></total></infCFe></CFe>";
}
inline std::string TextoCFe(const CFe& c) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + TextoCFeSemDeclaracao(c);
}

// Two keys are involved: chave is the cancellation's own, in Id, and chCanc is the key of the
// coupon it cancels. Both get the CFe prefix here, so pass them bare. The total, 15.90, equals the
// default vCFe of a CFe.
inline std::string CFeCanc(const std::string& chave, const std::string& chCanc) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFeCanc><infCFe Id=\"CFe" + chave +
         "\" chCanc=\"CFe" + chCanc +
         "\" versao=\"0.08\"><dEmi>20240610</dEmi><hEmi>103000</hEmi><ide><cUF>35</cUF>"
         "<mod>59</mod><nserieSAT>900004019</nserieSAT><nCFe>2001</nCFe><dEmi>20240610</dEmi>"
         "<hEmi>103000</hEmi></ide><emit><CNPJ>" +
         kCnpj + "</CNPJ></emit><dest/><total><vCFe>15.90</vCFe></total></infCFe></CFeCanc>";
}

// A summary holds the key and a few fields but no infNFe. Its vNF matches the default of NFe.
inline std::string ResNFe(const std::string& chNFe) {
  return "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" + chNFe +
         "</chNFe><CNPJ>" + kCnpj +
         "</CNPJ><xNome>Fornecedor</xNome><vNF>10.00</vNF><cSitNFe>1</cSitNFe></resNFe>";
}
// The summary of an event has neither a cStat nor a request part, only the key and the type.
inline std::string ResEvento(const std::string& chNFe, const std::string& tpEvento) {
  return "<resEvento versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>" + kCnpj + "</CNPJ><chNFe>" + chNFe +
         "</chNFe><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento>"
         "</resEvento>";
}

// A folder of its own under the temporary folder, removed at the end.
class Pasta {
 public:
  // The process id keeps test programs running at once apart, and the counter keeps the folders of
  // one process apart. A folder left by an earlier process with the same id is emptied before use.
  Pasta() {
    static int n = 0;
    caminho_ = fs::temp_directory_path() /
               ("tessarin_auditoria_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(caminho_);
    fs::create_directories(caminho_);
  }
  ~Pasta() { fs::remove_all(caminho_); }
  // A copy would name the same folder, and the first of the two destroyed would delete it under
  // the other.
  Pasta(const Pasta&) = delete;
  Pasta& operator=(const Pasta&) = delete;
  const fs::path& Caminho() const { return caminho_; }
  // The name may include subfolders, which are created as needed, but must be relative: an
  // absolute path would replace caminho_ when joined. An existing file is overwritten. Binary mode
  // keeps the bytes as given, and the temporary stream closes at the end of its statement, so the
  // file is complete when its path is returned.
  fs::path Escrever(const fs::path& nome, const std::string& conteudo) const {
    fs::path p = caminho_ / nome;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << conteudo;
    return p;
  }

 private:
  fs::path caminho_;
};

}  // namespace docs
