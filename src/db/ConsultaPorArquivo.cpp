/*
 * Answers each lookup with a query of its own: Consultar makes sure there is an attachment, then
 * runs ConsultarConectada under the connection's time limit, which binds the text, opens a cursor
 * and fetches at most one row.
 */
#include "db/ConsultaPorArquivo.h"

#include <vector>

#include "db/ClienteFirebird.h"
#include "db/Coluna.h"
#include "db/Parametro.h"

namespace db {

// No ORDER BY: the deciding row is the one the server reaches first, and the batch lookup's read
// relies on that same order.
const char* const kSqlConsulta =
    "SELECT N.SEQUENCIAL, N.DATA, N.NUMERONOTAFISCAL, N.TOTALGERALNOTA "
    "FROM NOTASENTRADASESAIDAS N WHERE N.CHAVENFE CONTAINING :CHAVENFE";

void ConsultaPorArquivo::IniciarApuracao() {
  conexao_.DescartarSeInativa();
}

std::optional<Currency> ConsultaPorArquivo::Consultar(TextoView textoConsulta) {
  conexao_.GarantirConexao();
  return conexao_.Aguardar([&] { return ConsultarConectada(textoConsulta); });
}

std::optional<Currency> ConsultaPorArquivo::ConsultarConectada(TextoView textoConsulta) {
  Firebird::ITransaction* transacao = conexao_.Transacao();
  const Comando& c = conexao_.Preparar(kSqlConsulta);
  std::string texto = TextoDoParametro(textoConsulta, ComprimentoDoParametro(c.entrada));
  std::vector<unsigned char> entrada = MensagemComTexto(c.entrada, texto);
  Coluna total = DescreverColuna(c.saida, "TOTALGERALNOTA");
  return ChamarFirebird([&] {
    StatusFirebird st;
    std::vector<unsigned char> linha(c.saida->getMessageLength(st.w()));
    Firebird::IResultSet* cursor =
        c.instrucao->openCursor(st.w(), transacao, c.entrada, entrada.data(), c.saida, 0);
    try {
      bool achou = cursor->fetchNext(st.w(), linha.data()) == Firebird::IStatus::RESULT_OK;
      std::optional<Currency> valor;
      if (achou) valor = LerComoCurrency(linha.data(), total);
      cursor->close(st.w());
      return valor;
    } catch (...) {
      // A close() that succeeds already frees the cursor, so release() belongs only to the path
      // where something threw, close() itself included.
      cursor->release();
      throw;
    }
  });
}

}  // namespace db
