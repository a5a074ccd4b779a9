#pragma once
// A CNPJ as people write it: 12.345.678/0001-95, and the alphanumeric ones
// the same way (12.ABC.345/01DE-35).
#include <string>
#include <string_view>

// Fourteen digits or capital letters formatted; anything else as given.
std::string CnpjFormatado(std::string_view cnpj);
