// An image as scaled lines. At every turn a band pixel's source is at the sum of an offset that depends on its line and
// one that depends on its column.
#include <array>
#include <cstring>

#include <immintrin.h>

#include "base/bytes.h"
#include "render/image_band.h"
#include "render/painter.h"

namespace vesk {
namespace {

// A line of a turned image reads one pixel from each of many rows. In stripes of this width those rows are still in
// the processor's cache when the next line comes.
constexpr int kStripeColumns = 1024;

// The source as it lies along the page's columns or lines.
struct SourceAxis {
    ImageAxis axis;
    int count;
    size_t sampleBytes;
    int firstHeld = 0;  // the sample at the start of the pixels

    size_t offsetAt(int coordinate) const { return size_t(axis.sampleAt(coordinate, count) - firstHeld) * sampleBytes; }
};

// offsetAt for every column of the stripe, with the division carried from each to the next.
void mapColumns(const SourceAxis& source, Interval columns, uint32_t* offsets) {
    const ImageAxis& axis = source.axis;
    const int width = columns.last - columns.first + 1;
    const int firstCell = axis.flip(columns).first;
    if (axis.step == 0) return void(std::fill_n(offsets, width, uint32_t(source.offsetAt(columns.first))));
    const int64_t distance = (int64_t(firstCell) + 1) * kFixedOne - 1 - axis.start;
    const int64_t samplesPerCell = kFixedOne / axis.step;
    const int64_t restPerCell = kFixedOne % axis.step;
    int64_t sample = distance / axis.step;
    int64_t rest = distance % axis.step;
    for (int i = 0; i < width; ++i) {
        offsets[i] =
            uint32_t(size_t(std::min<int64_t>(sample, source.count - 1) - source.firstHeld) * source.sampleBytes);
        rest += restPerCell;
        const bool carry = rest >= axis.step;
        rest -= carry ? axis.step : 0;
        sample += samplesPerCell + carry;
    }
    if (axis.backward) std::reverse(offsets, offsets + width);
}

const bool processorShuffles = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}();

// As expandGrey, sixteen levels at a time.
[[gnu::target("ssse3")]] void expandGreyShuffled(uint8_t* out, const uint8_t* levels, int count) {
    const __m128i thirds[] = {_mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5),
                              _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10),
                              _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15)};
    int done = 0;
    for (; done + 16 <= count; done += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + done));
        for (int third = 0; third < 3; ++third) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * done + 16 * third),
                             _mm_shuffle_epi8(sixteen, thirds[third]));
        }
    }
    expandGrey(out + 3 * done, levels + done, count - done);
}

// Writes one byte beyond the line. A colour pixel is moved as four bytes, the last of which the next pixel
// overwrites, unless fewer than four of the `readable` bytes from `source` on are left. The offsets run up or down the
// line, so the pixels for which that is so lie at its ends. `consecutive` where each offset follows the one before.
void scaleLine(const uint8_t* source, size_t readable, std::span<const uint32_t> offsets, bool consecutive,
               uint8_t* line) {
    if (imageBand.image->bytesPerPixel == 1) {
        if (consecutive && processorShuffles) {
            return expandGreyShuffled(line, source + offsets[0], int(offsets.size()));
        }
        for (const uint32_t offset : offsets) storeLittle(std::exchange(line, line + 3), band_GreyRamp(source[offset]));
        return;
    }
    const auto nearEnd = [readable](uint32_t offset) { return offset + 4 > readable; };
    size_t first = 0, end = offsets.size();
    while (first < end && nearEnd(offsets[first])) ++first;
    while (end > first && nearEnd(offsets[end - 1])) --end;
    const auto copyExactly = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) std::memcpy(line + 3 * i, source + offsets[i], 3);
    };
    copyExactly(0, first);
#pragma GCC unroll 4
    for (size_t i = first; i < end; ++i) std::memcpy(line + 3 * i, source + offsets[i], 4);
    copyExactly(end, offsets.size());
}

void paintStripe(std::span<const uint8_t> pixels, const SourceAxis& horizontal, const SourceAxis& vertical,
                 Interval columns, const SpanPainter& painter) {
    std::array<uint32_t, kStripeColumns> offsets;
    std::array<uint8_t, 3 * kStripeColumns + 1> line;
    mapColumns(horizontal, columns, offsets.data());
    const size_t count = size_t(columns.last - columns.first + 1);
    // Whether the pixels of a line lie side by side in the source, which they may not even at its scale, when the
    // image is turned and its columns could not be laid out.
    const size_t pixelBytes = imageBand.image->bytesPerPixel;
    bool consecutive = true;
    for (size_t i = 1; i < count; ++i) consecutive &= offsets[i] == offsets[0] + i * pixelBytes;
    const uint8_t* scaled = nullptr;
    for (int y = imageBand.box.top; y <= imageBand.box.bottom; ++y) {
        const size_t start = vertical.offsetAt(y);
        const uint8_t* source = pixels.data() + start;
        if (std::exchange(scaled, source) != source) {
            scaleLine(source, pixels.size() - start, {offsets.data(), count}, consecutive, line.data());
        }
        band_ForEachVisibleSpan(y, columns.first, columns.last, [&](int x0, int x1) {
            band_RgbPaintSpan(painter, y, x0, x1, &line[3 * size_t(x0 - columns.first)]);
        });
    }
}

// Pixel (x, y) of `from` becomes pixel (y, x) of `to`. Colour pixels move as four bytes, the last of which belongs
// to the pixel below in both, except in the last row.
template <size_t kBytes>
void transpose(const uint8_t* from, size_t fromStride, uint8_t* to, size_t toStride, PixelPoint size) {
    constexpr size_t kMoved = kBytes == 3 ? 4 : kBytes;
    for (int y = 0; y < size.y; ++y, from += fromStride, to += kBytes) {
        if (y + 1 == size.y) {
            for (int x = 0; x < size.x; ++x) std::memcpy(to + x * toStride, from + x * kBytes, kBytes);
            break;
        }
#pragma GCC unroll 4
        for (int x = 0; x < size.x; ++x) std::memcpy(to + x * toStride, from + x * kBytes, kMoved);
    }
}

// Each line of a turned image reads one pixel of each of its rows, far apart in memory. When every pixel shows on at
// least one line and one column, it costs less to lay the pixels that the band needs out column by column first. The
// axes then refer to the copy in `buffer`; false when it would not fit.
bool takeColumns(std::span<const uint8_t>& pixels, SourceAxis& horizontal, SourceAxis& vertical,
                 std::span<uint8_t> buffer) {
    if (horizontal.axis.step < kFixedOne || vertical.axis.step < kFixedOne) return false;
    const PixelBox& box = imageBand.box;
    const Interval rows = horizontal.axis.samplesNear({box.left, box.right}, horizontal.count);
    const Interval columns = vertical.axis.samplesNear({box.top, box.bottom}, vertical.count);
    const size_t pixelBytes = vertical.sampleBytes;
    const PixelPoint size{columns.last - columns.first + 1, rows.last - rows.first + 1};
    const size_t stride = size_t(size.y) * pixelBytes;
    if (stride * size_t(size.x) > buffer.size()) return false;
    const uint8_t* from = pixels.data() + rows.first * horizontal.sampleBytes + columns.first * pixelBytes;
    if (pixelBytes == 3) {
        transpose<3>(from, horizontal.sampleBytes, buffer.data(), stride, size);
    } else {
        transpose<1>(from, horizontal.sampleBytes, buffer.data(), stride, size);
    }
    pixels = buffer.first(stride * size_t(size.x));
    horizontal = {horizontal.axis, horizontal.count, pixelBytes, rows.first};
    vertical = {vertical.axis, vertical.count, stride, columns.first};
    return true;
}

}  // namespace

void band_RgbImageLines() {
    const ImageRecord& image = *imageBand.image;
    std::span<const uint8_t> pixels(imageBand.pixels, image.rawBytes());
    SourceAxis horizontal{image.placement.alongRow, image.rowPixels, size_t(image.bytesPerPixel)};
    SourceAxis vertical{image.placement.acrossRows, image.rows, image.rowBytes()};
    const std::span<uint8_t> buffer =
        image.placement.turned ? band_BorrowWorkBuffer(WorkBuffer::cmyk) : std::span<uint8_t>();
    if (image.placement.turned) {
        std::swap(horizontal, vertical);
        takeColumns(pixels, horizontal, vertical, buffer);
    }
    const SpanPainter painter = band_ChoosePainter(Tag::image, image.tiled ? Pattern::tile : Pattern::brush);
    const PixelBox& box = imageBand.box;
    for (int left = box.left; left <= box.right; left += kStripeColumns) {
        paintStripe(pixels, horizontal, vertical, {left, std::min(left + kStripeColumns - 1, box.right)}, painter);
    }
    if (!buffer.empty()) band_ReturnWorkBuffer(WorkBuffer::cmyk);
}

}  // namespace vesk
