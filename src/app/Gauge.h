#pragma once
// The progress gauge: a horizontal bar with its percentage as text,
// truncated rather than rounded (2 of 3 shows "66%").
#include <QProgressBar>

class TGauge : public QProgressBar {
  Q_OBJECT

 public:
  explicit TGauge(QWidget* parent = nullptr);
  QString text() const override;
};
