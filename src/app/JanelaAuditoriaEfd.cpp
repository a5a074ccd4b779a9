// The audit window's "EFD" tab and the choice of the EFD files.
#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/JanelaAuditoria.h"
#include "exportacao/FormatoValor.h"

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString TituloGrupo(std::size_t grupo) {
  return QString::fromUtf8(exportacao::TituloGrupoEfd(static_cast<exportacao::TGrupoEfd>(grupo)));
}

}  // namespace

QWidget* TJanelaAuditoria::CriarAbaEfd() {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* conteudo = new QWidget;
  auto* layout = new QVBoxLayout(conteudo);
  auto* aviso = new QLabel(
      QStringLiteral(
          "Nenhum arquivo EFD: use \"Adicionar EFD…\" para comparar com a escrituração."),
      conteudo);
  aviso->setObjectName(QStringLiteral("AvisoSemEfd"));
  layout->addWidget(aviso);
  for (std::size_t i = 0; i < exportacao::kGruposEfd; ++i) {
    auto* titulo = new QLabel(QStringLiteral("<b>%1</b>").arg(TituloGrupo(i)), conteudo);
    titulo->setObjectName(QStringLiteral("TituloEfd_%1").arg(i));
    auto* lista = new QTreeWidget(conteudo);
    lista->setObjectName(QStringLiteral("Efd_%1").arg(i));
    lista->setRootIsDecorated(false);
    lista->setAlternatingRowColors(true);
    lista->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Linha"),
                            QStringLiteral("Chave"), QStringLiteral("Descrição"),
                            QStringLiteral("Quantidade"), QStringLiteral("Valor")});
    lista->setMinimumHeight(70);
    layout->addWidget(titulo);
    layout->addWidget(lista);
    listasEfd_.push_back(lista);
  }
  layout->addStretch(1);
  area->setWidget(conteudo);
  return area;
}

void TJanelaAuditoria::MostrarEfd() {
  std::vector<int> quantos(exportacao::kGruposEfd, 0);
  for (QTreeWidget* l : listasEfd_) l->clear();
  for (const exportacao::TLinhaEfd& l : exportacao::LinhasDaEfd(resultado_)) {
    auto* item = new QTreeWidgetItem(
        {Q(l.Arquivo), l.Linha ? QString::number(*l.Linha) : QString(), Q(l.Chave), Q(l.Descricao),
         l.Quantidade ? QString::number(*l.Quantidade) : QString(),
         l.Valor ? Q(exportacao::TextoDecimalAgrupado(*l.Valor)) : QString()});
    for (int c : {1, 4, 5}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(0, Q(l.Arquivo));
    listasEfd_[l.Grupo]->addTopLevelItem(item);
    ++quantos[l.Grupo];
  }
  const bool comEfd = resultado_.Efd.has_value();
  findChild<QLabel*>(QStringLiteral("AvisoSemEfd"))->setVisible(!comEfd);
  for (std::size_t i = 0; i < listasEfd_.size(); ++i) {
    auto* titulo = findChild<QLabel*>(QStringLiteral("TituloEfd_%1").arg(i));
    titulo->setText(QStringLiteral("<b>%1</b> (%2)").arg(TituloGrupo(i)).arg(quantos[i]));
    titulo->setVisible(comEfd);
    for (int c = 0; c < 6; ++c) listasEfd_[i]->resizeColumnToContents(c);
    // An empty list is only its title; the lists fit their rows.
    listasEfd_[i]->setVisible(quantos[i] > 0);
    listasEfd_[i]->setMinimumHeight(std::min(quantos[i], 12) * 22 + 30);
  }
}

void TJanelaAuditoria::AdicionarEfd() {
  if (Auditando()) return;
  const QStringList arquivos = dialogos_.EscolherArquivos(
      this, QStringLiteral("Arquivos da EFD ICMS/IPI"),
      QStringLiteral("EFD ICMS/IPI (*.txt *.TXT);;Todos os arquivos (*)"),
      PastaLembrada(QStringLiteral("efd"), pastas_.value(0)));
  if (arquivos.isEmpty()) return;
  LembrarPasta(QStringLiteral("efd"), QFileInfo(arquivos.first()).absolutePath());
  for (const QString& a : arquivos) {
    const QString absoluto = QDir(a).absolutePath();
    if (!efds_.contains(absoluto)) efds_ << absoluto;
  }
  Iniciar();
}
