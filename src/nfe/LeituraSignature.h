#pragma once
// The signature summary of any of the documents: the first signature values
// anywhere in the document text of the tag reader, or empty texts.
#include "nfe/Signature.h"
#include "xml/Leitor.h"

void LerSignature(TLeitor& leitor, TSignature& signature);
