// Build tool: writes the icon as a PNG for the desktop entry.
#include <cstdio>

#include <QString>

#include "app/Icone.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tessarin-icone SIZE FILE.png\n");
    return 2;
  }
  const int lado = QString::fromLocal8Bit(argv[1]).toInt();
  if (lado <= 0 || !DesenharIcone(lado).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "tessarin-icone: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
