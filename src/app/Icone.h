#pragma once
// The program's icon, drawn in code so that the window and the installed
// desktop entry share one drawing without an image plugin.
#include <QImage>

// A sheet with ruled lines and a check mark, `lado` pixels square, transparent around.
QImage DesenharIcone(int lado);
