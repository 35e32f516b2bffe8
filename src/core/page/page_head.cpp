/*
 * Hands out page descriptors from a ring of twenty, each cleared when it is taken, so a descriptor
 * stays valid until twenty more have been requested.
 */
#include "core/page/page_head.h"

#include "core/page/band_store.h"
#include "vector/list/display_list.h"

namespace vesk {
namespace {

struct StripRing {
    static constexpr size_t kRecords = 20;

    std::array<PageHead, kRecords> heads;
    std::array<PageInfo, kRecords> infos;
    size_t next = 0;
};

StripRing ring;

}  // namespace

void out_InitStripRing() { ring.next = 0; }

PageHead& out_NextStripRecord() {
    const size_t index = std::exchange(ring.next, (ring.next + 1) % StripRing::kRecords);
    ring.infos[index] = {};
    return ring.heads[index] = {&ring.infos[index]};
}

bool page_InitPageHead() {
    // A BeginPage refused for its attributes leaves Page_Head set, and the next attempt goes on
    // with the same descriptor and BandStore.
    if (!Page_Head) {
        Page_Head = &out_NextStripRecord();
        displayLists.bandContentFlags = {};
        Page_Head->pBandStore = page_NewBandStore();
    }
    return Page_Head->pBandStore != nullptr;
}

}  // namespace vesk
