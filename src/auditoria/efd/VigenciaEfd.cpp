// Which of the files given take part: an EFD file is replaced by its
// substitute (COD_FIN 1) and by a later file of the same CNPJ, period and
// COD_FIN.
#include <map>
#include <tuple>

#include "auditoria/efd/ComparacaoEfd.h"

namespace efd {

std::vector<TVigenciaArquivo> VigenciaDosArquivos(std::span<const TArquivoEfd> efds) {
  std::vector<TVigenciaArquivo> vigencia(efds.size());
  // The files of one CNPJ and period, in the order given. A file without a
  // 0000 or with a CPF (empty CNPJ) stands alone.
  std::map<std::tuple<std::string, TDateTime, TDateTime>, std::vector<std::size_t>> grupos;
  for (std::size_t a = 0; a < efds.size(); ++a)
    if (const auto& ab = efds[a].abertura; ab && !ab->cnpj.empty())
      grupos[{ab->cnpj, ab->dtIni, ab->dtFin}].push_back(a);
  for (const auto& [periodo, arquivos] : grupos) {
    std::size_t vale = arquivos.back();
    for (std::size_t a : arquivos)
      if (efds[a].abertura->finalidade == kFinSubstituto) vale = a;
    std::uint8_t finalidade = efds[vale].abertura->finalidade;
    for (std::size_t a : arquivos)
      if (a != vale)
        vigencia[a] = {efds[a].abertura->finalidade == finalidade ? TEstadoArquivo::Repetido
                                                                  : TEstadoArquivo::Substituido,
                       vale};
  }
  return vigencia;
}

}  // namespace efd
