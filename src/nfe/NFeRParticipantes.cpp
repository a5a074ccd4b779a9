/*
 * Copies the party groups of an NF-e from the XML reader into the model. The group readers first
 * select their group with rExtrai, where an empty result means it is absent, and the field helpers
 * then read from the group selected last. LerEmit and LerDest pass their nested address to the
 * shared LerEndereco, while LerLocal finds the address fields directly in its own group.
 */
#include "nfe/CamposLeitor.h"
#include "nfe/NFeR.h"

namespace nfe {

void TNFeR::LerEmit() {
  if (leitor_.rExtrai(1, u"emit").empty()) return;
  TEmit& emit = nfe_->Emit;
  emit.CNPJCPF = leitor_.rCampoCNPJCPF();
  emit.xNome = LerTexto(leitor_, u"xNome");
  emit.xFant = LerTexto(leitor_, u"xFant");
  emit.IE = LerTexto(leitor_, u"IE");
  emit.IEST = LerTexto(leitor_, u"IEST");
  emit.IM = LerTexto(leitor_, u"IM");
  emit.CNAE = LerTexto(leitor_, u"CNAE");
  emit.CRT = LerCodigo(leitor_, u"CRT", StrToCRT);
  // The address comes last because selecting enderEmit moves the reader away from the emit fields.
  // EnderEmit keeps its values when the group is absent.
  if (!leitor_.rExtrai(1, u"emit").empty() && !leitor_.rExtrai(2, u"enderEmit").empty())
    LerEndereco(emit.EnderEmit);
}

void TNFeR::LerEndereco(TEnderecoCampos& endereco) {
  endereco.xLgr = LerTexto(leitor_, u"xLgr");
  endereco.nro = LerTexto(leitor_, u"nro");
  endereco.xCpl = LerTexto(leitor_, u"xCpl");
  endereco.xBairro = LerTexto(leitor_, u"xBairro");
  endereco.cMun = LerInteiro(leitor_, u"cMun");
  endereco.xMun = LerTexto(leitor_, u"xMun");
  endereco.UF = LerTexto(leitor_, u"UF");
  endereco.CEP = LerInteiro(leitor_, u"CEP");
  endereco.cPais = LerInteiro(leitor_, u"cPais");
  // Code and name get their defaults separately: 0 with an empty xPais gives 1058 and BRASIL,
  // while 0 with a name present gives 1058 and that name.
  if (endereco.cPais == 0) endereco.cPais = 1058;
  endereco.xPais = LerTexto(leitor_, u"xPais");
  if (endereco.xPais.empty()) endereco.xPais = u"BRASIL";
  endereco.fone = LerTexto(leitor_, u"fone");
}

void TNFeR::LerAvulsa() {
  if (leitor_.rExtrai(1, u"avulsa").empty()) return;
  TAvulsa& avulsa = nfe_->Avulsa;
  avulsa.CNPJ = LerTexto(leitor_, u"CNPJ");
  avulsa.xOrgao = LerTexto(leitor_, u"xOrgao");
  avulsa.matr = LerTexto(leitor_, u"matr");
  avulsa.xAgente = LerTexto(leitor_, u"xAgente");
  avulsa.fone = LerTexto(leitor_, u"fone");
  avulsa.UF = LerTexto(leitor_, u"UF");
  avulsa.nDAR = LerTexto(leitor_, u"nDAR");
  avulsa.dEmi = LerData(leitor_, u"dEmi", tcDat);
  avulsa.vDAR = LerValor(leitor_, u"vDAR");
  avulsa.repEmi = LerTexto(leitor_, u"repEmi");
  avulsa.dPag = LerData(leitor_, u"dPag", tcDat);
}

void TNFeR::LerDest() {
  TDest& dest = nfe_->Dest;
  if (leitor_.rExtrai(1, u"dest").empty()) {
    dest.indIEDest = inNaoContribuinte;
    return;
  }
  // Below 3.0 the guarded fields are not assigned, so idEstrangeiro, indIEDest and IM keep what
  // the model held.
  const bool de3 = nfe_->infNFe.Versao() >= 3.0;
  dest.CNPJCPF = leitor_.rCampoCNPJCPF();
  if (de3) dest.idEstrangeiro = LerTexto(leitor_, u"idEstrangeiro");
  dest.xNome = LerTexto(leitor_, u"xNome");
  if (de3) dest.indIEDest = LerCodigo(leitor_, u"indIEDest", StrToindIEDest);
  dest.IE = LerTexto(leitor_, u"IE");
  dest.ISUF = LerTexto(leitor_, u"ISUF");
  if (de3) dest.IM = LerTexto(leitor_, u"IM");
  dest.Email = LerTexto(leitor_, u"email");
  if (!leitor_.rExtrai(1, u"dest").empty() && !leitor_.rExtrai(2, u"enderDest").empty())
    LerEndereco(dest.EnderDest);
}

void TNFeR::LerLocal(const TNomeTag& tag, TLocalCampos& local) {
  if (leitor_.rExtrai(1, tag).empty()) return;
  local.CNPJCPF = leitor_.rCampoCNPJCPF();
  local.xNome = LerTexto(leitor_, u"xNome");
  local.xLgr = LerTexto(leitor_, u"xLgr");
  local.nro = LerTexto(leitor_, u"nro");
  local.xCpl = LerTexto(leitor_, u"xCpl");
  local.xBairro = LerTexto(leitor_, u"xBairro");
  local.cMun = LerInteiro(leitor_, u"cMun");
  local.xMun = LerTexto(leitor_, u"xMun");
  local.UF = LerTexto(leitor_, u"UF");
  local.CEP = LerInteiro(leitor_, u"CEP");
  // Unlike in LerEndereco, a 0 here stays 0 and an empty xPais stays empty.
  local.cPais = LerInteiro(leitor_, u"cPais");
  local.xPais = LerTexto(leitor_, u"xPais");
  local.fone = LerTexto(leitor_, u"fone");
  local.Email = LerTexto(leitor_, u"email");
  local.IE = LerTexto(leitor_, u"IE");
}

void TNFeR::LerAutXML() {
  TautXMLCollection& autorizados = nfe_->autXML;
  autorizados.Clear();
  // The condition also selects the occurrence that the body reads. With two groups, 1 and 2 add
  // entries and 3 comes back empty, ending the loop.
  for (int i = 1; !leitor_.rExtrai(1, u"autXML", u"", i).empty(); ++i)
    autorizados.New().CNPJCPF = leitor_.rCampoCNPJCPF();
}

}  // namespace nfe
