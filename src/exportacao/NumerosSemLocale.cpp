/*
 * Switches the calling thread to the "C" locale on construction and puts the saved one back on
 * destruction, through the Windows runtime or POSIX locale objects. Objects must die in the thread
 * that made them, the latest first.
 */
#include "exportacao/NumerosSemLocale.h"

#include <clocale>
#include <string>

#include <locale.h>

namespace exportacao {

#ifdef _WIN32

// The C runtime keeps one locale per process unless a thread asks for its own.
struct TNumerosSemLocale::Estado {
  int modo = 0;
  std::string anterior;
};

TNumerosSemLocale::TNumerosSemLocale() : estado_(new Estado) {
  // Must come before setlocale, which would otherwise change the whole process.
  estado_->modo = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  if (const char* atual = std::setlocale(LC_NUMERIC, nullptr)) estado_->anterior = atual;
  std::setlocale(LC_NUMERIC, "C");
}

TNumerosSemLocale::~TNumerosSemLocale() {
  if (!estado_->anterior.empty()) std::setlocale(LC_NUMERIC, estado_->anterior.c_str());
  if (estado_->modo > 0) _configthreadlocale(estado_->modo);
  delete estado_;
}

#else

struct TNumerosSemLocale::Estado {
  locale_t c = static_cast<locale_t>(0);
  locale_t anterior = static_cast<locale_t>(0);
};

TNumerosSemLocale::TNumerosSemLocale() : estado_(new Estado) {
  estado_->c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (estado_->c) estado_->anterior = uselocale(estado_->c);
}

TNumerosSemLocale::~TNumerosSemLocale() {
  if (estado_->c) {
    // The thread leaves `c` first: a locale in use must not be freed.
    uselocale(estado_->anterior);
    freelocale(estado_->c);
  }
  delete estado_;
}

#endif

}  // namespace exportacao
