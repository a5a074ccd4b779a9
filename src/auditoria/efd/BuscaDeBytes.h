#pragma once
// Finding every line feed of a block, and every '|' of a record. Lines and
// fields of an EFD file are short, so a byte search per line or field spends
// most of its time starting up; the fast path compares 64 bytes at a time and
// walks the bits of the matches. It must equal ParaCadaOcorrenciaSimples
// (memchr from each match to the next), which a differential test holds it to.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace efd {

// Calls visita(posicao) for each byte `procurado` of `bytes`, in order, until it returns false.
template <typename Visita>
void ParaCadaOcorrenciaSimples(std::string_view bytes, char procurado, Visita&& visita) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const void* achado = std::memchr(bytes.data() + i, procurado, bytes.size() - i);
    if (achado == nullptr) return;
    i = static_cast<std::size_t>(static_cast<const char*>(achado) - bytes.data());
    if (!visita(i)) return;
  }
}

template <typename Visita>
void ParaCadaOcorrencia(std::string_view bytes, char procurado, Visita&& visita) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i quebra = _mm_set1_epi8(procurado);
  auto mascara = [&](std::size_t deslocamento) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + deslocamento));
    return static_cast<std::uint64_t>(
        static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quebra))));
  };
  for (; i + 64 <= bytes.size(); i += 64) {
    std::uint64_t achados =
        mascara(i) | mascara(i + 16) << 16 | mascara(i + 32) << 32 | mascara(i + 48) << 48;
    for (; achados != 0; achados &= achados - 1)
      if (!visita(i + static_cast<std::size_t>(std::countr_zero(achados)))) return;
  }
#endif
  ParaCadaOcorrenciaSimples(bytes.substr(i), procurado,
                            [&](std::size_t p) { return visita(i + p); });
}

}  // namespace efd
