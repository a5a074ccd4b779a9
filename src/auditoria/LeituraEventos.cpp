/*
 * Pulls events and number voidings out of a text already loaded in the tag reader. Groups are
 * selected one by one by occurrence number, and the field helpers then read from the group
 * selected last, so the selection has to come first. Events of all systems go through one working
 * list, where an answer can be folded into its request, and only afterwards is that list split by
 * system.
 */
#include "auditoria/LeituraEventos.h"

#include <array>
#include <utility>

#include "auditoria/TiposEvento.h"

namespace auditoria {

namespace {

// The system of the first key a group names.
std::optional<TSistema> SistemaDaChave(TextoView grupo) {
  static constexpr std::array<std::pair<TextoView, TSistema>, 4> chaves = {{
      {u"<chNFe>", ssNFe},
      {u"<chCTe>", ssCTe},
      {u"<chMDFe>", ssMDFe},
      {u"<chNFSe>", ssNFSe},
  }};
  std::optional<TSistema> r;
  std::size_t primeira = TextoView::npos;
  for (const auto& [tag, sistema] : chaves) {
    std::size_t p = grupo.find(tag);
    // npos is the largest value, so an absent tag never passes this test and the earliest one
    // present wins: with chCTe at 40 and chNFe at 300 the result is ssCTe.
    if (p < primeira) {
      primeira = p;
      r = sistema;
    }
  }
  return r;
}

// tpAmb of the current group; none when absent.
std::optional<int> AmbienteDoGrupo(TLeitor& l) {
  Texto campo = l.rCampo(tcStr, u"tpAmb").AsTexto();
  TextoView t = Trim(campo);
  if (t.empty()) return std::nullopt;
  bool ok = true;
  return Ambiente(StrToTpAmb(ok, t));
}

}  // namespace

std::string Campo(TLeitor& l, TextoView tag) {
  return TextoToUtf8(Trim(l.rCampo(tcStr, tag).AsTexto()));
}

int Inteiro(TLeitor& l, TextoView tag) {
  return l.rCampo(tcInt, tag).AsInteger();
}

int Ambiente(TTipoAmbiente a) {
  return a == taHomologacao ? 2 : 1;
}

TEventosLidos LerEventos(TLeitor& l, TSistema semChave) {
  struct Lido {
    TEvento evento;
    TSistema sistema;
  };
  std::vector<Lido> lidos;
  bool pendente = false;  // the last event is a request without its answer
  for (int i = 1;; ++i) {
    TextoView grupo = l.rExtrai(1, u"infEvento", u"", i);
    if (grupo.empty()) break;
    TSistema sistema = SistemaDaChave(grupo).value_or(semChave);
    TEvento e;
    e.tpEvento = Campo(l, u"tpEvento");
    if (sistema == ssNFe) e.chNFe = Campo(l, u"chNFe");
    e.cStat = Inteiro(l, u"cStat");
    std::optional<int> ambiente = AmbienteDoGrupo(l);
    e.ambiente = ambiente.value_or(1);
    bool resposta = e.cStat != 0;
    if (resposta) e.nProt = Campo(l, u"nProt");
    if (resposta && pendente) {
      Lido& p = lidos.back();
      // The optional is compared, not e.ambiente, whose fallback of 1 would keep an answer without
      // tpAmb from joining a request of environment 2.
      if (p.sistema == sistema && (!ambiente || *ambiente == p.evento.ambiente) &&
          (e.tpEvento.empty() || e.tpEvento == p.evento.tpEvento) &&
          (e.chNFe.empty() || e.chNFe == p.evento.chNFe)) {
        p.evento.cStat = e.cStat;
        p.evento.nProt = e.nProt;
        pendente = false;
        continue;
      }
    }
    if (sistema == ssNFe)
      if (const TTipoEvento* tipo = TipoEvento(e.tpEvento)) e.descricao = tipo->descricao;
    lidos.push_back({std::move(e), sistema});
    pendente = !resposta;
  }
  TEventosLidos r;
  for (Lido& x : lidos) {
    if (x.sistema == ssNFe)
      r.NFe.push_back(std::move(x.evento));
    else if (!r.Outro)
      r.Outro = x.sistema;
  }
  return r;
}

TInutilizacao LerInutilizacao(TLeitor& l) {
  TInutilizacao v;
  bool comAmbiente = false;
  for (int i = 1; !l.rExtrai(1, u"infInut", u"", i).empty(); ++i) {
    if (v.CNPJ.empty()) v.CNPJ = Campo(l, u"CNPJ");
    // Zero means not found yet, so the groups complete one another: a request without cStat leaves
    // 0 here and the answer's group fills it in.
    if (!v.modelo) v.modelo = Inteiro(l, u"mod");
    if (!v.serie) v.serie = Inteiro(l, u"serie");
    if (!v.nNFIni) v.nNFIni = Inteiro(l, u"nNFIni");
    if (!v.nNFFin) v.nNFFin = Inteiro(l, u"nNFFin");
    if (!v.ano) v.ano = Inteiro(l, u"ano");
    if (!comAmbiente)
      if (std::optional<int> a = AmbienteDoGrupo(l)) {
        v.ambiente = *a;
        comAmbiente = true;
      }
    if (!v.cStat) v.cStat = Inteiro(l, u"cStat");
    if (v.dhRecbto.empty()) v.dhRecbto = Campo(l, u"dhRecbto");
  }
  return v;
}

}  // namespace auditoria
