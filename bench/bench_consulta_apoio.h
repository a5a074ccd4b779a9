#pragma once
// Booked tables of a given size on the Firebird test server, created once
// and kept between benchmark runs (bench_<rows>.fdb in the fixture folder).
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tests/db/apoio/BancoTeste.h"
#include "db/Conexao.h"

namespace bench {

// The 44 digits of the key of row i (0-based), as the EXECUTE BLOCK builds it.
inline std::u16string ChaveDaLinha(long i) {
  std::string meio = std::to_string(i), fim = std::to_string((i * 7919) % 1000000000);
  meio.insert(0, 9 - meio.size(), '0');
  fim.insert(0, 9 - fim.size(), '0');
  return Utf8ToTexto("35240112345678000190650" + meio + "1" + fim + "01");
}

// Path (as the server sees it) of a table of `linhas` booked rows; half the
// keys carry the "NFe" prefix. One server-side loop, not a round trip per row.
inline std::string BaseComLinhas(long linhas) {
  std::string pasta = teste::PastaDados();
  std::string final = pasta + "/bench_" + std::to_string(linhas) + ".fdb";
  if (std::filesystem::exists(final)) return final;
  std::string provisoria = pasta + "/bench_" + std::to_string(linhas) + "_criando.fdb";
  std::filesystem::remove(provisoria);
  {
    teste::Administrador admin(provisoria, true);
    admin.Executar(teste::CriarTabelaNotas("NUMERIC(15,2)"));
    admin.Executar(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K VARCHAR(60); BEGIN "
        "WHILE (I < " +
        std::to_string(linhas) +
        ") DO BEGIN "
        "K = '35240112345678000190650' || LPAD(I, 9, '0') || '1' || "
        "LPAD(MOD(CAST(I AS BIGINT) * 7919, 1000000000), 9, '0') || '01'; "
        "IF (MOD(I, 2) = 0) THEN K = 'NFe' || K; "
        "INSERT INTO NOTASENTRADASESAIDAS VALUES (:I, CURRENT_DATE, :I, :K, MOD(:I, 100000) / "
        "100.0); "
        "I = I + 1; END END");
  }
  std::filesystem::rename(provisoria, final);
  return final;
}

// A connection to the table of `linhas` rows, as the program makes it.
inline std::unique_ptr<db::Conexao> Conectar(long linhas) {
  auto c = std::make_unique<db::Conexao>(Utf8ToTexto(teste::ServidorComPorta()),
                                         Utf8ToTexto(BaseComLinhas(linhas)));
  c->ConectarNaPartida({teste::SenhaSysdba(), ""});
  return c;
}

// Peak resident memory of this process so far, in bytes.
inline double PicoDeMemoria() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return static_cast<double>(uso.ru_maxrss) * 1024.0;
}

}  // namespace bench
