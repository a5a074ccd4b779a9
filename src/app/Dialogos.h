#pragma once
// The window's only ways of asking the user something: message boxes and the
// folder browser. Tests answer them through their own implementation.
#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

class TDialogos {
 public:
  virtual ~TDialogos() = default;
  // A message box without an icon ("Falha na conexão!!!").
  virtual void Mensagem(QWidget* dono, const QString& titulo, const QString& texto) = 0;
  // An error box with the error icon; `detalhe` (may be empty) as informative text.
  virtual void Erro(QWidget* dono, const QString& titulo, const QString& texto,
                    const QString& detalhe) = 0;
  // The folder browser with `instrucao` above the tree (and as its title,
  // unless `titulo` is given), `inicial` selected when given; nothing when cancelled.
  virtual std::optional<QString> EscolherPasta(QWidget* dono, const QString& instrucao,
                                               const QString& inicial = {},
                                               const QString& titulo = {}) = 0;
  // The save dialog titled `titulo`, proposing `proposto` (a path), listing
  // `filtro`; the chosen path, nothing when cancelled. Without an
  // implementation of its own a set of dialogs saves nothing.
  virtual std::optional<QString> EscolherArquivoParaSalvar(QWidget* dono, const QString& titulo,
                                                           const QString& proposto,
                                                           const QString& filtro) {
    (void)dono, (void)titulo, (void)proposto, (void)filtro;
    return std::nullopt;
  }
  // The open dialog titled `titulo`, listing `filtro`, opening in `pasta`
  // (when given), taking one or more files; empty when cancelled (and without
  // an implementation of its own).
  virtual QStringList EscolherArquivos(QWidget* dono, const QString& titulo, const QString& filtro,
                                       const QString& pasta = {}) {
    (void)dono, (void)titulo, (void)filtro, (void)pasta;
    return {};
  }
};

// The real boxes and browser, modal on `dono`.
class TDialogosQt : public TDialogos {
 public:
  void Mensagem(QWidget* dono, const QString& titulo, const QString& texto) override;
  void Erro(QWidget* dono, const QString& titulo, const QString& texto,
            const QString& detalhe) override;
  std::optional<QString> EscolherPasta(QWidget* dono, const QString& instrucao,
                                       const QString& inicial = {},
                                       const QString& titulo = {}) override;
  std::optional<QString> EscolherArquivoParaSalvar(QWidget* dono, const QString& titulo,
                                                   const QString& proposto,
                                                   const QString& filtro) override;
  QStringList EscolherArquivos(QWidget* dono, const QString& titulo, const QString& filtro,
                               const QString& pasta = {}) override;
};
