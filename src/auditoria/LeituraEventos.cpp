/*
 * Reads events and number voidings from a text already loaded in the TLeitor. Each rExtrai call
 * selects the next group, and Campo and Inteiro then read from that group, so fields must be taken
 * before the following extraction.
 */
#include "auditoria/LeituraEventos.h"

namespace auditoria {

std::string Campo(TLeitor& l, TextoView tag) {
  return TextoToUtf8(Trim(l.rCampo(tcStr, tag).AsTexto()));
}

int Inteiro(TLeitor& l, TextoView tag) {
  return l.rCampo(tcInt, tag).AsInteger();
}

std::vector<TEvento> LerEventos(TLeitor& l) {
  std::vector<TEvento> r;
  bool pendente = false;  // the last event is a request without its answer
  for (int i = 1; !l.rExtrai(1, u"infEvento", u"", i).empty(); ++i) {
    TEvento e{Campo(l, u"tpEvento"), Campo(l, u"chNFe"), Inteiro(l, u"cStat"), std::string()};
    bool resposta = e.cStat != 0;
    if (resposta) e.nProt = Campo(l, u"nProt");
    // A request for key K followed by an answer with cStat 135 for K yields one event: the
    // request's type and key with the answer's cStat and nProt.
    if (resposta && pendente) {
      TEvento& p = r.back();
      if ((e.tpEvento.empty() || e.tpEvento == p.tpEvento) &&
          (e.chNFe.empty() || e.chNFe == p.chNFe)) {
        p.cStat = e.cStat;
        p.nProt = e.nProt;
        pendente = false;
        continue;
      }
    }
    r.push_back(std::move(e));
    pendente = !resposta;
  }
  return r;
}

TInutilizacao LerInutilizacao(TLeitor& l) {
  TInutilizacao v;
  for (int i = 1; !l.rExtrai(1, u"infInut", u"", i).empty(); ++i) {
    // Empty or 0 means not found yet, so a later group fills only what earlier ones left open, as
    // when the answer brings the cStat.
    if (v.CNPJ.empty()) v.CNPJ = Campo(l, u"CNPJ");
    if (!v.modelo) v.modelo = Inteiro(l, u"mod");
    if (!v.serie) v.serie = Inteiro(l, u"serie");
    if (!v.nNFIni) v.nNFIni = Inteiro(l, u"nNFIni");
    if (!v.nNFFin) v.nNFFin = Inteiro(l, u"nNFFin");
    if (!v.ano) v.ano = Inteiro(l, u"ano");
    if (!v.cStat) v.cStat = Inteiro(l, u"cStat");
    if (v.dhRecbto.empty()) v.dhRecbto = Campo(l, u"dhRecbto");
  }
  return v;
}

}  // namespace auditoria
