#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vesk {
namespace {

// A handle is the descriptor plus one, so that a failure is null.
File fromDescriptor(int descriptor) { return File(reinterpret_cast<SystemFile*>(intptr_t(descriptor) + 1)); }
int descriptorOf(const SystemFile* file) { return int(reinterpret_cast<intptr_t>(file) - 1); }

// Others can write to the temporary folder, so no link is followed.
File openFile(const FilePath& path, int flags) {
    return fromDescriptor(open(path.text, flags | O_RDWR | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR));
}

template <class Byte, class Transfer>
size_t transferAll(const File& file, std::span<Byte> bytes, Transfer transfer) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = transfer(descriptorOf(file.get()), &bytes[done], bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        done += size_t(count);
    }
    return done;
}

}  // namespace

void FileCloser::operator()(SystemFile* file) const { close(descriptorOf(file)); }

// A file is always made anew: one that another user left under the name would keep its own rights, and a second name
// of some other file would lead the writing into it. Where the name cannot be taken back, nothing is made.
File sys_CreateFile(const FilePath& path) {
    unlink(path.text);
    return openFile(path, O_CREAT | O_EXCL);
}

// Only a plain file of this user's own, with no other name, is opened again.
File sys_OpenFile(const FilePath& path) {
    File file = openFile(path, 0);
    struct stat status {};
    const bool own = file && fstat(descriptorOf(file.get()), &status) == 0 && S_ISREG(status.st_mode) &&
                     status.st_uid == geteuid() && status.st_nlink == 1;
    return own ? std::move(file) : File();
}

File sys_CreateTempFile(const char* prefix, FilePath& path) {
    path = sys_FormatPath("%s/%sXXXXXX", sys_DumpDirectory().text, prefix);
    return fromDescriptor(mkostemp(path.text, O_CLOEXEC));
}

File sys_CreateScratchFile(const char* prefix) {
    FilePath path;
    File file = sys_CreateTempFile(prefix, path);
    if (file) sys_DeleteFile(path);
    return file;
}

void sys_DeleteFile(const FilePath& path) { unlink(path.text); }

size_t sys_ReadFile(const File& file, std::span<uint8_t> destination) { return transferAll(file, destination, read); }

bool sys_WriteFile(const File& file, std::span<const uint8_t> bytes) {
    return transferAll(file, bytes, write) == bytes.size();
}

bool sys_SeekFile(const File& file, uint64_t offset) {
    return lseek(descriptorOf(file.get()), off_t(offset), SEEK_SET) >= 0;
}

uint64_t sys_FileSize(const File& file) {
    struct stat status {};
    return fstat(descriptorOf(file.get()), &status) == 0 ? uint64_t(status.st_size) : 0;
}

}  // namespace vesk
