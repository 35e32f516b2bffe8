/*
 * Keeps one chain of chunks per plane, in which a cell's number is its place of entry counted from
 * 1. The lists own the chunks but not the cells they point to.
 */
#include "planes/halftone_record.h"

#include "base/page.h"

namespace vesk {
namespace {

std::array<HalftoneRecord, kPlaneCount> planeLists;

bool addChunk(HalftoneRecord& list) {
    HalftoneChunk* chunk = mem_New<HalftoneChunk>();
    if (!chunk) return false;
    (list.last ? list.last->pNext : list.first) = chunk;
    list.last = chunk;
    return true;
}

}  // namespace

HalftoneRecords ge_PlaneLists() { return {&planeLists[0], &planeLists[1], &planeLists[2], &planeLists[3]}; }

void ge_FreePlaneLists() {
    for (HalftoneRecord& list : planeLists) mem_DeleteChain(std::exchange(list, {}).first);
}

bool ge_NewPlaneList(int plane) {
    HalftoneRecord& list = planeLists[plane];
    if (list.first) return true;
    list.cellYOffset = uint16_t(page.htPhaseY);
    list.cellXRotation = uint16_t(page.rotatedPhaseX);
    return addChunk(list);
}

int64_t ge_PutPlaneWord(int plane, const HalftoneCell& cell) {
    HalftoneRecord& list = planeLists[plane];
    const size_t slot = list.count % kChunkCells;
    // The slot is 0 for an empty list and again whenever the last chunk is full, as at a count of
    // 254.
    if (slot == 0 && !(list.count == 0 ? ge_NewPlaneList(plane) : addChunk(list))) return 0;
    list.last->cells[slot] = &cell;
    return ++list.count;
}

const HalftoneCell& ge_PlaneListEntry(const HalftoneRecord& record, int number) {
    const HalftoneChunk* chunk = record.first;
    // Number 254 is the last entry of the first chunk; 255 moves on one chunk and becomes 1. The
    // number must lie between 1 and the count.
    for (; number > kChunkCells; number -= kChunkCells) chunk = chunk->pNext;
    return *chunk->cells[number - 1];
}

}  // namespace vesk
