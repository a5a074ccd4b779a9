#include "run/MemoriaProcesso.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARIN_MALLOC_DO_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TESSARIN_MALLOC_DO_ASAN
#endif

// A block of a large file's size, once freed, stays with the process for the
// next file instead of going back to the system.
TEST(ManterMemoriaEntreArquivos, KeepsALargeFreedBlockForTheNextFile) {
#ifdef TESSARIN_MALLOC_DO_ASAN
  GTEST_SKIP() << "AddressSanitizer replaces glibc's malloc, whose free blocks this measures";
#endif
  ManterMemoriaEntreArquivos();
  constexpr std::size_t kBloco = 8 * 1024 * 1024;
  const std::size_t livreAntes = mallinfo2().fordblks;
  void* bloco = std::malloc(kBloco);
  ASSERT_NE(bloco, nullptr);
  static_cast<volatile char*>(bloco)[kBloco - 1] = 1;
  std::free(bloco);
  EXPECT_GE(mallinfo2().fordblks, livreAntes + kBloco);
}
#endif

}  // namespace
