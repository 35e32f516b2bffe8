#include "core/managers/job_list.h"

#include "core/job_info.h"
#include "core/managers/manager.h"

namespace vesk {
namespace {

static_assert(sizeof(JobInfoNode) == 2224);

constexpr int32_t kMostRecords = 5000;

JobManage* jobManage;

void freeNode(JobInfoNode* node) {
    std::free(node->extraBytes);
    std::free(node);
}

JobInfoNode* newNode(const PrintJobInfo& record) {
    auto* node = queue_NewNode<JobInfoNode>();
    if (!node) return nullptr;
    node->info = record;
    job_MapMargins(node->info);
    node->extraLength = record.extraLength;
    if (node->extraLength <= 0) return node;

    node->extraBytes = static_cast<uint8_t*>(std::malloc(size_t(node->extraLength)));
    if (!node->extraBytes) {
        freeNode(node);
        return nullptr;
    }
    // They may reach beyond the record, into the rest of the host's buffer.
    const auto* extra = reinterpret_cast<const uint8_t*>(&record) + offsetof(PrintJobInfo, driverData);
    std::memcpy(node->extraBytes, extra, size_t(node->extraLength));
    return node;
}

}  // namespace

bool job_ListEmpty() {
    if (!queue_IsReady(jobManage)) return true;
    const LockGuard guard(jobManage->lock);
    return !jobManage->head->pNext;
}

int job_TakeJobInfo(PrintJobInfo& destination) {
    if (!queue_IsReady(jobManage)) return -1;
    if (JobInfoNode* node = queue_TakeFirst(*jobManage)) {
        node->info.driverData.pageTotal = destination.driverData.pageTotal;
        destination = node->info;
        freeNode(node);
    }
    return 0;
}

void job_FreeJobList() { queue_Free(jobManage, freeNode); }

}  // namespace vesk

using namespace vesk;

int SetJobManageHandle(JobManage* manager) {
    if (manager) jobManage = manager;
    return manager != nullptr;
}

void* InitJobManage() { return queue_Init<JobInfoNode>(jobManage, kMostRecords); }

int EnterAJobInfo(const PrintJobInfo* record) {
    return record && queue_Append(jobManage, [record] { return newNode(*record); });
}
