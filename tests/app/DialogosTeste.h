#pragma once
// Answers the window's dialogs without a person and records what was shown.
#include <optional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "app/Dialogos.h"

struct TCaixaMostrada {
  bool erro = false;
  QString titulo, texto, detalhe;
};

class TDialogosTeste : public TDialogos {
 public:
  std::vector<TCaixaMostrada> caixas;
  QStringList instrucoes;              // of each folder browser shown
  QStringList iniciais, titulosPasta;  // its folder selected first, and its title ("" for none)
  QStringList respostas;               // folder answers in turn; none left, or a null one, cancels
  // Save dialogs: their titles, proposed paths and filters; answers as above.
  QStringList titulosSalvar, propostasSalvar, filtrosSalvar, respostasSalvar;

  void Mensagem(QWidget*, const QString& titulo, const QString& texto) override {
    caixas.push_back({false, titulo, texto, {}});
  }
  void Erro(QWidget*, const QString& titulo, const QString& texto,
            const QString& detalhe) override {
    caixas.push_back({true, titulo, texto, detalhe});
  }
  std::optional<QString> EscolherPasta(QWidget*, const QString& instrucao,
                                       const QString& inicial = {},
                                       const QString& titulo = {}) override {
    instrucoes.push_back(instrucao);
    iniciais.push_back(inicial);
    titulosPasta.push_back(titulo);
    const QString r = respostas.isEmpty() ? QString() : respostas.takeFirst();
    if (r.isNull()) return std::nullopt;
    return std::optional<QString>(r);
  }
  std::optional<QString> EscolherArquivoParaSalvar(QWidget*, const QString& titulo,
                                                   const QString& proposto,
                                                   const QString& filtro) override {
    titulosSalvar.push_back(titulo);
    propostasSalvar.push_back(proposto);
    filtrosSalvar.push_back(filtro);
    const QString r = respostasSalvar.isEmpty() ? QString() : respostasSalvar.takeFirst();
    if (r.isNull()) return std::nullopt;
    return std::optional<QString>(r);
  }
  // Open dialogs: their titles; answers in turn, none left cancels.
  QStringList titulosAbrir, pastasAbrir;
  QList<QStringList> respostasAbrir;
  QStringList EscolherArquivos(QWidget*, const QString& titulo, const QString&,
                               const QString& pasta = {}) override {
    titulosAbrir.push_back(titulo);
    pastasAbrir.push_back(pasta);
    return respostasAbrir.isEmpty() ? QStringList() : respostasAbrir.takeFirst();
  }
};
