/*
 * Lets one paint request of the window through per frame and swallows the others in an event
 * filter. Iniciar opens the first frame, NovoQuadro opens the next once the interval has passed,
 * and Terminar lifts the limit; the last two post a swallowed request again, so the latest state
 * still gets painted.
 */
#include "app/LimiteQuadros.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// As a child of the window, the filter is deleted with it.
TLimiteQuadros::TLimiteQuadros(QWidget* janela, int intervaloMs)
    : QObject(janela), janela_(janela), intervaloMs_(intervaloMs) {
  janela_->installEventFilter(this);
}

void TLimiteQuadros::Iniciar() {
  limitando_ = true;
  quadroAberto_ = true;
  relogio_.start();
  inicioQuadro_ = 0;
}

bool TLimiteQuadros::NovoQuadro() {
  if (!limitando_) return true;
  const qint64 agora = relogio_.elapsed();
  if (agora - inicioQuadro_ < intervaloMs_) return false;
  inicioQuadro_ = agora;
  quadroAberto_ = true;
  PedirPinturaAdiada();
  return true;
}

bool TLimiteQuadros::Terminar() {
  const bool limitava = limitando_;
  limitando_ = false;
  PedirPinturaAdiada();
  return limitava;
}

void TLimiteQuadros::PedirPinturaAdiada() {
  if (!adiada_) return;
  adiada_ = false;
  // The window's repaint manager sent its request already and waits for it.
  QCoreApplication::postEvent(janela_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool TLimiteQuadros::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == janela_ && limitando_ && evento->type() == QEvent::UpdateRequest) {
    if (!quadroAberto_) {
      adiada_ = true;
      return true;
    }
    // This request uses up the frame; later ones wait for NovoQuadro or Terminar.
    quadroAberto_ = false;
  }
  return QObject::eventFilter(objeto, evento);
}
