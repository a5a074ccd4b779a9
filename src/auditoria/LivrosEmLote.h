#pragma once
// The books of an audit read by the batch lookup: every booked key and
// total read once, each document's key answered as `--lote` answers it.
#include "auditoria/Auditoria.h"
#include "db/ConsultaEmLote.h"

namespace auditoria {

class TLivrosEmLote : public TLivrosAuditoria {
 public:
  // `conexao` must outlive this object.
  explicit TLivrosEmLote(db::Conexao& conexao) : consulta_(conexao) {}

  void Preparar() override { consulta_.IniciarApuracao(); }
  std::optional<Currency> TotalLancado(std::string_view chave) override;
  std::vector<std::optional<Currency>> TotaisLancados(const std::vector<std::string_view>& chaves,
                                                      std::size_t partes) override;
  std::size_t Lancamentos() const override { return consulta_.Lancamentos(); }
  void ParaCadaLancamento(std::size_t inicio, std::size_t fim,
                          const TVisitante& visitante) const override {
    consulta_.ParaCadaLancamento(inicio, fim, visitante);
  }

  const db::ConsultaEmLote& Consulta() const { return consulta_; }

 private:
  db::ConsultaEmLote consulta_;
};

}  // namespace auditoria
