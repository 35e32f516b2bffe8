// BeginRastPattern, ReadRastPattern and EndRastPattern.
#include <array>
#include <numeric>

#include "base/attributes.h"
#include "base/hash_index.h"
#include "base/session.h"
#include "raster/color/color_state.h"
#include "raster/image/block_decoder.h"
#include "raster/operators.h"
#include "raster/pattern/raster_pattern.h"
#include "vector/state/save_stack.h"

namespace vesk {
namespace {

// A pattern cannot be selected until its definition has ended.
struct PatternDefinition {
    RasterPattern patCurrent;
    BlockReader reader;

    // The data pointer doubles as the open flag, so a definition whose memory could not be had
    // counts as not open.
    bool patternOpen() const { return bool(patCurrent.data); }
};

// There is one definition at a time; it goes back to the empty state when it ends or is abandoned.
PatternDefinition definition;

// The palette that counts is the one in force when a source takes the pattern, so indices expand to themselves.
constexpr auto kIdentityPalette = [] {
    std::array<uint8_t, 256> indices{};
    std::iota(indices.begin(), indices.end(), 0);
    return indices;
}();

int checkDefinition(RowFormat& format) {
    static constexpr AttributeRule rules[] = {
        {AttributeId::ColorDepth, Types::ubyte, Presence::required, Subsystem::image},
        {AttributeId::ColorMapping, Types::ubyte, Presence::required, Subsystem::image},
        {AttributeId::DestinationSize, Types::uint16Xy, Presence::required, Subsystem::image},
        {AttributeId::PatternPersistence, Types::ubyte, Presence::required, Subsystem::image},
        {AttributeId::PatternDefineID, Types::sint16, Presence::required, Subsystem::image},
        {AttributeId::SourceHeight, Types::uint16, Presence::required, Subsystem::image},
        {AttributeId::SourceWidth, Types::uint16, Presence::required, Subsystem::image}};
    // The order matters: the attributes are checked before they are read, and img_TestColour sets
    // the bytesPerPixel that img_CheckPaletteSize needs further down.
    if (!kernel_CheckAttributes(rules) || !img_TakeRowFormat(format) || !img_TestColour(format) || !img_CheckSizes()) {
        return 0;
    }
    if (Persistence(kernel_Unsigned(AttributeId::PatternPersistence)) > Persistence::session) {
        return error_Set(Error::IllegalAttributeValue, Subsystem::image);
    }
    return img_CheckPaletteSpace(format) && img_CheckPaletteSize(format);
}

Shared<PatternData> makeBlankData(const RowFormat& format, int height) {
    auto data = Shared<PatternData>::make();
    if (!data) return {};
    data->format = format;
    data->height = height;
    data->slotOfRow = Block<uint16_t>::zeroed(height);
    // There is one slot more than there are rows, for the shared row of zeros: a height of 64
    // takes 65 slots.
    data->pixels = Block<uint8_t>::allocate(mem_Product(height + 1, data->rowBytes()));
    if (!data->slotOfRow || !data->pixels) return {};
    // With slotOfRow zeroed, row(0) still means slot 0 here. The other slots stay uninitialised,
    // and no row refers to them until storeRow assigns one.
    std::ranges::fill(data->row(0), 0);
    return data;
}

void storeRow(PatternData& data, int y, const uint8_t* decoded) {
    // The slot has to be assigned before row(y) is taken; otherwise the write would go to slot 0
    // and show up in the rows that were not received. The highest row of a 16-bit height, 65534,
    // gets slot 65535, which still fits.
    data.slotOfRow[y] = uint16_t(y + 1);
    const std::span<uint8_t> row = data.row(y);
    RowFormat stored = data.format;
    // Indexed rows are stored at one byte per pixel whatever the colour space, so the identity
    // palette unpacks the indices unchanged. Direct RGB keeps its three bytes. The stride may be 0
    // because a single row is expanded.
    stored.bytesPerPixel = int(stored.samplesPerPixel());
    img_ExpandRows(stored, kIdentityPalette.data(), decoded, 0, 1, row.data());
    // Direct samples are complemented on arrival, so 0 is stored as 255. Indices are left alone,
    // since inverting them would pick other palette entries.
    if (!stored.indexed && colorState.effectiveSpace() == ColorSpace::invertedRgb) {
        for (uint8_t& sample : row) sample = uint8_t(255 - sample);
    }
    // The row number goes in before the bytes, so the same row at another height changes the hash.
    data.hash = hashBytes(hashWord(data.hash, y), row);
}

}  // namespace

int BeginRastPattern() {
    RowFormat format;
    if (!checkDefinition(format)) return 0;
    const int height = kernel_Signed(AttributeId::SourceHeight);
    definition = {{.id = kernel_Signed(AttributeId::PatternDefineID),
                   .persistence = Persistence(kernel_Unsigned(AttributeId::PatternPersistence)),
                   .definitionLevel = gs_Level(),
                   .destinationSize = kernel_IntegerXy(AttributeId::DestinationSize),
                   .data = makeBlankData(format, height)},
                  {BlockUse::pattern, format, height}};
    // Nothing has been replaced while the checks ran. When memory runs out the definition is left
    // not open, and the operator lock is not taken.
    if (!definition.patternOpen()) return error_OutOfMemory();
    kernel_ExpectOperator(Opcode::ReadRastPattern);
    return 1;
}

int ReadRastPattern() {
    if (!definition.patternOpen()) return error_Set(Error::IllegalOperatorSequence);
    DecodedBlock block;
    if (!img_ReadBlock(definition.reader, block)) return 0;
    // Block rows are relative to startLine, and lines that no block brings keep pointing at the
    // row of zeros.
    for (int row = 0; row < block.rows; ++row) {
        storeRow(*definition.patCurrent.data, block.startLine + row, &block.bytes[row * block.stride]);
    }
    kernel_ExpectOperator(Opcode::ReadRastPattern, Opcode::EndRastPattern);
    return 1;
}

int EndRastPattern() {
    // After a failed check the definition and its lock stay as they are, until
    // pat_AbandonDefinition clears them.
    if (!img_CheckBlocksComplete(definition.reader)) return 0;
    kernel_ExpectAnyOperator();
    // The exchange empties the definition before the pattern is added, so it is closed even when
    // the store has no memory for it.
    return pat_AddPattern(std::exchange(definition, {}).patCurrent) ? 1 : error_OutOfMemory();
}

void pat_AbandonDefinition() {
    // The lock is opened just when a pattern definition holds it, so that cleaning up here leaves
    // the lock of an open image in place.
    if (definition.patternOpen()) kernel_ExpectAnyOperator();
    definition = {};
}

}  // namespace vesk
