// Renders a window of a tile. Every window pixel looks its pattern pixel up, so the cost is that of the window alone.
#include <cstring>

#include "raster/color/convert.h"
#include "raster/pattern/tile.h"

namespace vesk {
namespace {

// A stored pixel lies at the sum of the offsets that its page column and its page row give.
size_t storedOffset(const PatternData& data, int index, bool isPatternRow) {
    // Rows go through slotOfRow, so one that was not received leads to the row of zeros. Column 5
    // lies at offset 15 in direct RGB and at 5 in indexed or grey data.
    return isPatternRow ? data.rowOffset(index) : index * data.format.samplesPerPixel();
}

// paint(out, stored) writes one pixel.
template <size_t kBytes, class Paint>
void pat_FillTile(const RenderedTile& tile, const TileWindow& window, std::span<const uint32_t> columns, uint8_t* out,
                  Paint&& paint) {
    const PatternData& data = *tile.pattern->data;
    const size_t rowBytes = columns.size() * kBytes;
    const uint8_t* previousLine = nullptr;
    for (int y = window.top; y < window.top + window.height; ++y, out += rowBytes) {
        // The page row gives one part of the offset and `columns` the other. In a turned tile the
        // page row picks a pattern column, and `columns` holds the row offsets.
        const uint8_t* line = &data.pixels[storedOffset(data, tile.down.patternIndex(y), !tile.turned)];
        // Neighbouring page rows that show the same stored line, as when a pattern is enlarged,
        // are copied from the row just written. The first pass compares with null, so it does not
        // read before the start of `out`.
        if (std::exchange(previousLine, line) == line) {
            std::memcpy(out, out - rowBytes, rowBytes);
        } else {
            for (size_t x = 0; x < columns.size(); ++x) paint(out + x * kBytes, line + columns[x]);
        }
    }
}

template <size_t kBytes>
void fillInColours(const RenderedTile& tile, const TileWindow& window, std::span<const uint32_t> columns,
                   uint8_t* out) {
    const PatternRef& ref = *tile.pattern;
    const auto fill = [&](auto&& paint) { pat_FillTile<kBytes>(tile, window, columns, out, paint); };
    // The palette is tested first because the downloaded bytesPerPixel says nothing about stored
    // indices, which take one byte. With kBytes 3, index 5 copies the palette bytes 15 to 17.
    if (ref.palette) {
        fill([entries = ref.palette->bytes.data()](uint8_t* pixel, const uint8_t* index) {
            std::memcpy(pixel, entries + *index * kBytes, kBytes);
        });
    } else if (ref.data->format.bytesPerPixel == kBytes) {
        fill([](uint8_t* pixel, const uint8_t* stored) { std::memcpy(pixel, stored, kBytes); });
    } else if (kBytes == 3) {
        // A grey pattern selected in a colour space repeats its grey in all three channels; the
        // branch below does the reverse and reduces RGB to one grey.
        fill([](uint8_t* pixel, const uint8_t* grey) { std::memset(pixel, *grey, kBytes); });
    } else {
        fill([](uint8_t* pixel, const uint8_t* rgb) { *pixel = color_RgbToGray(rgb[0], rgb[1], rgb[2]); });
    }
}

}  // namespace

Block<uint8_t> pat_ColorTile(const RenderedTile& tile, const TileWindow& window) {
    auto pixels = Block<uint8_t>::allocate(mem_Product(window.width, window.height, tile.kind));
    const auto columns = Block<uint32_t>::allocate(window.width);
    if (!pixels || !columns) return {};
    // Column offsets are worked out once for the whole window, as they are the same on each of its
    // rows.
    for (int x = 0; x < window.width; ++x) {
        columns[x] =
            uint32_t(storedOffset(*tile.pattern->data, tile.across.patternIndex(window.left + x), tile.turned));
    }
    (tile.kind == 1 ? fillInColours<1> : fillInColours<3>)(tile, window, columns.span(), pixels.data());
    return pixels;
}

}  // namespace vesk
