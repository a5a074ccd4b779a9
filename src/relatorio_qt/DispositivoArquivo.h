#pragma once
// A file as a QIODevice for QPdfWriter, which ignores failed writes: this
// device keeps the system's reason for the first one (a full disk, a size
// limit), so a report cut short is never taken for a complete one.
#include <QIODevice>
#include <filesystem>

namespace relatorio {

class TDispositivoArquivo : public QIODevice {
 public:
  // Opens the existing file `caminho` for writing, emptied, not through a link;
  // throws exportacao::EExportacao with the cause when it cannot.
  explicit TDispositivoArquivo(const std::filesystem::path& caminho);
  ~TDispositivoArquivo() override;
  bool isSequential() const override { return true; }

  // Closes the file; throws exportacao::EExportacao with the cause of the
  // first failed write, or of the close.
  void Concluir();

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* dados, qint64 tamanho) override;

 private:
  int descritor_ = -1;
  int erro_ = 0;  // errno of the first failure
};

}  // namespace relatorio
