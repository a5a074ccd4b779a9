#pragma once
// Keeps a window's repaints to the rate a screen shows while a long task on
// its thread processes events after every step: the paint requests that come
// sooner are held back, and the latest state is painted at the next frame.
#include <QElapsedTimer>
#include <QObject>

class QWidget;

class TLimiteQuadros : public QObject {
 public:
  // Watches `janela`'s (a top-level window's) paint requests; 16 ms: ~60 frames a second.
  explicit TLimiteQuadros(QWidget* janela, int intervaloMs = 16);

  // From now on at most one repaint per interval.
  void Iniciar();
  // True once per interval, when a frame starts: the caller then does what is
  // worth doing only once per frame. A paint held back is requested again.
  bool NovoQuadro();
  // Repaints are free again; a paint held back is requested. False when it
  // was not limiting.
  bool Terminar();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void PedirPinturaAdiada();

  QWidget* janela_;
  const int intervaloMs_;
  QElapsedTimer relogio_;
  qint64 inicioQuadro_ = 0;
  bool limitando_ = false;
  bool quadroAberto_ = false;  // the frame has not painted yet
  bool adiada_ = false;        // a paint request was held back
};
