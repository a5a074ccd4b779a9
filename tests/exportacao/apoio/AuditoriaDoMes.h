#pragma once
// An audit of two stores with one of each exception the month-closing report
// lists, built by hand so that each row of the report is known:
//   store A (CNPJ kCnpjA, "Mercadinho São Jorge Ltda"), model 65 series 1:
//     1 conferida 10,00; 2 divergente 20,00 booked 21,00; 3 não lançada 30,00;
//     4 cancelled and booked 40,00; 5 cancelled, not booked 50,00;
//     a test-environment document (left out); number 6 missing;
//     key of 1 in two files; a booked key with no XML (12,34);
//     2 booked by its vNF 21,00 (vNFTot 20,00); 1 lacks in the EFD file
//   store B (CNPJ kCnpjB, "Padaria Boa Vista ME"), model 65 series 2:
//     7 conferida 70,00; 8 divergente 80,00 booked 79,50; number 8 again
//     under another key (conferida 81,00); 10..12 voided; a cancellation
//     event without its document; an anomaly with its key; 7's value differs
//     in the EFD (69,00)
//     (its file named under its folder)
//   of no store: an unreadable file, an anomaly without a key, an EFD line
//     that could not be read.
#include <string>

#include "auditoria/ResultadoAuditoria.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

namespace relatorio_teste {

using namespace auditoria;

inline const std::string kCnpjA = "11222333000181";
inline const std::string kCnpjB = "99888777000166";

// A key of 44 digits with the issuer in characters 7 to 20.
inline std::string Chave(const std::string& cnpj, int serie, long numero, char variante = '1') {
  std::string n = std::to_string(numero);
  std::string s = std::to_string(serie);
  return "3524" + std::string("06") + cnpj + "65" + std::string(3 - s.size(), '0') + s +
         std::string(9 - n.size(), '0') + n + variante + std::string(8, '0') + "0";
}

inline Currency Reais(std::int64_t centavos) {
  return Currency::FromRaw(centavos * 100);
}

inline TDocumentoAuditado Doc(std::size_t arquivo, const std::string& cnpj, const std::string& nome,
                              int serie, long numero, std::int64_t centavos, TSituacao situacao,
                              TConciliacao conciliacao, std::optional<std::int64_t> banco) {
  TDocumentoAuditado d;
  d.Arquivo = arquivo;
  d.Tipo = tqNFCe;
  d.chave = Chave(cnpj, serie, numero);
  d.cnpj_emitente = cnpj;
  d.nome_emitente = nome;
  d.modelo = 65;
  d.serie = serie;
  d.numero = numero;
  d.emissao = EncodeDate(2024, 6, 1 + static_cast<int>((numero - 1) % 30));  // June has 30 days
  d.valor = d.valor_nf = Reais(centavos);
  d.situacao = situacao;
  d.conciliacao = conciliacao;
  if (banco) {
    d.valor_banco = Reais(*banco);
    d.diferenca = d.valor - *d.valor_banco;
  }
  return d;
}

inline TResultadoAuditoria AuditoriaDoMes() {
  TResultadoAuditoria r;
  r.Pastas = {"/fiscal/loja-a", "/fiscal/loja-b"};
  r.ComBanco = true;
  const char* nomes[] = {"a/1.xml",  "a/2.xml",       "a/3.xml",       "a/4.xml",
                         "a/5.xml",  "a/teste.xml",   "a/1-copia.xml", "b/7.xml",
                         "b/8.xml",  "b/8-outra.xml", "b/inut.xml",    "/fiscal/loja-b/canc.xml",
                         "ruim.xml", "a/4-canc.xml"};
  for (const char* n : nomes) {
    TArquivoAuditado a;
    a.Fonte.Nome = n;
    a.Fonte.Caminho = std::string("/fiscal/") + n;
    a.Tipo = tqNFCe;
    r.Arquivos.push_back(a);
  }
  r.Arquivos[12].Tipo = tqErro;
  r.Arquivos[12].Erro = "O conteúdo não é XML";
  r.Erros = {12};
  const std::string a = "Mercadinho São Jorge Ltda", b = "Padaria Boa Vista ME";
  r.Documentos = {
      Doc(0, kCnpjA, a, 1, 1, 1000, stAutorizada, ccConferida, 1000),
      Doc(1, kCnpjA, a, 1, 2, 2000, stAutorizada, ccDivergente, 2100),
      Doc(2, kCnpjA, a, 1, 3, 3000, stAutorizada, ccNaoLancada, std::nullopt),
      Doc(3, kCnpjA, a, 1, 4, 4000, stCancelada, ccCanceladaLancada, 4000),
      Doc(4, kCnpjA, a, 1, 5, 5000, stCancelada, ccCancelada, std::nullopt),
      Doc(5, kCnpjA, a, 9, 1, 9900, stAutorizada, ccNaoLancada, std::nullopt),
      Doc(7, kCnpjB, b, 2, 7, 7000, stAutorizada, ccConferida, 7000),
      Doc(8, kCnpjB, b, 2, 8, 8000, stAutorizada, ccDivergente, 7950),
      Doc(9, kCnpjB, b, 2, 8, 8100, stAutorizada, ccConferida, 8100),
  };
  r.Documentos[5].ambiente = 2;
  r.Documentos[8].chave = Chave(kCnpjB, 2, 8, '2');
  r.Documentos[3].evidencia = TEvidencia{13, pvEvento};
  r.Duplicadas = {{r.Documentos[0].chave, {0, 6}}};
  r.ConflitosNumeracao = {
      {kCnpjB, 65, 2, 8, {r.Documentos[7].chave, r.Documentos[8].chave}, {7, 8}}};
  r.Lacunas = {{kCnpjA, 65, 1, 1, 6, 6, false, std::nullopt}, {kCnpjB, 65, 2, 1, 10, 12, true, 10}};
  r.LancadasSemXml = {{Chave(kCnpjA, 1, 20), Reais(1234)}};
  r.EventosSemDocumento = {{11, Chave(kCnpjB, 2, 30), "110111", 135}};
  r.LancadasPeloVnf = {{1, Reais(2100), Reais(2000), Reais(2100)}};
  r.Anomalias = {{9, r.Documentos[8].chave, anChaveInvalida, "dígito verificador errado"},
                 {12, "", anChaveInvalida, "sem chave de acesso"}};
  TEfdAuditoria e;
  efd::TArquivoEfd sped;
  sped.arquivo = "/fiscal/sped.txt";
  efd::TDocumentoEfd registro;
  registro.linha = 12;
  registro.valor = Reais(6900);
  sped.documentos.push_back(registro);
  sped.erros.push_back({"/fiscal/sped.txt", 3, T("campo DT_DOC inválido")});
  e.Arquivos.push_back(sped);
  e.Resultado.vigencia = {efd::TVigenciaArquivo{}};
  e.Resultado.xmlSemEscrituracao = {{0, 0}};
  e.Resultado.valorDivergente = {{6, {0, 0}, Reais(7000), Reais(6900)}};
  r.Efd = std::move(e);
  return r;
}

}  // namespace relatorio_teste
