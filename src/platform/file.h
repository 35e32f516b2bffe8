// Unbuffered files.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/path.h"

namespace vesk {

struct SystemFile;

struct FileCloser {
    void operator()(SystemFile* file) const;
};

// Tests false when the file could not be opened.
using File = std::unique_ptr<SystemFile, FileCloser>;

// All three open for reading and writing, at the start. The first puts a new, empty file in place of one that exists.
// Where others can write to the folder (POSIX), a name that cannot be taken back is left alone and nothing is made,
// and the second opens only a plain file of the user's own that has no other name.
File sys_CreateFile(const FilePath& path);
File sys_OpenFile(const FilePath& path);
// A new file in the user's temporary folder, whose name goes into `path`.
File sys_CreateTempFile(const char* prefix, FilePath& path);
// The same, but gone once it is closed, also where the process dies first: it has no name left once it is made, or,
// where the system needs one for as long as the file is open, loses it at its close.
File sys_CreateScratchFile(const char* prefix);
void sys_DeleteFile(const FilePath& path);

// The number of bytes read, which is less than asked for only at the end of the file or after an error.
size_t sys_ReadFile(const File& file, std::span<uint8_t> destination);
bool sys_WriteFile(const File& file, std::span<const uint8_t> bytes);
bool sys_SeekFile(const File& file, uint64_t offset);
uint64_t sys_FileSize(const File& file);

}  // namespace vesk
