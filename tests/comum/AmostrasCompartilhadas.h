#pragma once
// The real sample documents kept beside the repository (../shared/samples),
// never copied into it. A clone without that folder skips the tests that read
// it; TESSARIN_AMOSTRAS_OBRIGATORIAS=1 (set by CI) turns the absence into a
// failure, so CI cannot pass without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace amostras {

inline std::filesystem::path Pasta() {
  return std::filesystem::path(TESSARIN_SAMPLES_DIR).lexically_normal();
}

inline bool Obrigatorias() {
  const char* valor = std::getenv("TESSARIN_AMOSTRAS_OBRIGATORIAS");
  return valor && std::string_view(valor) == "1";
}

inline bool Presentes() {
  std::error_code erro;
  return std::filesystem::is_directory(Pasta(), erro);
}

inline std::string Ausencia() {
  return "pasta de amostras ausente: " + Pasta().string() +
         (Obrigatorias() ? " (exigida por TESSARIN_AMOSTRAS_OBRIGATORIAS=1)"
                         : " (testes pulados; TESSARIN_AMOSTRAS_OBRIGATORIAS=1 os exige)");
}

}  // namespace amostras

// Skips the calling test when the sample folder is absent, or fails it when
// the samples are required. Returns from the test body (or SetUp) at once.
#define EXIGIR_AMOSTRAS()                                           \
  do {                                                              \
    if (!amostras::Presentes()) {                                   \
      if (amostras::Obrigatorias()) FAIL() << amostras::Ausencia(); \
      GTEST_SKIP() << amostras::Ausencia();                         \
    }                                                               \
  } while (0)

namespace amostras {

// A test fixture whose every test reads the samples.
class TesteComAmostras : public ::testing::Test {
 protected:
  void SetUp() override { EXIGIR_AMOSTRAS(); }
};

}  // namespace amostras
