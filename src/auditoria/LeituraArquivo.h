#pragma once
// Reads one file of an audit: decides by its content what it holds and
// takes from it the documents, events, voiding or summary it carries. Never
// throws for the file's content: an unreadable file becomes "erro" with the
// message the readers give.
#include <memory>
#include <string_view>
#include <vector>

#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

struct TLeituraArquivo {
  TArquivoAuditado Arquivo;
  // Situation from the document alone: autorizada, cancelada (protNFe
  // 101/151, with its evidence), denegada, sem-protocolo or outra. Arquivo
  // indexes are left for the caller to set.
  std::vector<TDocumentoAuditado> Documentos;
};

// Keeps the document components between files, as a run does.
class TLeitorArquivos {
 public:
  TLeitorArquivos();
  ~TLeitorArquivos();
  TLeitorArquivos(const TLeitorArquivos&) = delete;
  TLeitorArquivos& operator=(const TLeitorArquivos&) = delete;

  TLeituraArquivo Ler(const TFonte& fonte, std::string_view bytes);

 private:
  struct Componentes;
  std::unique_ptr<Componentes> c_;
};

// The file's or member's bytes; the last archive opened stays open for the
// next member. Throws EFOpenError naming the file and the cause.
class TLeitorFontes {
 public:
  TLeitorFontes();
  ~TLeitorFontes();
  std::string Ler(const TFonte& fonte);

 private:
  struct Zip;
  std::unique_ptr<Zip> zip_;
};

// The situation an NF-e protocol's cStat gives: 100 and 150 autorizada, 101
// and 151 cancelada, 110, 205, 301, 302 and 303 denegada, any other outra.
TSituacao SituacaoDoCStat(int cStat);

}  // namespace auditoria
