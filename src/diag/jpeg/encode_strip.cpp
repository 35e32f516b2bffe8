// The encoder's set-up, and its way from a strip of pixels to quantised blocks.
#include <algorithm>
#include <cmath>

#include "diag/jpeg/encoder.h"

namespace vesk {
namespace {

// Four blocks of luminance at 2 x 2, and one of each chrominance.
constexpr size_t kMostMcuBlocks = 6;

// The ids 1, 2 and 3 stand for Y, Cb and Cr. Both chrominance components share the second set of
// tables, and luminance or grey uses the first. Chrominance keeps factors of 1 x 1, so the
// luminance factors alone set the size of an MCU: 16 x 16 or 16 x 8 pixels.
JpegFrame frameOf(const JpegSettings& settings, int width, int height, int componentCount) {
    const JpegComponent grey = {1};
    const JpegComponent luma = {1, 2, settings.sampling == 2 ? 2 : 1};
    const auto chroma = [](uint8_t id) { return JpegComponent{.id = id, .quantTable = 1, .dcTable = 1, .acTable = 1}; };
    return {width, height, componentCount, {componentCount == 1 ? grey : luma, chroma(2), chroma(3)}};
}

QuantTable scaledQuantTable(int number, uint16_t quality) {
    // The scale is in eighths: quality 32 gives 32^0.6 = 8 and leaves the table as it is, and
    // quality 1 gives 1, an eighth of each entry. codeBlock divides by the results, so at that
    // scale an entry of the standard table below 8 would end in a division by zero.
    const int eighths = int(std::pow(std::max<double>(quality, 1), 0.6) + 0.5);
    QuantTable table;
    // The standard table is indexed by place in the block, the result by zigzag position.
    for (int k = 0; k < kDctSize; ++k) table[k] = uint16_t(eighths * kStandardQuant[number][kZigzag[k]] >> 3);
    return table;
}

uint8_t* planeRow(const JpegEncoder& encoder, int component, int y) {
    // The planes lie one behind the other, each one MCU high and planeWidth wide. With 16 rows to
    // an MCU, component 2 starts at row 32.
    return &encoder.planes[(component * encoder.mcu.height() + y) * encoder.planeWidth];
}

void splitColourRow(const JpegEncoder& encoder, const uint8_t* pixel, int y) {
    uint8_t* luma = planeRow(encoder, 0, y);
    uint8_t* blueChroma = planeRow(encoder, 1, y);
    uint8_t* redChroma = planeRow(encoder, 2, y);
    for (int x = 0; x < encoder.frame.width; ++x, pixel += 3) {
        const int red = pixel[0], green = pixel[1], blue = pixel[2];
        // The weights add up to 128, so the shift by 7 maps white to exactly 255. Those of each
        // chrominance add up to 0, so a grey pixel gives 128, and the extremes, -128 and 127
        // before the centre is added, still fit a byte.
        luma[x] = uint8_t((38 * red + 75 * green + 15 * blue) >> 7);
        blueChroma[x] = uint8_t(((64 * blue - 42 * green - 22 * red) >> 7) + kSampleCentre);
        redChroma[x] = uint8_t(((64 * red - 54 * green - 10 * blue) >> 7) + kSampleCentre);
    }
}

// Fills the MCUs that reach over the image's edge with its last column and its last row.
void padPlane(const JpegEncoder& encoder, int component, int realRows) {
    const int width = encoder.frame.width;
    for (int y = 0; y < realRows; ++y) {
        uint8_t* row = planeRow(encoder, component, y);
        // Repeating the last column avoids an artificial edge inside the block, which would cost
        // bits and disturb the visible pixels.
        std::fill(row + width, row + encoder.planeWidth, row[width - 1]);
    }
    // Each row copies the one above, which is already padded to its full width. This needs at
    // least one real row to start from.
    for (int y = realRows; y < encoder.mcu.height(); ++y) {
        std::copy_n(planeRow(encoder, component, y - 1), encoder.planeWidth, planeRow(encoder, component, y));
    }
}

// Works in place: the averages gather in the plane's top left corner, behind the samples still to be read.
void jpeg_Downsample(const JpegEncoder& encoder, int component) {
    // The ratio to the largest factors tells how many samples merge into one. Luminance and grey
    // have a ratio of 1 and stay as they are; chrominance merges 2 x 1 or 2 x 2.
    const int across = encoder.mcu.across / encoder.frame.slots[component].across;
    const int down = encoder.mcu.down / encoder.frame.slots[component].down;
    const int count = across * down;
    if (count == 1) return;
    for (int y = 0; y < encoder.mcu.height() / down; ++y) {
        const uint8_t* cell = planeRow(encoder, component, y * down);
        for (uint8_t& average : std::span(planeRow(encoder, component, y), encoder.planeWidth / across)) {
            int sum = 0;
            // For a 2 x 2 cell, n = 3 reads the second row's second sample. The whole cell is
            // summed before the average is stored, since the first average overwrites a sample of
            // its own cell.
            for (int n = 0; n < count; ++n) sum += cell[n / across * encoder.planeWidth + n % across];
            // Adding half the count rounds to the nearest: 10, 11, 11 and 11 add up to 43, and 45
            // / 4 gives 11.
            average = uint8_t((sum + count / 2) / count);
            cell += across;
        }
    }
}

// `column` and `row` count blocks of the component.
CodedBlock codeBlock(const JpegEncoder& encoder, int component, int column, int row) {
    DctBlock block;
    for (int y = 0; y < kDctSide; ++y) {
        const uint8_t* samples = planeRow(encoder, component, row * kDctSide + y) + column * kDctSide;
        // Moves the samples from 0..255 to -128..127, centred on zero for the transform.
        for (int x = 0; x < kDctSide; ++x) block[y * kDctSide + x] = samples[x] - kSampleCentre;
    }
    jpeg_ForwardDct(block);

    const QuantTable& quant = encoder.quantTables[encoder.frame.slots[component].quantTable];
    CodedBlock coded = {component};
    for (int k = 0; k < kDctSize; ++k) {
        const int32_t coefficient = block[kZigzag[k]];
        const int32_t half = quant[k] / 2;
        // Division truncates towards zero, so half the divisor is added away from zero to round to
        // the nearest. With a divisor of 16, 23 gives 1, 24 gives 2 and -24 gives -2.
        coded.values[k] = (coefficient <= 0 ? coefficient - half : coefficient + half) / quant[k];
    }
    return coded;
}

void jpeg_EncodeMcuRow(JpegEncoder& encoder) {
    std::array<CodedBlock, kMostMcuBlocks> blocks;
    for (int mcu = 0; mcu < encoder.mcu.mcusPerRow; ++mcu) {
        size_t count = 0;
        for (int index = 0; index < encoder.frame.componentCount; ++index) {
            const int across = encoder.frame.slots[index].across;
            for (int n = 0; n < across * encoder.frame.slots[index].down; ++n) {
                // An MCU holds all blocks of one component, row by row, before those of the next.
                // With two blocks across, MCU 5 takes columns 10 and 11 from block row 0 and, at 2
                // x 2, the same columns from row 1.
                blocks[count++] = codeBlock(encoder, index, mcu * across + n % across, n / across);
            }
        }
        jpeg_EncodeMcuHuffman(encoder, std::span(blocks).first(count));
    }
}

}  // namespace

bool jpeg_SetupEncoder(JpegEncoder& encoder, const JpegSettings& settings, int width, int height, int componentCount) {
    encoder.frame = frameOf(settings, width, height, componentCount);
    encoder.mcu = jpeg_McuGeometry(encoder.frame);
    encoder.tablesUsed = std::min(componentCount, kStandardTables);
    encoder.quantTables = {scaledQuantTable(0, settings.quality), scaledQuantTable(1, settings.quality)};
    // The countdown starts full, so that no restart marker precedes the first MCU.
    encoder.restartInterval = encoder.restartsToGo = settings.restartInterval;
    // Rounded up to whole MCUs: a width of 100 with MCUs of 16 takes 7 of them, or 112 samples.
    encoder.planeWidth = size_t(encoder.mcu.mcusPerRow) * encoder.mcu.width();
    encoder.planes = jpeg_AllocFilled(encoder.planeWidth * encoder.mcu.height() * componentCount);
    return encoder.planes != nullptr;
}

// Strips must come from the top down, since the DC predictions, the restart countdown and the
// pending bits carry over from one to the next. `realRows` is at least 1 and at most the height of
// an MCU.
void jpeg_EncodeStrip(JpegEncoder& encoder, const uint8_t* rows, int realRows, size_t stride, bool last) {
    for (int y = 0; y < realRows; ++y) {
        if (encoder.frame.componentCount == 1) {
            std::copy_n(rows + y * stride, encoder.frame.width, planeRow(encoder, 0, y));
        } else {
            splitColourRow(encoder, rows + y * stride, y);
        }
    }
    for (int component = 0; component < encoder.frame.componentCount; ++component) {
        // Padding comes first, as it works at full resolution and the averages at the edge read
        // the padded samples.
        padPlane(encoder, component, realRows);
        jpeg_Downsample(encoder, component);
    }
    jpeg_EncodeMcuRow(encoder);
    if (last) jpeg_EmitEndOfImage(encoder);
}

}  // namespace vesk
