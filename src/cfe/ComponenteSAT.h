#pragma once
// The window's CF-e-SAT component: it owns the one sale document and the one
// cancellation document for its whole life. Loading consults nothing else of
// it.
#include "cfe/CFe.h"
#include "cfe/CFeCanc.h"

class TComponenteSAT {
 public:
  cfe::TCFe& CFe() { return CFe_; }
  cfecanc::TCFeCanc& CFeCanc() { return CFeCanc_; }

 private:
  cfe::TCFe CFe_;
  cfecanc::TCFeCanc CFeCanc_;
};
