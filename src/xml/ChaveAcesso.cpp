/*
 * Reduces access keys and CNPJs to comparable text and checks their modulo 11 digits. One template
 * does the filtering for wide and narrow text, and the public functions differ only in where they
 * start and stop. The validators do no filtering themselves, so punctuated or lower-case input has
 * to go through the text functions first.
 */
#include "xml/ChaveAcesso.h"

namespace {

bool Digito(char32_t c) {
  return c >= '0' && c <= '9';
}

bool Letra(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char32_t Maiuscula(char32_t c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

bool CaractereDeChave(char c) {
  return Digito(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z');
}

// Appends to `saida` the digits and letters of `texto` from its first digit
// on (from its start when `doPrimeiroDigito` is false), up to `limite`.
template <typename Caractere>
void Acrescentar(std::basic_string_view<Caractere> texto, std::basic_string<Caractere>& saida,
                 bool doPrimeiroDigito, std::size_t limite) {
  bool comecou = !doPrimeiroDigito;
  for (Caractere c : texto) {
    // Going through the unsigned type keeps a byte above 127 from sign-extending: 0xC3 becomes
    // 195, neither digit nor letter, and is dropped.
    auto u = static_cast<char32_t>(static_cast<std::make_unsigned_t<Caractere>>(c));
    comecou = comecou || Digito(u);
    if (!comecou || !(Digito(u) || Letra(u))) continue;
    // The limit counts what `saida` already held on entry, not just what this call appends.
    if (saida.size() >= limite) return;
    saida.push_back(static_cast<Caractere>(Maiuscula(u)));
  }
}

}  // namespace

Texto TextoDaChave(TextoView chave) {
  Texto r;
  Acrescentar(chave, r, true, Texto::npos);
  return r;
}

std::string TextoDaChave(std::string_view chave) {
  std::string r;
  Acrescentar(chave, r, true, std::string::npos);
  return r;
}

void AcrescentarTextoDaChave(std::string_view chave, std::string& saida, std::size_t limite) {
  Acrescentar(chave, saida, true, limite);
}

std::string TextoDoCnpj(std::string_view cnpj) {
  std::string r;
  Acrescentar(cnpj, r, false, std::string::npos);
  return r;
}

std::optional<char> DigitoModulo11(std::string_view caracteres) {
  unsigned soma = 0, peso = 2;
  for (auto c = caracteres.rbegin(); c != caracteres.rend(); ++c) {
    if (!CaractereDeChave(*c)) return std::nullopt;
    soma += static_cast<unsigned>(*c - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  // For "12" the sum is 2*2 + 1*3 = 7, so the digit is 11 - 7 = '4'.
  unsigned resto = soma % 11;
  return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

// The length test must come first, since back() needs a non-empty text. An empty optional equals
// no character, so a bad character gives false.
bool ChaveValida(std::string_view chave) {
  return chave.size() == kComprimentoChave &&
         DigitoModulo11(chave.substr(0, kComprimentoChave - 1)) == chave.back();
}

bool CnpjValido(std::string_view cnpj) {
  return cnpj.size() == kComprimentoCnpj && DigitoModulo11(cnpj.substr(0, 12)) == cnpj[12] &&
         DigitoModulo11(cnpj.substr(0, 13)) == cnpj[13];
}
