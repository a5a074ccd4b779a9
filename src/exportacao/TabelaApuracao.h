#pragma once
// The rows of a reconciliation run as an exportable table, columns
// Arquivo;Número;Série;Chave;Valor;Valor lançado;Diferença;OK;Conciliação.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exportacao/TabelaExportavel.h"
#include "run/LeitorDocumento.h"
#include "run/TabelaXML.h"

namespace exportacao {

inline constexpr std::string_view kTituloApuracao = "Conciliação de arquivos XML";

// "NFC-e", "SAT - VENDAS", "SAT - CANCELAMENTOS": the kind as the window names it.
std::string NomeTipo(run::TTipoApuracao tipo);

// The run's rows in the order given. Diferença is Valor minus Valor lançado,
// both empty when no booked row was found; OK is the row's "SIM" or "NÃO"
// (as the grid shows it), or "ERRO" for a file that could not be read;
// Conciliação, the status summarised, is "conferida", "divergente", "não
// lançada" or "erro".
TTabelaExportavel TabelaDaApuracao(const std::vector<run::TLinhaXML>& linhas,
                                   const std::filesystem::path& pasta, run::TTipoApuracao tipo,
                                   const TDataHora& dataHora);

// "conciliacao-<folder's name>-<aaaa-mm-dd>.<extensao>", with characters that
// file names cannot hold replaced by "_".
std::string NomeArquivoProposto(const std::filesystem::path& pasta, const TDataHora& data,
                                std::string_view extensao);

}  // namespace exportacao
