#include "nfe/NFeR.h"

namespace nfe {

void TNFeR::LerGruposFinais() {}

}  // namespace nfe
