#pragma once
// A whole small file in one system call: open, read, a second read that must
// find the end, and close, linked in one io_uring submission on a ring of the
// calling thread. Folders of thousands of small files spend much of their
// reading time entering the kernel, four times per file on the plain road.
// Linux builds with liburing only.
#include <filesystem>
#include <optional>
#include <string>

struct TLeituraAnel {
  // Every byte of the file; empty when the ring could not answer (no ring,
  // a file it cannot open or read, larger than its buffer, or still growing).
  std::optional<std::string> bytes;
  // Bytes were taken from the file although it did not answer: read again,
  // the file must be a regular one for the read to start from its first byte.
  bool consumiu = false;
};

// Whether this thread has a ring: the kernel may lack or forbid io_uring.
bool AnelDisponivel();

// The file read through this thread's ring.
TLeituraAnel LerPeloAnel(const std::filesystem::path& caminho);

// Files of this size or more are left to the plain road.
inline constexpr std::size_t kMaiorLeituraAnel = 256 * 1024;
