#include "auditoria/Auditoria.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "auditoria/Achados.h"
#include "auditoria/ChavesInvalidas.h"
#include "auditoria/LeituraArquivo.h"

namespace auditoria {

namespace {

// Documents each key once: a later copy replaces the kept one only when it
// carries a protocol the kept one lacks; every copy's file is listed.
class Documentos {
 public:
  explicit Documentos(TResultadoAuditoria& r) : r_(r) {}

  void Adicionar(TDocumentoAuditado d) {
    if (d.chave.empty()) {  // nothing to match it by
      r_.Documentos.push_back(std::move(d));
      return;
    }
    auto [it, novo] = indice_.try_emplace(d.chave, r_.Documentos.size());
    if (novo) {
      r_.Documentos.push_back(std::move(d));
      return;
    }
    TDocumentoAuditado& mantido = r_.Documentos[it->second];
    auto [dup, primeira] = duplicadas_.try_emplace(d.chave, r_.Duplicadas.size());
    if (primeira) r_.Duplicadas.push_back({d.chave, {mantido.Arquivo}});
    r_.Duplicadas[dup->second].Arquivos.push_back(d.Arquivo);
    if (mantido.situacao == stSemProtocolo && d.situacao != stSemProtocolo) mantido = std::move(d);
  }

 private:
  TResultadoAuditoria& r_;
  std::unordered_map<std::string, std::size_t> indice_;
  std::unordered_map<std::string, std::size_t> duplicadas_;
};

TArquivoAuditado ArquivoComErro(const TFonte& fonte, std::string mensagem) {
  TArquivoAuditado a;
  a.Fonte = fonte;
  a.Tipo = tqErro;
  a.Erro = std::move(mensagem);
  return a;
}

}  // namespace

TResultadoAuditoria Auditar(const TListaAuditoria& lista, const TOpcoesAuditoria& opcoes) {
  TResultadoAuditoria r;
  r.Pastas = lista.Pastas;
  r.ComBanco = opcoes.Livros != nullptr;
  if (opcoes.Livros) opcoes.Livros->Preparar();
  for (const auto& [fonte, mensagem] : lista.ArquivosIlegiveis)
    r.Arquivos.push_back(ArquivoComErro(fonte, mensagem));

  TLeitorFontes fontes;
  TLeitorArquivos leitor;
  Documentos documentos(r);
  const std::size_t total = lista.Fontes.size();
  for (std::size_t i = 0; i < total; ++i) {
    if (opcoes.Cancelar && opcoes.Cancelar->load()) {
      r.Cancelada = true;
      break;
    }
    const TFonte& fonte = lista.Fontes[i];
    const std::size_t indice = r.Arquivos.size();
    try {
      std::string bytes = fontes.Ler(fonte);
      TLeituraArquivo lido = leitor.Ler(fonte, bytes);
      r.Arquivos.push_back(std::move(lido.Arquivo));
      for (TDocumentoAuditado& d : lido.Documentos) {
        d.Arquivo = indice;
        documentos.Adicionar(std::move(d));
      }
    } catch (const std::exception& e) {  // the file or member could not be read
      r.Arquivos.push_back(ArquivoComErro(fonte, e.what()));
    }
    if (opcoes.Progresso) opcoes.Progresso(i + 1, total);
  }
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i)
    if (r.Arquivos[i].Tipo == tqErro) r.Erros.push_back(i);

  AcharChavesInvalidas(r);
  MarcarCancelamentos(r);
  AcharEventosSemDocumento(r);
  AcharConflitosNumeracao(r);
  AcharLacunas(r);
  AcharInutilizacoesComDocumento(r);
  AcharAnomaliasDaReforma(r);
  // In the order of their files, whichever step found each.
  std::stable_sort(r.Anomalias.begin(), r.Anomalias.end(),
                   [](const TAnomalia& a, const TAnomalia& b) { return a.Arquivo < b.Arquivo; });
  if (opcoes.Livros) Conciliar(r, *opcoes.Livros);
  Totalizar(r);
  return r;
}

}  // namespace auditoria
