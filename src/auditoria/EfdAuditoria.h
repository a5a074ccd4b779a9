#pragma once
// The audit compared with EFD ICMS/IPI files: the audited documents, the
// voidings found and, with the books, the booked keys without XML, matched
// against the records of the files read by efd::LerEfd.
//
//   TResultadoAuditoria r = Auditar(lista, opcoes);
//   CompararComEfd(r, {efd::LerEfd(a), efd::LerEfd(b)});  // fills r.Efd
#include <vector>

#include "auditoria/EmPartes.h"
#include "auditoria/ResultadoAuditoria.h"
#include "auditoria/efd/ComparacaoEfd.h"

namespace auditoria {

// Fills r.Efd with the files and the comparison. Documents of the test
// environment (ambiente 2) are left out: no EFD books them, so they stay
// without efd (SemEfd). Booked keys without XML (r.LancadasSemXml) take part
// as documents of the database only. A file left out for a later one of the
// same CNPJ, period and COD_FIN gets an error naming that file.
// Spread over `divisao`'s threads, it gives what it gives on one.
void CompararComEfd(TResultadoAuditoria& r, std::vector<efd::TArquivoEfd> arquivos,
                    const TDivisao& divisao = {});

}  // namespace auditoria
