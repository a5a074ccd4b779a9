#pragma once
// Summary of a document's digital signature, shared by the NF-e, CF-e and
// cancellation models.
#include "xml/Texto.h"

class TSignature {
 public:
  Texto URI;
  Texto DigestValue;
  Texto SignatureValue;
  Texto X509Certificate;

  void Assign(const TSignature& origem) { *this = origem; }
  void Clear() { *this = TSignature(); }
};
