#include "platform/file.h"

#include <windows.h>

#include <algorithm>

namespace vesk {
namespace {

constexpr size_t kLargestTransfer = 0x40000000;

File openFile(const FilePath& path, DWORD disposition) {
    const HANDLE handle = CreateFileA(path.text, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return File(handle == INVALID_HANDLE_VALUE ? nullptr : static_cast<SystemFile*>(handle));
}

template <class Byte, class Transfer>
size_t transferAll(const File& file, std::span<Byte> bytes, Transfer transfer) {
    size_t done = 0;
    for (DWORD count = 0; done < bytes.size(); done += count) {
        const auto piece = DWORD(std::min(bytes.size() - done, kLargestTransfer));
        if (!transfer(file.get(), &bytes[done], piece, &count, nullptr) || count == 0) break;
    }
    return done;
}

}  // namespace

void FileCloser::operator()(SystemFile* file) const { CloseHandle(file); }

File sys_CreateFile(const FilePath& path) { return openFile(path, CREATE_ALWAYS); }

File sys_OpenFile(const FilePath& path) { return openFile(path, OPEN_EXISTING); }

File sys_CreateTempFile(const char* prefix, FilePath& path) {
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder || GetTempFileNameA(folder, prefix, 0, path.text) == 0) return {};
    File file = sys_CreateFile(path);
    // Choosing the name has already made an empty file.
    if (!file) sys_DeleteFile(path);
    return file;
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
