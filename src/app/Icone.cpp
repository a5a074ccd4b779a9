/*
 * Paints the icon with vector shapes in fixed coordinates, scaled to the requested size, each
 * shape covering the ones before it.
 */
#include "app/Icone.h"

#include <QPainter>
#include <QPainterPath>

QImage DesenharIcone(int lado) {
  QImage img(lado, lado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Pen widths scale too: at 128 pixels the factor is 2 and the 2.5 outline becomes 5 pixels wide.
  p.scale(lado / 64.0, lado / 64.0);  // drawn on a 64 x 64 grid

  QPainterPath folha;
  folha.moveTo(12, 4);
  folha.lineTo(40, 4);
  folha.lineTo(52, 16);
  folha.lineTo(52, 60);
  folha.lineTo(12, 60);
  folha.closeSubpath();
  p.setPen(QPen(QColor(0x37, 0x47, 0x4f), 2.5));
  p.setBrush(QColor(0xfa, 0xfa, 0xfa));
  p.drawPath(folha);
  // The folded corner, filling the triangle inside the sheet's slanted edge.
  p.setBrush(QColor(0xcf, 0xd8, 0xdc));
  p.drawPolygon(QPolygonF({{40, 4}, {40, 16}, {52, 16}}));

  p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 3, Qt::SolidLine, Qt::RoundCap));
  for (int y : {24, 32, 40}) p.drawLine(QLineF(19, y, 45, y));

  p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({{24, 48}, {32, 55}, {50, 36}}));
  return img;
}
