/*
 * Turns the RGB pixels of a band into four ink bytes each, either one by one or with a list of
 * colours already converted. Both band functions go through convertBox, which clears the inks and
 * hands over each row of the box. The list in `converted` carries over from row to row until
 * color_FreeConvertedColours empties it.
 */
#include "render/cmyk.h"

#include <cstring>

#include "base/bytes.h"
#include "base/memory.h"
#include "base/page.h"

namespace vesk {
namespace {

// The list is searched once for each row, so it must not grow with a photograph.
constexpr int kMostConvertedColours = 256;

struct ConvertedColour {
    ConvertedColour* pNext;
    Rgb colour;
    Cmyk inks;
};

struct ConvertedColours {
    ConvertedColour* newest = nullptr;
    int count = 0;
};

ConvertedColours converted;

Cmyk convertAndKeep(Rgb colour) {
    const Cmyk inks = color_RgbToCmyk(colour);
    void* node = converted.count < kMostConvertedColours ? mem_TryAlloc(sizeof(ConvertedColour)) : nullptr;
    if (node) converted = {new (node) ConvertedColour{converted.newest, colour, inks}, converted.count + 1};
    return inks;
}

void convertRowCached(const uint8_t* rgb, uint8_t* cmyk, size_t count) {
    // Just the first pixel is sought in the whole list, and it must exist. Later ones are compared
    // with the newest entry alone, which suits runs of one colour; a colour may thus be listed
    // twice, with equal inks.
    const ConvertedColour* known = converted.newest;
    while (known && known->colour != loadRgb(rgb)) known = known->pNext;
    for (size_t x = 0; x < count; ++x, known = converted.newest) {
        const Rgb colour = loadRgb(rgb + 3 * x);
        storeLittle(cmyk + 4 * x, known && known->colour == colour ? known->inks : convertAndKeep(colour));
    }
}

template <class ConvertRow>
void convertBox(const uint8_t* rgb, uint8_t* cmyk, const PixelBox& box, ConvertRow&& convertRow) {
    const size_t rowPixels = size_t(page.wordsPerRow) * 32;
    // This comes before any colour is read, so here the two buffers must not overlap.
    std::memset(cmyk, 0, 4 * rowPixels * page.linesPerBand);
    for (int row = box.top; row < box.bottom && box.left < box.right; ++row) {
        const size_t first = row * rowPixels + box.left;
        convertRow(rgb + 3 * first, cmyk + 4 * first, size_t(box.right - box.left));
    }
}

}  // namespace

void color_RgbToCmykRow(const uint8_t* rgb, uint8_t* cmyk, size_t rowPixels, size_t rows) {
    // Pixel 2 is read from bytes 6 to 8 and written to 8 to 11, clear of the unread pixels in
    // bytes 0 to 5.
    for (size_t i = rowPixels * rows; i-- > 0;) storeLittle(cmyk + 4 * i, color_RgbToCmyk(loadRgb(rgb + 3 * i)));
}

void color_RgbToCmykBand(const uint8_t* rgb, uint8_t* cmyk, const PixelBox& box) {
    convertBox(rgb, cmyk, box, [](auto* from, auto* to, size_t count) { color_RgbToCmykRow(from, to, count, 1); });
}

void color_RgbToCmykBandCached(const uint8_t* rgb, uint8_t* cmyk, const PixelBox& box) {
    convertBox(rgb, cmyk, box, convertRowCached);
}

void color_FreeConvertedColours() { mem_DeleteChain(std::exchange(converted, {}).newest); }

}  // namespace vesk
