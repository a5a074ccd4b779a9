/*
 * Turns one text line of an EFD file into a typed record, or throws when a field breaks its
 * layout. Each reader first builds a TCamposRegistro, which cuts the line at its bars, up to the
 * last field that reader needs. It then fetches fields by layout position and passes them through
 * the small checkers above it. The split fields are views into the line, so the line must outlive
 * them. In documents the COD_SIT has to be read early, because it decides which other fields may
 * be empty or are skipped.
 */
#include "auditoria/efd/InterpretacaoRegistros.h"

#include <algorithm>
#include <string>

#include "auditoria/efd/BuscaDeBytes.h"
#include "auditoria/efd/CamposEfd.h"

namespace efd {

namespace {

using namespace layout;

// Must not return: callers index or convert the value right after their check, relying on it being
// well formed.
[[noreturn]] void Invalido(std::string_view causa, TCampoLayout campo, std::string_view valor) {
  CampoInvalido(causa, campo.nome, valor);
}

char Indicador(const TCamposRegistro& r, TCampoLayout campo) {
  std::string_view v = r.Campo(campo);
  if (v != "0" && v != "1") Invalido("indicador inválido", campo, v);
  return v[0];
}

// IND_OPER of a C100 whose COD_SIT is already read: 06 and 07 may leave it empty.
char Operacao(const TCamposRegistro& r, std::uint8_t codSit) {
  // Even for these two the field must exist: an empty one gives '\0', but a line that ends before
  // it still throws.
  bool opcional = codSit == kSitComplementar || codSit == kSitComplementarExtemporaneo;
  if (opcional && r.Campo(kC100IndOper).empty()) return '\0';
  return Indicador(r, kC100IndOper);
}

// The field is there, whatever it holds (read once the fields it depends on are).
void Presente(const TCamposRegistro& r, TCampoLayout campo) {
  static_cast<void>(r.Campo(campo));
}

std::uint8_t Situacao(const TCamposRegistro& r, TCampoLayout campo) {
  std::string_view v = r.Campo(campo);
  // Comparing as text is sound because both sides are two digits, so text order equals numeric
  // order.
  if (!SoDigitos(v, 2) || v > CodigoSituacao(kSitMaximo)) Invalido("situação inválida", campo, v);
  // "07" gives 0 * 10 + 7 = 7.
  return static_cast<std::uint8_t>((v[0] - '0') * 10 + (v[1] - '0'));
}

template <std::size_t N>
TCampoCurto<N> Curto(std::string_view v, TCampoLayout campo, bool exato) {
  // The size is checked before the fixed-size field is built; without `exato` a shorter or empty
  // text passes.
  if (v.size() > N || (exato && v.size() != N)) Invalido("tamanho inválido", campo, v);
  return TCampoCurto<N>(v);
}

TCampoCurto<44> Chave(std::string_view v, TCampoLayout campo) {
  // An empty key is accepted here whatever the COD_SIT; it then matches no document.
  if (!v.empty() && !SoDigitosELetras(v, 44)) Invalido("chave inválida", campo, v);
  return TCampoCurto<44>(v);
}

TCampoCurto<9> NumeroSat(std::string_view v, TCampoLayout campo) {
  // Called only for its check: the number is dropped and the text kept as written, leading zeros
  // included.
  if (!v.empty()) NumeroEfd(v, campo.nome, 9);
  return TCampoCurto<9>(v);
}

// Date and value of a document that took effect; the others carry neither.
// A 06, 07 or 08 may leave either empty: then it is absent.
void DataEValor(TDocumentoEfd& d, const TCamposRegistro& r, TCampoLayout data, TCampoLayout valor) {
  // Needs d.codSit already set; date and value then keep their initial state, and whatever the
  // line holds there is not checked.
  if (SituacaoSemEfeito(d.codSit)) return;
  bool opcionais = SituacaoSoIdentificacao(d.codSit);
  std::string_view dt = opcionais ? r.Opcional(data) : r.Campo(data);
  std::string_view vl = opcionais ? r.Opcional(valor) : r.Campo(valor);
  // Only an optional field is skipped when empty; a required one goes to the parser even if empty.
  if (!opcionais || !dt.empty()) d.data = DataEfd(dt, data.nome);
  if (!opcionais || !vl.empty()) d.valor = ValorEfd(vl, valor.nome);
}

}  // namespace

TCamposRegistro::TCamposRegistro(std::string_view linha, std::size_t ultimo) {
  // The size test refuses a lone "|", whose single bar would pass as both first and last.
  if (linha.size() < 2 || linha.front() != '|' || linha.back() != '|')
    throw ECampoEfd(std::string("o registro não está entre '|'"));
  std::size_t inicio = 1;
  ParaCadaOcorrencia(linha, '|', [&](std::size_t barra) {
    // The opening bar ends no field. In "|C100|0|" the bar at 5 yields "C100" and the one at 7
    // yields "0".
    if (barra == 0) return true;
    campos_[quantidade_++] = linha.substr(inicio, barra - inicio);
    inicio = barra + 1;
    // Stops the scan at the last field wanted, and keeps the writes within campos_ on an overlong
    // line.
    return quantidade_ < std::min(ultimo, kMaximo);
  });
}

std::string_view TCamposRegistro::Campo(TCampoLayout campo) const {
  // Field numbers start at 1. A field that is present but empty is returned as empty; only a
  // missing one throws.
  if (campo.numero > quantidade_)
    throw ECampoEfd("o registro " + std::string(campos_[0]) + " termina antes de " +
                    std::string(campo.nome) + " (campo " + std::to_string(campo.numero) + ")");
  return campos_[campo.numero - 1];
}

// Unlike Campo, makes no difference between a missing field and an empty one.
std::string_view TCamposRegistro::Opcional(TCampoLayout campo) const {
  std::size_t i = campo.numero - 1;
  return i < quantidade_ ? campos_[i] : std::string_view();
}

TAberturaEfd Ler0000(std::string_view linha) {
  TCamposRegistro r(linha, k0000Cnpj.numero);
  TAberturaEfd a;
  std::string_view versao = r.Campo(k0000CodVer);
  if (!SoDigitos(versao, 3)) Invalido("versão inválida", k0000CodVer, versao);
  a.versao = versao;
  std::string_view finalidade = r.Campo(k0000CodFin);
  if (finalidade != "0" && finalidade != "1")
    Invalido("finalidade inválida", k0000CodFin, finalidade);
  a.finalidade = finalidade == "1" ? kFinSubstituto : kFinOriginal;
  a.dtIni = DataEfd(r.Campo(k0000DtIni), k0000DtIni.nome);
  a.dtFin = DataEfd(r.Campo(k0000DtFin), k0000DtFin.nome);
  // Equal dates pass, as a period of one day.
  if (a.dtFin < a.dtIni) Invalido("DT_FIN anterior a DT_INI", k0000DtFin, r.Campo(k0000DtFin));
  a.nome = Latin1ParaTexto(r.Campo(k0000Nome));
  std::string_view cnpj = r.Campo(k0000Cnpj);
  // An empty CNPJ passes and is stored empty.
  if (!cnpj.empty() && !FormatoCnpj(cnpj)) Invalido("CNPJ inválido", k0000Cnpj, cnpj);
  a.cnpj = cnpj;
  return a;
}

TDocumentoEfd LerC100(std::string_view linha) {
  TCamposRegistro r(linha, kC100VlDoc.numero);
  TDocumentoEfd d;
  d.registro = TRegistroEfd::C100;
  // COD_SIT is not known yet, so only presence is tested; a line cut this early is then reported
  // by its first missing field.
  Presente(r, kC100IndOper);
  d.indEmit = Indicador(r, kC100IndEmit);
  d.codMod = Curto<2>(r.Campo(kC100CodMod), kC100CodMod, true);
  d.codSit = Situacao(r, kC100CodSit);
  // Must follow the line that sets codSit, as must DataEValor below.
  d.indOper = Operacao(r, d.codSit);
  d.serie = Curto<3>(r.Campo(kC100Ser), kC100Ser, false);
  d.numero = NumeroEfd(r.Campo(kC100NumDoc), kC100NumDoc.nome, 9);
  d.chave = Chave(r.Opcional(kC100ChvNfe), kC100ChvNfe);
  DataEValor(d, r, kC100DtDoc, kC100VlDoc);
  return d;
}

TDocumentoEfd LerC800(std::string_view linha) {
  TCamposRegistro r(linha, kC800ChvCfe.numero);
  TDocumentoEfd d;
  d.registro = TRegistroEfd::C800;
  d.codMod = Curto<2>(r.Campo(kC800CodMod), kC800CodMod, true);
  d.codSit = Situacao(r, kC800CodSit);
  d.numero = NumeroEfd(r.Campo(kC800NumCfe), kC800NumCfe.nome, 9);
  d.nrSat = NumeroSat(r.Opcional(kC800NrSat), kC800NrSat);
  d.chave = Chave(r.Opcional(kC800ChvCfe), kC800ChvCfe);
  DataEValor(d, r, kC800DtDoc, kC800VlCfe);
  return d;
}

TResumoCFe LerC860(std::string_view linha) {
  TCamposRegistro r(linha, kC860DocFim.numero);
  if (r.Campo(kC860CodMod) != "59") Invalido("modelo inválido", kC860CodMod, r.Campo(kC860CodMod));
  TResumoCFe c;
  c.nrSat = NumeroEfd(r.Campo(kC860NrSat), kC860NrSat.nome, 9);
  c.data = DataEfd(r.Campo(kC860DtDoc), kC860DtDoc.nome);
  c.docIni = NumeroEfd(r.Campo(kC860DocIni), kC860DocIni.nome, 9);
  c.docFim = NumeroEfd(r.Campo(kC860DocFim), kC860DocFim.nome, 9);
  // DOC_INI 120 with DOC_FIM 120 is a range of one number; 120 with 118 is refused.
  if (c.docFim < c.docIni)
    Invalido("DOC_FIM anterior a DOC_INI", kC860DocFim, r.Campo(kC860DocFim));
  return c;
}

std::size_t Ler9999(std::string_view linha) {
  TCamposRegistro r(linha, k9999QtdLin.numero);
  return NumeroEfd(r.Campo(k9999QtdLin), k9999QtdLin.nome, 9);
}

}  // namespace efd
