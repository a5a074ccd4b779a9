// Program entry: the one window over the real components; the message loop
// runs until it is closed.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/Aparencia.h"
#include "app/ComponentesQuorvel.h"
#include "app/Dialogos.h"
#include "app/Icone.h"
#include "app/TraducaoQt.h"
#include "app/UTessarin.h"
#include "run/MemoriaProcesso.h"

int main(int argc, char* argv[]) {
  ManterMemoriaEntreArquivos();
  QApplication Tessarin(argc, argv);
  AplicarAparenciaDoSistema();
  QApplication::setApplicationName(QStringLiteral("Tessarin"));
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(DesenharIcone(64))));
  CarregarTraducaoQt(Tessarin);
  TComponentesQuorvel componentes;
  TDialogosQt dialogos;
  TFrmTessarin FrmTessarin(componentes, dialogos);
  FrmTessarin.show();
  return QApplication::exec();
}
