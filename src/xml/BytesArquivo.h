#pragma once
// The raw bytes of a file or a stream, for the loaders of every document kind.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>

// The largest file read whole, as an archive's member is capped: a larger one
// (or one that grows past it while read) raises EFOpenError naming the file
// and its size, instead of taking that much memory.
inline constexpr std::uint64_t kMaiorArquivoLido = 256ull << 20;

// Every byte of the file, in a buffer of its exact size. A file that cannot
// be opened or read raises EFOpenError naming the path and the cause.
std::string LerBytesDoArquivo(const std::filesystem::path& caminho);
// The same for a file a folder's listing found to be a regular file, on the
// same road: four system calls cost less here than one submission to a ring
// of asynchronous reads. Something else put in its place meanwhile (a pipe)
// is read whole, as LerBytesDoArquivo reads it.
std::string LerBytesDeArquivoRegular(const std::filesystem::path& caminho);
// Every byte of the stream from its start (from where it stands when it
// cannot seek). A failing read raises Exception.
std::string LerBytesDoFluxo(std::istream& fluxo);
