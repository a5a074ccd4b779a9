#include "run/MemoriaProcesso.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ManterMemoriaEntreArquivos() {
#if defined(__GLIBC__)
  // Blocks up to 32 MiB (the largest the library allows) come from the heap,
  // and the heap is not trimmed below 256 MiB of free space.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}

void DevolverMemoriaLivre() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
