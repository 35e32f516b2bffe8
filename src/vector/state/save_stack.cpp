/*
 * Saves and restores the graphics state in a fixed array of levels. A push copies the scalars,
 * paths, colour, dash pattern and orientation into the next level, and a pop moves them back.
 * Copied paths share their point chunks with the live state, so pushing, popping and dropping
 * paths also trim points that no remaining path reads.
 */
#include "vector/state/save_stack.h"

#include "base/attributes.h"
#include "base/page.h"
#include "raster/color/halftone.h"
#include "raster/lifecycle.h"
#include "vector/lifecycle.h"
#include "vector/operators.h"
#include "vector/path/path_block.h"

namespace vesk {
namespace {

constexpr int kMaxLevels = 30;

// Copies only: points, dashes, regions, palettes and patterns are shared with the live state.
struct GsSaveRecord {
    DashState dash;
    PathBlock paths;
    ColorState colour;
    uint8_t currentOrientation = 0;  // belongs to the CTM
};

struct SaveStack {
    int gsLevel = 0;
    std::array<GraphicsState, kMaxLevels> gsStack;
    std::array<GsSaveRecord, kMaxLevels> gsSaveRecords;
};

SaveStack stack;

// `ownHolders` are the caller's own, beside those of the state.
void trimChunk(const Shared<PathChunk>& chunk, size_t ownHolders) {
    if (!chunk) return;
    // `farthest` becomes the largest point count that a path of the live state or of a saved level
    // reads from this chunk.
    size_t holders = ownHolders, farthest = 0;
    const auto count = [&](const Path& other) {
        if (other.chunk != chunk) return;
        ++holders;
        farthest = std::max(farthest, other.count);
    };
    const auto countBoth = [&](const PathBlock& block) {
        count(block.currentPath);
        count(block.clipPath);
    };
    countBoth(pathBlock);
    for (int level = 0; level < stack.gsLevel; ++level) countBoth(stack.gsSaveRecords[level].paths);
    // Trims only if every holder has been accounted for, since an unknown one might read further.
    // With 100 points in the chunk, a live path reading 40 and a saved one reading 60, the first
    // 60 stay.
    if (holders == chunk.holders() && chunk->size() > farthest) vector_KeepPoints(*chunk, farthest);
}

void gs_SavePathBlock(PathBlock& saved) {
    gs_TrimPath(pathBlock.currentPath);
    gs_TrimPath(pathBlock.clipPath);
    saved = pathBlock;
}

void gs_RestorePathBlock(PathBlock& saved) {
    // Has to be compared before the move below empties the saved block.
    const bool sameClip = pathBlock.clipPath.hasSamePoints(saved.clipPath) && pathBlock.clipFlags == saved.clipFlags;
    // Taken out first, because the assignment below would otherwise drop the inner region before
    // ge_RestoreClipRegion gets it.
    Shared<ClipRegion> inner = std::move(pathBlock.clipRegion);
    pathBlock = std::move(saved);
    ge_RestoreClipRegion(std::move(inner), sameClip);
    // The inner paths are gone now, so points that only they had read can be let go.
    gs_TrimPath(pathBlock.currentPath);
    gs_TrimPath(pathBlock.clipPath);
}

// Needs at least one saved level. The level is lowered first, so that trimming no longer counts
// the one being restored.
void popLevel() {
    GsSaveRecord& saved = stack.gsSaveRecords[--stack.gsLevel];
    graphicsState = stack.gsStack[stack.gsLevel];
    page.currentOrientation = saved.currentOrientation;
    gs_RestorePathBlock(saved.paths);
    ht_RestoreColorState(std::move(saved.colour));
    dashState = std::move(saved.dash);
    pat_DropTemporary(stack.gsLevel);
}

}  // namespace

int gs_Level() { return stack.gsLevel; }

std::span<GraphicsState> gs_SavedStates() { return {stack.gsStack.data(), size_t(stack.gsLevel)}; }

void gs_ResetLevel() { stack = {}; }

void gs_TrimPath(const Path& path) { trimChunk(path.chunk, 0); }

void gs_DropPath(Path& path) {
    // Emptying the path first keeps it from being counted. The local holder is the one extra that
    // trimChunk is told about.
    const Shared<PathChunk> chunk = std::exchange(path, {}).chunk;
    trimChunk(chunk, 1);
}

void gs_ShareClipRegion() {
    for (int level = stack.gsLevel; level-- > 0;) {
        PathBlock& saved = stack.gsSaveRecords[level].paths;
        // Stops at the first level with another clip, so levels below it are not looked at even if
        // their clip matches.
        if (!saved.clipPath.hasSamePoints(pathBlock.clipPath) || saved.clipFlags != pathBlock.clipFlags) return;
        if (!saved.clipRegion) saved.clipRegion = pathBlock.clipRegion;
    }
}

int PushGS() {
    if (!kernel_CheckNoAttributes()) return 0;
    // Refused before anything is copied; with 30 levels in use, the next push fails.
    if (stack.gsLevel == kMaxLevels) return error_Set(Error::MaxGSLevelExceeded, Subsystem::gsMgr);
    stack.gsStack[stack.gsLevel] = graphicsState;
    GsSaveRecord& saved = stack.gsSaveRecords[stack.gsLevel++];
    saved.currentOrientation = page.currentOrientation;
    gs_SavePathBlock(saved.paths);
    saved.colour = colorState;
    saved.dash = dashState;
    return 1;
}

int PopGS() {
    if (!kernel_CheckNoAttributes()) return 0;
    // A pop with nothing saved succeeds and changes nothing.
    if (stack.gsLevel > 0) popLevel();
    return 1;
}

void gs_PopAllAtPage() {
    while (stack.gsLevel > 0) popLevel();
}

void gs_PopAllAtSessionEnd() { gs_PopAllAtPage(); }

}  // namespace vesk
