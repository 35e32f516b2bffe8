/*
 * Gives a clipped command its opening words, entering the paint clip's bounds in the page's clip
 * table when the shape reaches beyond them. The entry is made once and reused while clipIdValid
 * holds, so that flag must be cleared whenever the bounds change.
 */
#include "vector/list/band_commands.h"

#include "vector/clip/paint_clip.h"

namespace vesk {
namespace {

bool addClipChunk(ClipTableWriter& table) {
    if (!displayLists.clipRectTable) displayLists.clipRectTable = mem_New<ClipRectTable>();
    ClipRectChunk* chunk = displayLists.clipRectTable ? mem_New<ClipRectChunk>() : nullptr;
    if (!chunk) return false;
    if (table.clipRectChunk) table.clipRectChunk->pNext = chunk;
    table.clipRectChunk = chunk;
    auto& index = displayLists.clipRectTable->chunks;
    // Chunks past the end of the index are reached only through pNext; their rectangles are
    // referred to by pointer.
    if (const size_t number = table.clipRectCount / kChunkRects; number < std::size(index)) index[number] = chunk;
    return true;
}

// Makes the box the last rectangle of the page's table.
bool ge_ClipRectId(const FixedBox& box) {
    const int left = roundedPart(box.left);
    const int top = roundedPart(box.top);
    // Right and bottom become inclusive: edges rounding to 10 and 20 give 10 to 19. A box that
    // rounds to nothing still keeps one pixel.
    const ClipRect rect = {uint16_t(left), uint16_t(top), uint16_t(std::max(roundedPart(box.right) - 1, left)),
                           uint16_t(std::max(roundedPart(box.bottom) - 1, top))};
    ClipTableWriter& table = writer.clipTable;
    if (table.clipRectLast && *table.clipRectLast == rect) return true;
    const uint32_t slot = table.clipRectCount % kChunkRects;
    if (slot == 0 && !addClipChunk(table)) return false;
    table.clipRectLast = &(table.clipRectChunk->rects[slot] = rect);
    ++table.clipRectCount;
    return true;
}

}  // namespace

bool ge_BeginClippedCommand(CommandWords& command, DlOpcode opcode, const FixedBox& extent) {
    if (contains(paintClip.bounds, extent)) {
        command.add({markedCommand(opcode, kNoClip)});
        return true;
    }
    if (!paintClip.clipIdValid && !ge_ClipRectId(paintClip.bounds)) return false;
    paintClip.clipIdValid = true;
    const ClipTableWriter& table = writer.clipTable;
    // Ids start at 1, so the count is the id of the newest rectangle. From the 4094th on, the
    // command carries a pointer instead.
    const uint32_t curClipId = std::min(table.clipRectCount, kInlineClip);
    command.add({markedCommand(opcode, curClipId)});
    if (curClipId == kInlineClip) command.add({lowWord(table.clipRectLast), highWord(table.clipRectLast)});
    return true;
}

}  // namespace vesk
