// Whole files, as the kept things need them: read with a size limit, written
// to a new file beside the old one, synced and renamed over it, so that a
// crash leaves the old file or the new one and never half of either.
#ifndef PELMORA_KEEP_FILE_H
#define PELMORA_KEEP_FILE_H

#include <cstddef>
#include <string>

#include "core/bytes.h"

enum FileRead { FILE_READ, FILE_ABSENT, FILE_UNREADABLE, FILE_TOO_LARGE };

FileRead readWholeFile(const std::string& path, std::size_t most, Bytes* bytes);

// Makes the folder first if need be. False when anything failed; the old
// file is then as it was.
bool writeWholeFile(const std::string& path, const Bytes& bytes);

// The folder and those above it, each 0700 when made here.
bool makeFolders(const std::string& path);

#endif
