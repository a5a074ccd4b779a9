#pragma once
// Where the tests find their documents.
#include <filesystem>

inline std::filesystem::path Fixture(const char* nome) {
  return std::filesystem::path(TESSARIN_FIXTURES_DIR) / nome;
}

inline std::filesystem::path Amostra(const char* nome) {
  return std::filesystem::path(TESSARIN_SAMPLES_DIR) / nome;
}
