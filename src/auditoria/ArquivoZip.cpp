/*
 * Opens an archive read-only through libzip, lists its members filtered by name and reads one
 * member at a time whole into memory. The constructor either holds an open handle or throws, so
 * the other methods use the handle without checking it. A listing gives the Indice that Ler takes,
 * and libzip's failures leave as EFOpenError with a cause in Portuguese. Without TESSARIN_ZIP the
 * constructor always throws, and the other methods are there only to satisfy the linker.
 */
#include "auditoria/ArquivoZip.h"

#include <cerrno>

#include "auditoria/ListaAuditoria.h"

#include "run/ListaArquivos.h"
#include "xml/Erros.h"
#include "xml/Texto.h"

#ifdef TESSARIN_ZIP
#include <zip.h>
#endif

namespace auditoria {

#ifdef TESSARIN_ZIP

namespace {

// libzip's failure in our words (its own texts are English).
std::string Causa(const zip_error_t* erro) {
  switch (zip_error_code_zip(erro)) {
    case ZIP_ER_NOZIP:
      return "não é um arquivo zip";
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
      return "o arquivo zip está incompleto ou inconsistente";
    case ZIP_ER_CRC:
      return "o conteúdo está corrompido (CRC não confere)";
    case ZIP_ER_ZLIB:
      return "o conteúdo compactado está corrompido";
    case ZIP_ER_COMPNOTSUPP:
      return "método de compressão não suportado";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "protegido por senha";
    case ZIP_ER_MEMORY:
      return "faltou memória";
    case ZIP_ER_NOENT:
      return "o arquivo não existe";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
      // For these three codes the real reason is the system's errno, which libzip keeps beside its
      // own code.
      switch (zip_error_code_system(erro)) {
        case ENOENT:
          return "o arquivo não existe";
        case EACCES:
        case EPERM:
          return "sem permissão para ler";
        default:
          return "falha de leitura do disco (erro " + std::to_string(zip_error_code_system(erro)) +
                 ")";
      }
    default:
      return "o arquivo zip não pôde ser lido (erro " + std::to_string(zip_error_code_zip(erro)) +
             " da libzip)";
  }
}

// Names ending in ".zip", any case.
bool Compactado(const std::string& nome) {
  // Only the last part of the stored name is matched: "lote/a.zip" is tested as "a.zip".
  return CombinaMascaraZip(std::filesystem::path(nome).filename());
}

}  // namespace

struct TArquivoZip::Impl {
  zip_t* zip = nullptr;
};

namespace {
// Windows paths are wide: libzip's own source for them reaches every name.
zip_t* AbrirZip(const std::filesystem::path& caminho, zip_error_t* erro) {
#ifdef _WIN32
  // Start 0 and length -1 take the whole file.
  zip_source_t* fonte = zip_source_win32w_create(caminho.c_str(), 0, -1, erro);
  if (!fonte) return nullptr;
  zip_t* zip = zip_open_from_source(fonte, ZIP_RDONLY, erro);
  // An opened archive owns its source and frees it; after a failed open the source is still ours
  // to free.
  if (!zip) zip_source_free(fonte);
  return zip;
#else
  int codigo = 0;
  zip_t* zip = zip_open(caminho.c_str(), ZIP_RDONLY, &codigo);
  // zip_open gives a bare code, while Causa needs a zip_error_t. The conversion also picks up
  // errno, so no call that could change errno may come between the two.
  if (!zip) zip_error_init_with_code(erro, codigo);
  return zip;
#endif
}
}  // namespace

TArquivoZip::TArquivoZip(const std::filesystem::path& caminho)
    : impl_(std::make_unique<Impl>()), nome_(CaminhoUtf8(caminho)) {
  zip_error_t e;
  zip_error_init(&e);
  impl_->zip = AbrirZip(caminho, &e);
  if (!impl_->zip) {
    // The text is built before zip_error_fini releases the error it is read from.
    std::string causa = Causa(&e);
    zip_error_fini(&e);
    throw EFOpenError("Não foi possível abrir o arquivo zip \"" + nome_ + "\": " + causa);
  }
  zip_error_fini(&e);
}

TArquivoZip::~TArquivoZip() {
  // zip_discard closes without trying to write anything back, which suits an archive opened only
  // for reading.
  if (impl_ && impl_->zip) zip_discard(impl_->zip);
}

std::vector<TArquivoZip::TMembro> TArquivoZip::MembrosXml() const {
  return Membros([](const std::string& nome) {
    return run::CombinaMascaraXml(std::filesystem::path(nome).filename());
  });
}

std::vector<TArquivoZip::TMembro> TArquivoZip::MembrosCompactados() const {
  return Membros(Compactado);
}

std::vector<TArquivoZip::TMembro> TArquivoZip::Membros(bool (*aceito)(const std::string&)) const {
  std::vector<TMembro> r;
  zip_int64_t n = zip_get_num_entries(impl_->zip, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* nome = zip_get_name(impl_->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!nome) continue;
    std::string s = nome;
    // Zip archives store a folder as an entry whose name ends in "/".
    if (s.empty() || s.back() == '/') continue;
    if (!aceito(s)) continue;
    // Indice is the place in the archive, not in the returned list: from "a/", "a/x.xml", "b.txt",
    // "c.xml" the XML listing gives 1 and 3.
    r.push_back({static_cast<std::uint64_t>(i), std::move(s)});
  }
  return r;
}

std::string TArquivoZip::Ler(std::uint64_t indice) const {
  // Looks the name up again by index for the message, with "?" when libzip has none for it.
  auto falha = [&](const std::string& causa) {
    const char* nome = zip_get_name(impl_->zip, indice, ZIP_FL_ENC_GUESS);
    return EFOpenError("Não foi possível ler \"" + nome_ + "/" + (nome ? nome : "?") +
                       "\": " + causa);
  };
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(impl_->zip, indice, 0, &st) != 0)
    throw falha(Causa(zip_get_error(impl_->zip)));
  // The size the archive declares, when it has one, refuses a large member before anything is
  // decompressed. It is only a claim, so the loop below counts the bytes as well.
  if ((st.valid & ZIP_STAT_SIZE) && st.size > kMaiorMembro) throw falha("membro maior que 256 MiB");
  zip_file_t* f = zip_fopen_index(impl_->zip, indice, 0);
  if (!f) throw falha(Causa(zip_get_error(impl_->zip)));
  std::string bytes;
  char bloco[65536];
  for (;;) {
    zip_int64_t lidos = zip_fread(f, bloco, sizeof bloco);
    if (lidos < 0) {
      // The error belongs to the open member, so its cause is taken before zip_fclose frees it.
      std::string causa = Causa(zip_file_get_error(f));
      zip_fclose(f);
      throw falha(causa);
    }
    if (lidos == 0) break;
    // Tested before appending, so bytes never grows past the limit; a member of exactly
    // kMaiorMembro bytes is still accepted.
    if (bytes.size() + static_cast<std::uint64_t>(lidos) > kMaiorMembro) {
      zip_fclose(f);
      throw falha("membro maior que 256 MiB");
    }
    bytes.append(bloco, static_cast<std::size_t>(lidos));
  }
  zip_fclose(f);
  return bytes;
}

#else

// Empty, but it has to be defined: unique_ptr needs the complete type to destroy impl_.
struct TArquivoZip::Impl {};

TArquivoZip::TArquivoZip(const std::filesystem::path& caminho) : nome_(CaminhoUtf8(caminho)) {
  throw EFOpenError("Não foi possível abrir o arquivo zip \"" + nome_ +
                    "\": esta compilação não lê arquivos zip");
}

TArquivoZip::~TArquivoZip() = default;

std::vector<TArquivoZip::TMembro> TArquivoZip::MembrosXml() const {
  return {};
}

std::vector<TArquivoZip::TMembro> TArquivoZip::MembrosCompactados() const {
  return {};
}

std::string TArquivoZip::Ler(std::uint64_t) const {
  return {};
}

#endif

}  // namespace auditoria
