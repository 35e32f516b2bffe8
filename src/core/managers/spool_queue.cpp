#include "core/managers/spool_queue.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/trace.h"
#include "core/managers/manager.h"
#include "platform/file.h"

namespace vesk {
namespace {

static_assert(sizeof(QueueNode) == 48);
static_assert(offsetof(SpoolData, size) == 16 && offsetof(SpoolData, data) == 24);

constexpr int32_t kMostBlocks = 1000000;

// The file of a block on disk.
struct BlockFile {
    File file;
    FilePath path;
    BlockFile* pNext = nullptr;
};

// The module keeps its own list of these files, because by the time it goes the host's records may be gone.
class BlockFiles {
public:
    BlockFiles() { sys_InitLock(lock_); }
    ~BlockFiles() {
        while (first_) unlink(first_);
        sys_DeleteLock(lock_);
    }

    // Returns the handle of a new file that holds the bytes; null on failure.
    void* add(std::span<const uint8_t> bytes) {
        void* memory = std::malloc(sizeof(BlockFile));
        if (!memory) return nullptr;
        const LockGuard guard(lock_);
        BlockFile* entry = first_ = new (memory) BlockFile{.pNext = first_};
        entry->file = sys_CreateTempFile("MURLRIP", entry->path);
        if (entry->file && sys_WriteFile(entry->file, bytes)) return entry->file.get();
        unlink(first_);
        return nullptr;
    }

    size_t read(void* hFile, std::span<uint8_t> destination) {
        const LockGuard guard(lock_);
        const File& file = linkTo(hFile)->file;
        return sys_SeekFile(file, 0) ? sys_ReadFile(file, destination) : 0;
    }

    void remove(void* hFile) {
        const LockGuard guard(lock_);
        unlink(linkTo(hFile));
    }

private:
    BlockFile*& linkTo(void* hFile) {
        BlockFile** link = &first_;
        while ((*link)->file.get() != hFile) link = &(*link)->pNext;
        return *link;
    }

    static void unlink(BlockFile*& link) {
        BlockFile* entry = std::exchange(link, link->pNext);
        if (entry->file) {
            entry->file.reset();
            sys_DeleteFile(entry->path);
        }
        std::free(entry);
    }

    CriticalSection lock_{};
    BlockFile* first_ = nullptr;
};

QueueManage* queueManage;
BlockFiles blockFiles;

size_t byteCount(const QueueNode& node) { return size_t(std::max(node.nSize, 0)); }

void freeNode(QueueNode* node) {
    if (node->hFile) blockFiles.remove(node->hFile);
    std::free(node->data);
    std::free(node);
}

bool storeBlock(QueueNode& node, const SpoolData& spoolData) {
    if (!spoolData.data && node.nSize > 0) return false;
    const std::span bytes(static_cast<const uint8_t*>(spoolData.data), byteCount(node));
    if (spoolData.storage == 0) {
        node.hFile = blockFiles.add(bytes);
        return node.hFile != nullptr;
    }
    if (bytes.empty()) return true;
    node.data = static_cast<uint8_t*>(std::malloc(bytes.size()));
    if (node.data) std::ranges::copy(bytes, node.data);
    return node.data != nullptr;
}

QueueNode* newNode(const SpoolData& spoolData) {
    auto* node = queue_NewNode<QueueNode>();
    if (!node) return nullptr;
    node->kind = spoolData.data_Style == 1;
    node->nSize = node->kind ? spoolData.styledSize : spoolData.size;
    dbg_Trace("EnterQueue enter spoolData->data_Style=%d, nSize=%d", spoolData.data_Style, node->nSize);
    if (storeBlock(*node, spoolData)) return node;
    freeNode(node);
    return nullptr;
}

}  // namespace

int32_t QuitQueue(const SpoolData& destination) {
    QueueNode* node = queue_IsReady(queueManage) ? queue_TakeFirst(*queueManage) : nullptr;
    dbg_Trace("pNode=%p", static_cast<void*>(node));
    if (!node) return 0;
    dbg_Trace("QuitQueue enter pNode->Data.hFile=%p, nSize=%d", node->hFile, node->nSize);
    const std::span bytes(static_cast<uint8_t*>(destination.data), byteCount(*node));
    if (node->data) std::memcpy(bytes.data(), node->data, bytes.size());
    const auto dwReadSize = int32_t(node->hFile ? blockFiles.read(node->hFile, bytes) : bytes.size());
    dbg_Trace("QuitQueue enter dwReadSize=%d", dwReadSize);
    freeNode(node);
    return dwReadSize;
}

void queue_FreeAll() { queue_Free(queueManage, freeNode); }

}  // namespace vesk

using namespace vesk;

int SetQueueManageHandle(QueueManage* manager) {
    if (manager) queueManage = manager;
    return manager != nullptr;
}

void* InitQueueManage() { return queue_Init<QueueNode>(queueManage, kMostBlocks); }

int EnterQueue(const SpoolData* spoolData) {
    return spoolData && queue_Append(queueManage, [spoolData] { return newNode(*spoolData); });
}
