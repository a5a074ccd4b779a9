#pragma once
// The per-kind loaders of a run on the real document components: the NF-e
// component's document set and the SAT component's sale and cancellation.
#include "cfe/ComponenteSAT.h"
#include "nfe/NFeNotasFiscais.h"
#include "run/Apuracao.h"
#include "run/LeitorDocumento.h"

namespace run {

// NF-e / NFC-e: the first document of the set.
class TLeitorNFe : public TLeitorDocumento {
 public:
  explicit TLeitorNFe(nfe::TComponenteNFe& componente) : componente_(componente) {}
  void Carregar(const std::filesystem::path& arquivo) override;
  TCamposDocumento Campos() const override;

 private:
  nfe::TComponenteNFe& componente_;
};

class TLeitorCFeVenda : public TLeitorDocumento {
 public:
  explicit TLeitorCFeVenda(TComponenteSAT& componente) : componente_(componente) {}
  void Carregar(const std::filesystem::path& arquivo) override;
  TCamposDocumento Campos() const override;

 private:
  TComponenteSAT& componente_;
};

// The cancellation's own identifier in Chave; the cancelled sale's key looked up.
class TLeitorCFeCancelamento : public TLeitorDocumento {
 public:
  explicit TLeitorCFeCancelamento(TComponenteSAT& componente) : componente_(componente) {}
  void Carregar(const std::filesystem::path& arquivo) override;
  TCamposDocumento Campos() const override;

 private:
  TComponenteSAT& componente_;
};

// The window's document components (NF-e set for model NFC-e, SAT) with the
// loaders of the three kinds on them.
class TComponentesDocumento : public TFonteLeitores {
 public:
  TComponentesDocumento() = default;
  TComponentesDocumento(const TComponentesDocumento&) = delete;
  TComponentesDocumento& operator=(const TComponentesDocumento&) = delete;

  TLeitoresDocumento Leitores() override {
    return {leitorNFe_, leitorCFeVenda_, leitorCFeCancelamento_};
  }

  nfe::TComponenteNFe NFE;
  TComponenteSAT SAT;

 private:
  TLeitorNFe leitorNFe_{NFE};
  TLeitorCFeVenda leitorCFeVenda_{SAT};
  TLeitorCFeCancelamento leitorCFeCancelamento_{SAT};
};

// Components of their own for each reading thread of a run.
TFabricaLeitores FabricaComponentesDocumento();

}  // namespace run
