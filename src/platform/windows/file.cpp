/*
 * Wraps Win32 file handles in File objects that close themselves. Every opening goes through
 * openFile, while reading and writing share one loop that runs until all bytes are through or a
 * call fails or moves none. For a temporary file the system first chooses a name, and a function
 * passed in then opens it.
 */
#include "platform/file.h"

#include <windows.h>

#include <algorithm>

namespace vesk {
namespace {

// A single call takes its size as a 32-bit DWORD, so a larger buffer goes in pieces: 2.5 GiB takes
// three calls.
constexpr size_t kLargestTransfer = 0x40000000;

File openFile(const FilePath& path, DWORD disposition, DWORD sharing = 0, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    const HANDLE handle =
        CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | sharing, nullptr,
                    disposition, flags, nullptr);
    // CreateFileA reports failure with a value that is not null, which File would take for an open
    // file.
    return File(handle == INVALID_HANDLE_VALUE ? nullptr : static_cast<SystemFile*>(handle));
}

// A name in the user's temporary folder; choosing it makes an empty file of that name, which `open` opens again.
template <class Open>
File openTempFile(const char* prefix, FilePath& path, Open&& open) {
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder || GetTempFileNameA(folder, prefix, 0, path.text) == 0) return {};
    File file = open(path);
    // Otherwise the empty file that came with the name would stay behind.
    if (!file) DeleteFileA(path.text);
    return file;
}

template <class Byte, class Transfer>
size_t transferAll(const File& file, std::span<Byte> bytes, Transfer transfer) {
    size_t done = 0;
    for (DWORD count = 0; done < bytes.size(); done += count) {
        const auto piece = DWORD(std::min(bytes.size() - done, kLargestTransfer));
        // A read at the end of the file succeeds with a count of 0, so without that test the loop
        // would never end.
        if (!transfer(file.get(), &bytes[done], piece, &count, nullptr) || count == 0) break;
    }
    return done;
}

}  // namespace

void FileCloser::operator()(SystemFile* file) const { CloseHandle(file); }

File sys_CreateFile(const FilePath& path) { return openFile(path, CREATE_ALWAYS); }

File sys_OpenFile(const FilePath& path) { return openFile(path, OPEN_EXISTING); }

File sys_CreateTempFile(const char* prefix, FilePath& path) { return openTempFile(prefix, path, sys_CreateFile); }

File sys_CreateScratchFile(const char* prefix) {
    FilePath path;
    return openTempFile(prefix, path, [](const FilePath& name) {
        // The system deletes the file when its last handle closes; any further opening must share
        // deletion too.
        return openFile(name, CREATE_ALWAYS, FILE_SHARE_DELETE, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    });
}

void sys_DeleteFile(const FilePath& path) { DeleteFileA(path.text); }

size_t sys_ReadFile(const File& file, std::span<uint8_t> destination) {
    return transferAll(file, destination, ReadFile);
}

bool sys_WriteFile(const File& file, std::span<const uint8_t> bytes) {
    return transferAll(file, bytes, WriteFile) == bytes.size();
}

bool sys_SeekFile(const File& file, uint64_t offset) {
    return SetFilePointerEx(file.get(), {.QuadPart = LONGLONG(offset)}, nullptr, FILE_BEGIN);
}

uint64_t sys_FileSize(const File& file) {
    LARGE_INTEGER size;
    return GetFileSizeEx(file.get(), &size) ? uint64_t(size.QuadPart) : 0;
}

}  // namespace vesk
