#pragma once
// How the process keeps memory from one file to the next.

// A folder is read one file after another, each needing buffers of about its
// own size. The memory freed after a file is kept for the next one instead of
// going back to the system and being faulted in again page by page, which
// costs more than reading a large file. The process then holds on to what
// its largest file needed. Does nothing where the C library lacks the setting.
void ManterMemoriaEntreArquivos();

// Gives the memory freed in whole pages back to the system, when a large
// step is over whose memory the rest of the run will not reuse (the file
// list's sort keys, freed on one thread while the rows are made on others).
void DevolverMemoriaLivre();
