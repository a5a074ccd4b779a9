#pragma once
// Positions of the fields read, numbered as the EFD ICMS/IPI practical guide
// numbers them (field 01 is REG). The first fields of 0000, C100, C800 and
// C860 are the same in every layout version since 2009; see the README for
// the versions checked.
#include <cstddef>
#include <string_view>

namespace efd::layout {

struct TCampoLayout {
  std::size_t numero;
  std::string_view nome;
};

// |0000|COD_VER|COD_FIN|DT_INI|DT_FIN|NOME|CNPJ|CPF|UF|IE|COD_MUN|IM|SUFRAMA|IND_PERFIL|IND_ATIV|
inline constexpr TCampoLayout k0000CodVer{2, "COD_VER"};
inline constexpr TCampoLayout k0000CodFin{3, "COD_FIN"};
inline constexpr TCampoLayout k0000DtIni{4, "DT_INI"};
inline constexpr TCampoLayout k0000DtFin{5, "DT_FIN"};
inline constexpr TCampoLayout k0000Nome{6, "NOME"};
inline constexpr TCampoLayout k0000Cnpj{7, "CNPJ"};

// |C100|IND_OPER|IND_EMIT|COD_PART|COD_MOD|COD_SIT|SER|NUM_DOC|CHV_NFE|DT_DOC|DT_E_S|VL_DOC|
//  IND_PGTO|VL_DESC|VL_ABAT_NT|VL_MERC|IND_FRT|VL_FRT|VL_SEG|VL_OUT_DA|VL_BC_ICMS|VL_ICMS|
//  VL_BC_ICMS_ST|VL_ICMS_ST|VL_IPI|VL_PIS|VL_COFINS|VL_PIS_ST|VL_COFINS_ST|
inline constexpr TCampoLayout kC100IndOper{2, "IND_OPER"};
inline constexpr TCampoLayout kC100IndEmit{3, "IND_EMIT"};
inline constexpr TCampoLayout kC100CodMod{5, "COD_MOD"};
inline constexpr TCampoLayout kC100CodSit{6, "COD_SIT"};
inline constexpr TCampoLayout kC100Ser{7, "SER"};
inline constexpr TCampoLayout kC100NumDoc{8, "NUM_DOC"};
inline constexpr TCampoLayout kC100ChvNfe{9, "CHV_NFE"};
inline constexpr TCampoLayout kC100DtDoc{10, "DT_DOC"};
inline constexpr TCampoLayout kC100VlDoc{12, "VL_DOC"};

// |C800|COD_MOD|COD_SIT|NUM_CFE|DT_DOC|VL_CFE|VL_PIS|VL_COFINS|CNPJ_CPF|NR_SAT|CHV_CFE|VL_DESC|
//  VL_MERC|VL_OUT_DA|VL_ICMS|VL_PIS_ST|VL_COFINS_ST|
inline constexpr TCampoLayout kC800CodMod{2, "COD_MOD"};
inline constexpr TCampoLayout kC800CodSit{3, "COD_SIT"};
inline constexpr TCampoLayout kC800NumCfe{4, "NUM_CFE"};
inline constexpr TCampoLayout kC800DtDoc{5, "DT_DOC"};
inline constexpr TCampoLayout kC800VlCfe{6, "VL_CFE"};
inline constexpr TCampoLayout kC800NrSat{10, "NR_SAT"};
inline constexpr TCampoLayout kC800ChvCfe{11, "CHV_CFE"};

// |C860|COD_MOD|NR_SAT|DT_DOC|DOC_INI|DOC_FIM|
inline constexpr TCampoLayout kC860CodMod{2, "COD_MOD"};
inline constexpr TCampoLayout kC860NrSat{3, "NR_SAT"};
inline constexpr TCampoLayout kC860DtDoc{4, "DT_DOC"};
inline constexpr TCampoLayout kC860DocIni{5, "DOC_INI"};
inline constexpr TCampoLayout kC860DocFim{6, "DOC_FIM"};

// |9999|QTD_LIN|
inline constexpr TCampoLayout k9999QtdLin{2, "QTD_LIN"};

}  // namespace efd::layout
