#pragma once
// libxlsxwriter formats its numbers (cell values, widths, margins) with the C
// library's printf, which follows LC_NUMERIC: on a pt_BR desktop "149.08"
// would be written "149,08" and read back as 149. While one of these lives,
// the calling thread formats numbers in the C locale; the process's locale
// and the other threads are left as they are.
namespace exportacao {

class TNumerosSemLocale {
 public:
  TNumerosSemLocale();
  ~TNumerosSemLocale();
  TNumerosSemLocale(const TNumerosSemLocale&) = delete;
  TNumerosSemLocale& operator=(const TNumerosSemLocale&) = delete;

 private:
  struct Estado;
  Estado* estado_;
};

}  // namespace exportacao
