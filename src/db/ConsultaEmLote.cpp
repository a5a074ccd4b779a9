#include "db/ConsultaEmLote.h"

#include <algorithm>
#include <string>

#include "db/ClienteFirebird.h"
#include "db/CodificacaoTexto.h"
#include "db/Coluna.h"
#include "db/ConsultaPorArquivo.h"
#include "db/LinhasEmOrdem.h"
#include "db/Parametro.h"

namespace db {

const char* const kSqlLeituraLote =
    "SELECT N.CHAVENFE, N.TOTALGERALNOTA FROM NOTASENTRADASESAIDAS N";

void ConsultaEmLote::IniciarApuracao() {
  conexao_.DescartarSeInativa();
  conexao_.GarantirConexao();
  conexao_.Aguardar([&] {
    // The length comes from the per-file query, not from the batch one, which has no parameter;
    // both lookups thus cut a long text at the same place.
    comprimentoParametro_ = ComprimentoDoParametro(conexao_.Preparar(kSqlConsulta).entrada);
    LerLancamentos();
  });
  // Set after the read has returned, so a failed first read leaves it false and the next lookup
  // reads again.
  lido_ = true;
}

void ConsultaEmLote::LerLancamentos() {
  indice_ = IndiceChaves();
  totais_.clear();
  totaisInvalidos_.clear();
  Firebird::ITransaction* transacao = conexao_.Transacao();
  const Comando& c = conexao_.Preparar(kSqlLeituraLote);
  Coluna chave = DescreverColuna(c.saida, "CHAVENFE");
  Coluna total = DescreverColuna(c.saida, "TOTALGERALNOTA");
  ExigirNumerica(total);
  // Taking a row is this thread's only work: the fetch is the longest step
  // of a run on many cores, and another thread keeps up with it.
  const unsigned comprimento = ChamarFirebird([&] {
    StatusFirebird st;
    return c.saida->getMessageLength(st.w());
  });
  LinhasEmOrdem linhas(comprimento,
                       [&](const unsigned char* linha) { Guardar(linha, chave, total); });
  ChamarFirebird([&] {
    StatusFirebird st;
    Firebird::IResultSet* cursor =
        c.instrucao->openCursor(st.w(), transacao, nullptr, nullptr, c.saida, 0);
    try {
      // Each row is a wait of its own: a long read is not cut, a silent server is.
      for (; cursor->fetchNext(st.w(), linhas.Vaga()) == Firebird::IStatus::RESULT_OK;
           conexao_.NovaEspera())
        linhas.Lida();
      cursor->close(st.w());
    } catch (...) {
      cursor->release();
      throw;
    }
  });
  linhas.Terminar();
}

void ConsultaEmLote::Guardar(const unsigned char* linha, const Coluna& chave, const Coluna& total) {
  auto texto = LerComoTexto(linha, chave);
  if (!texto) return;  // CONTAINING never matches a null key
  indice_.Adicionar(*texto);
  try {
    totais_.push_back(LerComoCurrency(linha, total));
  } catch (const EBancoDados& e) {
    // Raised only if a lookup lands on this row, as the per-file lookup does.
    totaisInvalidos_.emplace_back(totais_.size(), e.what());
    totais_.push_back(Currency());
  }
}

std::optional<Currency> ConsultaEmLote::Consultar(TextoView textoConsulta) {
  if (!lido_) IniciarApuracao();
  std::string texto = TextoDoParametro(textoConsulta, comprimentoParametro_);
  auto linha = indice_.PrimeiraLinha(texto);
  if (!linha) return std::nullopt;
  auto invalido = std::lower_bound(totaisInvalidos_.begin(), totaisInvalidos_.end(), *linha,
                                   [](const auto& i, std::size_t l) { return i.first < l; });
  if (invalido != totaisInvalidos_.end() && invalido->first == *linha)
    throw EBancoDados(invalido->second);
  return totais_[*linha];
}

void ConsultaEmLote::ParaCadaLancamento(std::size_t inicio, std::size_t fim,
                                        const TVisitante& visitante) const {
  // totaisInvalidos_ is in row order
  auto invalido = static_cast<std::size_t>(
      std::lower_bound(totaisInvalidos_.begin(), totaisInvalidos_.end(), inicio,
                       [](const auto& i, std::size_t l) { return i.first < l; }) -
      totaisInvalidos_.begin());
  for (std::size_t linha = inicio; linha < std::min(fim, indice_.Linhas()); ++linha) {
    bool cabe = true;
    if (invalido < totaisInvalidos_.size() && totaisInvalidos_[invalido].first == linha) {
      cabe = false;
      ++invalido;
    }
    visitante(indice_.ChaveDaLinha(linha),
              cabe ? std::optional<Currency>(totais_[linha]) : std::nullopt);
  }
}

// Counts reserved capacity, not elements in use; the error texts' own heap storage is left out.
std::size_t ConsultaEmLote::BytesUsados() const {
  return indice_.BytesUsados() + totais_.capacity() * sizeof(Currency) +
         totaisInvalidos_.capacity() * sizeof(totaisInvalidos_[0]);
}

}  // namespace db
