#include "auditoria/efd/LeitorEfd.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include "auditoria/efd/BuscaDeBytes.h"
#include "auditoria/efd/CamposEfd.h"
#include "auditoria/efd/InterpretacaoRegistros.h"
#include "xml/Erros.h"

namespace efd {

namespace {

constexpr std::string_view kEncerramento = "|9999|";
constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// The UTF-16 form of a file's first bytes (by its byte-order mark, or by the
// zero byte beside its opening '|'); empty for a file of bytes.
std::string_view FormaUtf16(std::string_view inicio) {
  if (inicio.starts_with("\xFF\xFE") || inicio.starts_with(std::string_view("|\0", 2)))
    return "UTF-16 LE";
  if (inicio.starts_with("\xFE\xFF") || inicio.starts_with(std::string_view("\0|", 2)))
    return "UTF-16 BE";
  return {};
}

// The record 9999 up to the '|' closing QTD_LIN; empty while that '|' has not arrived.
std::string_view RegistroEncerramento(std::string_view linha) {
  // The search starts after the marker, so the bar found is the one closing field 2:
  // "|9999|12|ABC" gives "|9999|12|".
  std::size_t fim = linha.find('|', kEncerramento.size());
  return fim == std::string_view::npos ? std::string_view() : linha.substr(0, fim + 1);
}

bool Encerra(std::string_view linha) {
  return linha.starts_with(kEncerramento);
}

// The record 9999 with its QTD_LIN closed within the longest line taken: it
// ends the reading whatever follows on the same line.
bool Fecha(std::string_view linha) {
  // The cut matches the most that pendente_ ever holds, so a line is judged alike whether it came
  // whole or in pieces.
  return Encerra(linha) && !RegistroEncerramento(linha.substr(0, kLinhaMaxima + 1)).empty();
}

}  // namespace

TLeitorEfd::TLeitorEfd(std::filesystem::path arquivo, std::size_t documentosPrevistos) {
  resultado_.arquivo = std::move(arquivo);
  resultado_.documentos.reserve(documentosPrevistos);
}

bool TLeitorEfd::Consumir(std::string_view bloco) {
  if (fimDeLinhaDecidido_) return ConsumirLinhas(bloco);
  if (inicio_.empty() && DecidirFimDeLinha(bloco, false)) return ConsumirLinhas(bloco);
  inicio_.append(bloco);
  if (!DecidirFimDeLinha(inicio_, false)) return true;
  std::string inicio = std::move(inicio_);
  inicio_.clear();
  return ConsumirLinhas(inicio);
}

// Decides from the first line end of `inicio` (or from all of it at the end
// of the file, or once it passes the longest line) whether lines end in CR
// alone; false while that cannot be known yet.
bool TLeitorEfd::DecidirFimDeLinha(std::string_view inicio, bool fimDoArquivo) {
  if (!fimDoArquivo && inicio.size() < 2) return false;
  if (std::string_view forma = FormaUtf16(inicio); !forma.empty()) {
    utf16_ = true;
    resultado_.linhas = 1;
    Erro("o arquivo está codificado em " + std::string(forma) +
         "; a EFD ICMS/IPI é um texto ISO-8859-1");
    return fimDeLinhaDecidido_ = true;
  }
  std::size_t fim = inicio.substr(0, kLinhaMaxima + 2).find_first_of("\r\n");
  if (fim == std::string_view::npos || fim + 1 == inicio.size()) {
    if (!fimDoArquivo && inicio.size() <= kLinhaMaxima + 1) return false;
  } else if (inicio[fim] == '\r' && inicio[fim + 1] != '\n') {
    fimDeLinha_ = '\r';
  }
  return fimDeLinhaDecidido_ = true;
}

bool TLeitorEfd::ConsumirLinhas(std::string_view bloco) {
  if (utf16_) return false;
  std::size_t inicio = 0;
  ParaCadaOcorrencia(bloco, fimDeLinha_, [&](std::size_t fim) {
    std::string_view parte = bloco.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (pendente_.empty() && !longa_) {
      Linha(parte);
    } else {
      Pendente(parte);
      if (!resultado_.encerrado) Linha(pendente_);
      pendente_.clear();
      longa_ = false;
    }
    return !resultado_.encerrado;
  });
  if (!resultado_.encerrado && inicio < bloco.size()) Pendente(bloco.substr(inicio));
  return !resultado_.encerrado;
}

void TLeitorEfd::Pendente(std::string_view parte) {
  // Past this test pendente_ holds at most kLinhaMaxima bytes, as a longer one is cleared below,
  // so the subtraction cannot wrap.
  if (longa_) return;
  // One byte past the limit is enough to know the line is too long.
  pendente_.append(parte.substr(0, kLinhaMaxima + 1 - pendente_.size()));
  // A signature may follow 9999 without a line end for a long stretch.
  if (Fecha(pendente_)) {
    Linha(pendente_);
    pendente_.clear();
  } else if (pendente_.size() > kLinhaMaxima) {
    longa_ = true;
    pendente_.clear();
  }
}

TArquivoEfd TLeitorEfd::Concluir() {
  if (!fimDeLinhaDecidido_) {
    std::string inicio = std::move(inicio_);
    DecidirFimDeLinha(inicio, true);
    ConsumirLinhas(inicio);
  }
  if (utf16_) return std::move(resultado_);
  if (!resultado_.encerrado && (!pendente_.empty() || longa_)) Linha(pendente_);
  if (resultado_.linhas == 0)
    Erro("o arquivo está vazio");
  else if (!resultado_.encerrado)
    Erro("o arquivo termina sem o registro 9999");
  return std::move(resultado_);
}

void TLeitorEfd::Linha(std::string_view linha) {
  std::size_t numero = ++resultado_.linhas;
  if (longa_) return Erro("linha com mais de " + std::to_string(kLinhaMaxima) + " bytes");
  if (Fecha(linha) || (Encerra(linha) && linha.size() <= kLinhaMaxima)) return Encerramento(linha);
  if (linha.size() > kLinhaMaxima)
    return Erro("linha com mais de " + std::to_string(kLinhaMaxima) + " bytes");
  if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
  if (numero == 1 && linha.starts_with(kMarcaUtf8)) linha.remove_prefix(kMarcaUtf8.size());
  bool registro = linha.size() >= 6 && linha[0] == '|' && linha[5] == '|';
  if (numero == 1 && !(registro && linha.substr(1, 4) == "0000"))
    return Erro("o arquivo não começa pelo registro 0000");
  if (!registro && (linha.empty() || linha[0] != '|'))
    return Erro("linha fora do formato \"|REG|...|\"");
  if (registro) Registro(linha.substr(1, 4), linha);
}

void TLeitorEfd::Registro(std::string_view tipo, std::string_view linha) {
  try {
    if (tipo == "C100") {
      resultado_.documentos.push_back(LerC100(linha));
    } else if (tipo == "C800") {
      resultado_.documentos.push_back(LerC800(linha));
    } else if (tipo == "C860") {
      resultado_.resumoCFe = true;
      resultado_.resumos.push_back(LerC860(linha));
      resultado_.resumos.back().linha = resultado_.linhas;
      return;
    } else if (tipo == "0000") {
      if (resultado_.linhas != 1) return Erro("registro 0000 fora da primeira linha");
      resultado_.abertura = Ler0000(linha);
      resultado_.abertura->linha = 1;
      return;
    } else {
      return;
    }
    resultado_.documentos.back().linha = resultado_.linhas;
  } catch (const ECampoEfd& e) {
    Erro("registro " + std::string(tipo) + ": " + e.what());
  }
}

void TLeitorEfd::Encerramento(std::string_view linha) {
  // Set before the count is read, so a 9999 with a bad QTD_LIN still ends the reading and Concluir
  // does not report it as missing.
  resultado_.encerrado = true;
  try {
    std::string_view registro = RegistroEncerramento(linha);
    std::size_t informadas = Ler9999(registro.empty() ? linha : registro);
    // linhas already includes the 9999 line itself.
    if (informadas != resultado_.linhas)
      Erro("o registro 9999 informa " + std::to_string(informadas) + " linhas e o arquivo tem " +
           std::to_string(resultado_.linhas));
  } catch (const ECampoEfd& e) {
    Erro(std::string("registro 9999: ") + e.what());
  }
}

void TLeitorEfd::Erro(std::string_view causaUtf8) {
  resultado_.erros.push_back({resultado_.arquivo, resultado_.linhas, Utf8ToTexto(causaUtf8)});
}

namespace {

[[noreturn]] void FalhaAoLer(const std::filesystem::path& caminho, std::error_code causa) {
  throw EFOpenError(T("Não foi possível ler o arquivo EFD \"") + CaminhoParaTexto(caminho) +
                    T("\": ") + Utf8ToTexto(causa.message()));
}

}  // namespace

TArquivoEfd LerEfd(const std::filesystem::path& arquivo) {
  std::error_code ec;
  // On Linux a directory may open as a stream and fail only when read, so it is refused
  // beforehand.
  if (std::filesystem::is_directory(arquivo, ec))
    FalhaAoLer(arquivo, std::make_error_code(std::errc::is_a_directory));
  // Cleared so that an error left by an earlier call is not given as the cause; EIO stands in when
  // the opening sets none.
  errno = 0;
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) FalhaAoLer(arquivo, std::error_code(errno ? errno : EIO, std::generic_category()));
  // A document with its items takes about a kilobyte of the file: sizing the
  // list from there spares the copies and fresh pages of twenty doublings.
  std::uintmax_t tamanho = std::filesystem::file_size(arquivo, ec);
  TLeitorEfd leitor(arquivo, ec ? 0 : static_cast<std::size_t>(tamanho / 1024));
  std::vector<char> bloco(kBlocoLeitura);
  while (entrada) {
    entrada.read(bloco.data(), static_cast<std::streamsize>(bloco.size()));
    auto lidos = static_cast<std::size_t>(entrada.gcount());
    // The last read usually comes up short and sets the fail state, yet its bytes still have to be
    // consumed; only bad() means a real read error.
    if (entrada.bad()) FalhaAoLer(arquivo, std::make_error_code(std::errc::io_error));
    if (!leitor.Consumir({bloco.data(), lidos})) break;
  }
  return leitor.Concluir();
}

TArquivoEfd LerEfdDeBytes(std::string_view bytes, const std::filesystem::path& nome,
                          std::size_t tamanhoBloco) {
  TLeitorEfd leitor(nome);
  // A step of 0 would never advance the loop; this one takes everything in a single turn, as
  // substr stops at the end.
  if (tamanhoBloco == 0) tamanhoBloco = bytes.size() + 1;
  for (std::size_t i = 0; i < bytes.size(); i += tamanhoBloco)
    if (!leitor.Consumir(bytes.substr(i, tamanhoBloco))) break;
  return leitor.Concluir();
}

}  // namespace efd
