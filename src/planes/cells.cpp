#include "planes/cells.h"

#include "base/hash_index.h"
#include "planes/lifecycle.h"
#include "render/threshold.h"

namespace vesk {
namespace {

constexpr size_t kCellBlockBytes = 10240;
constexpr uint8_t kFullInk = 255;

struct StateCells {
    const HalftoneState* state;
    std::array<PlaneSlot, kPlaneCount> slots;
    std::array<MatrixNode*, kPlaneCount> nodes;
    StateCells* pOlder;
    uint32_t hash;
    StateCells* pNext;
};

struct PlaneCells {
    HashIndex<MatrixNode> nodes;
    CellBlock* newestBlock = nullptr;
    std::span<uint8_t> room;  // left in that block
};

struct PageCells {
    HashIndex<StateCells> states;
    StateCells* newestState = nullptr;
    std::array<PlaneCells, kPlaneCount> planes;
};

PageCells pageCells;

uint64_t hashOf(const void* key) { return hashWord(0, uintptr_t(key)); }

StateCells* findCells(const HalftoneState& state) {
    return pageCells.states.find(hashOf(&state), [&](const StateCells& cells) { return cells.state == &state; });
}

StateCells* provideCells(const HalftoneState& state) {
    if (StateCells* known = findCells(state)) return known;
    StateCells* added = pageCells.states.add(hashOf(&state), {.state = &state, .pOlder = pageCells.newestState});
    if (added) pageCells.newestState = added;
    return added;
}

HalftoneCell* newCell(int plane, const PlaneGeometry& geometry) {
    const size_t size = sizeof(HalftoneCell) + mem_Product(geometry.wordsPerRow, geometry.height, sizeof(uint32_t));
    const CellKind kind = size < kCellBlockBytes ? CellKind::small : CellKind::large;
    std::span<uint8_t>& room = pageCells.planes[plane].room;
    if (room.size() < size && !ht_AllocCellBlock(plane, std::max<size_t>(kCellBlockBytes / size, 1) * size)) {
        return nullptr;
    }
    void* place = std::exchange(room, room.subspan(size)).data();
    return new (place) HalftoneCell{kind, geometry.wordsPerRow, geometry.height, geometry.width};
}

// From the highest threshold that the level reaches up to the lowest that it does not.
std::span<MatrixNode::Level> levelsAlike(MatrixNode& node, std::span<const uint8_t> thresholds, uint8_t level) {
    uint8_t low = 1, high = kFullInk;
    for (const uint8_t threshold : thresholds) {
        if (threshold <= level) low = std::max(low, threshold);
        if (threshold > level) high = std::min(high, threshold);
    }
    return std::span(node.levels).subspan(low, high - low);
}

bool enterInPlaneList(int plane, MatrixNode& node, const HalftoneCell& cell) {
    const int64_t number = ge_PutPlaneWord(plane, cell);
    for (MatrixNode::Level& entry : node.levels) {
        if (entry.cell == &cell) entry.number = number;
    }
    return number != 0;
}

}  // namespace

PlaneSlot ht_PlaneSlot(const HalftoneState& state, int plane) {
    const StateCells* cells = findCells(state);
    return cells ? cells->slots[plane] : PlaneSlot{};
}

bool ht_SolidColorCells(const HalftoneState& state, Rgb colour) {
    const Cmyk inks = ht_SolidToCmyk(state.kind, colour);
    bool complete = true;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        complete &= ht_PlaneCellForLevel(state, plane, inkLevel(inks, plane));
    }
    return complete;
}

bool ht_PlaneCellForLevel(const HalftoneState& state, int plane, uint8_t level) {
    StateCells* cells = provideCells(state);
    if (!cells) return false;
    PlaneSlot& slot = cells->slots[plane];
    if (level == 0 || level == kFullInk) {
        slot = {level == 0 ? kNoInkCode : kSolidInkCode};
        return true;
    }
    const PlaneScreen& screen = ht_MatrixSet(state.matrixSet).screens[plane];
    MatrixNode*& node = cells->nodes[plane];
    if (!node) node = ht_AddMatrixNode(plane, screen);
    if (!node) return false;
    const MatrixNode::Level& entry = node->levels[level];
    if (!entry.cell && !ht_BuildCell(screen, plane, level, *node)) return false;
    if (entry.number == 0 && !enterInPlaneList(plane, *node, *entry.cell)) return false;
    slot = entry.number < kOverflowCode ? PlaneSlot{int(entry.number)} : PlaneSlot{kOverflowCode, entry.cell};
    return true;
}

bool ht_BuildCell(const PlaneScreen& screen, int plane, uint8_t level, MatrixNode& node) {
    const PlaneGeometry geometry = ht_PlaneGeometry(screen);
    HalftoneCell* cell = newCell(plane, geometry);
    if (!cell) return false;
    uint32_t* word = cell->bits();
    for (int row = 0; row < cell->rows; ++row) {
        ThresholdCursor thresholds(screen, row, 0);
        for (int i = 0; i < cell->wordsPerRow; ++i) *word++ = thresholds.nextWord([level](int) { return level; });
    }
    std::ranges::fill(levelsAlike(node, {screen.thresholds, geometry.size}, level), MatrixNode::Level{cell, 0});
    return true;
}

MatrixNode* ht_AddMatrixNode(int plane, const PlaneScreen& screen) {
    HashIndex<MatrixNode>& nodes = pageCells.planes[plane].nodes;
    const uint64_t hash = hashOf(screen.thresholds);
    MatrixNode* known = nodes.find(hash, [&](const MatrixNode& node) { return node.thresholds == screen.thresholds; });
    if (!known) return nodes.add(hash, {.thresholds = screen.thresholds});
    ++known->shareCount;
    return known;
}

void ht_ReleaseMatrixNode(int plane, MatrixNode* node) {
    if (node && node->shareCount-- == 0) pageCells.planes[plane].nodes.erase(node);
}

bool ht_AllocCellBlock(int plane, size_t room) {
    PlaneCells& cells = pageCells.planes[plane];
    CellBlock* block = mem_New<CellBlock>(room);
    if (!block) return false;
    block->pNext = std::exchange(cells.newestBlock, block);
    cells.room = {reinterpret_cast<uint8_t*>(block + 1), room};
    return true;
}

void ht_FreePageCells() {
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        for (const StateCells* cells = pageCells.newestState; cells; cells = cells->pOlder) {
            ht_ReleaseMatrixNode(plane, cells->nodes[plane]);
        }
        ht_FreeBlockChain(pageCells.planes[plane].newestBlock);
    }
    ge_FreePlaneLists();
    pageCells.states.clear();
    pageCells = {};
}

}  // namespace vesk
