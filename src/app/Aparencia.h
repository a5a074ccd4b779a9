#pragma once
// The look of the program on the system it runs on.

// On Windows the Vista style (styles/qwindowsvistastyle.dll beside the
// program) and the system's font; elsewhere Qt's choice, unchanged.
void AplicarAparenciaDoSistema();
