#include "nfe/NFeR.h"

namespace nfe {

void TNFeR::LerItens(std::string_view /*arquivo*/, char /*aspas*/) {}

}  // namespace nfe
