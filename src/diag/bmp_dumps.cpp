#include "diag/bmp_dumps.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "diag/byte_buffer.h"
#include "diag/dump_state.h"
#include "platform/file.h"

namespace vesk {
namespace {

using Palette = std::span<const BmpColour>;

constexpr auto kObjectPalette = [] {
    std::array<BmpColour, 256> palette = {0x00FF00, 0x0000FF, 0xFF0000};
    std::fill(palette.begin() + 3, palette.end(), 0xFFFFFF);
    return palette;
}();

constexpr BmpColour kMonoPalette[] = {0xFFFFFF, 0x000000};

// An ink that lies under black shows pale.
constexpr BmpColour kInkPalette[] = {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x0000FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0x000000,
                                     0x000000, 0x80FFFF, 0xFF80FF, 0x8080FF, 0xFFFF80, 0x80FF80, 0xFF8080, 0x000000};

Palette bandPalette(bool colour) { return colour ? Palette(kInkPalette) : Palette(kMonoPalette); }

FilePath bandPath(int number) { return dbg_DumpPath(sys_FormatPath("band%03d.BMP", number)); }

BmpInfoHeader setUpBmp(uint16_t bitCount, int width, int height) {
    dumpState.dumpRowStride = bmpStride(bitCount, width);
    return {.width = width, .height = height, .bitCount = bitCount};
}

void write(const File& file, const void* bytes, size_t count) {
    sys_WriteFile(file, {static_cast<const uint8_t*>(bytes), count});
}

// Leaves the file ready for its rows.
File createBmp(const FilePath& path, const BmpInfoHeader& info, Palette palette) {
    File file = sys_CreateFile(path);
    if (!file) return file;
    const BmpHeaders headers = bmpHeaders(info, palette.size());
    write(file, &headers, sizeof headers);
    write(file, palette.data(), palette.size_bytes());
    return file;
}

// Writes a file whose rows fillRows(first row) puts into zeroed memory.
template <class FillRows>
void writeBmp(const FilePath& path, const BmpInfoHeader& info, Palette palette, FillRows&& fillRows) {
    const HeapBytes rows = jpeg_AllocFilled(bmpImageSize(info));
    if (!rows) return;
    fillRows(rows.get());
    if (const File file = createBmp(path, info, palette)) write(file, rows.get(), bmpImageSize(info));
}

// Here the size's width counts bytes.
void copyBottomUp(const uint8_t* source, const DumpSize& size, uint8_t* rows) {
    for (int y = size.height - 1; y >= 0; --y, rows += dumpState.dumpRowStride) {
        std::copy_n(source + size_t(y) * size.rowBytes, size.width, rows);
    }
}

// Moves bit n of the byte to bit 4 * n.
uint32_t spreadToNibbles(uint8_t byte) {
    uint32_t nibbles = 0;
    for (int bit = 0; bit < 8; ++bit) nibbles |= (byte >> bit & 1u) << 4 * bit;
    return nibbles;
}

// The file's last bytes are the band's top rows, so a band that is short or missing stays blank at its bottom.
void readBandRows(const FilePath& path, size_t pixelOffset, std::span<uint8_t> rows) {
    std::ranges::fill(rows, 0);
    const File file = sys_OpenFile(path);
    const uint64_t fileSize = file ? sys_FileSize(file) : 0;
    if (fileSize <= pixelOffset) return;
    const size_t count = std::min<size_t>(rows.size(), fileSize - pixelOffset);
    if (sys_SeekFile(file, fileSize - count)) sys_ReadFile(file, rows.last(count));
}

}  // namespace

void dbg_DumpObject(int number, const uint8_t* bytes, int bytesPerRow, int rows) {
    dbg_DumpObjectBmp({bytesPerRow, rows, bytesPerRow}, number, bytes);
}

void dbg_DumpObjectBmp(const DumpSize& size, int number, const uint8_t* bytes) {
    writeBmp(dbg_DumpPath(sys_FormatPath("Obj%03d.BMP", number)), setUpBmp(8, size.width, size.height), kObjectPalette,
             [&](uint8_t* rows) { copyBottomUp(bytes, size, rows); });
}

void dbg_SetBmpInfoHeader(BmpInfoHeader& header, bool colour, int width, int height) {
    header = setUpBmp(colour ? 4 : 1, width, height);
}

void dbg_PlanesToNibbles(int bytesPerRow, int rows, const DumpPlanes& planes, uint8_t* output) {
    for (int y = rows - 1; y >= 0; --y) {
        for (int x = 0; x < bytesPerRow; ++x) {
            uint32_t nibbles = 0;
            for (const uint8_t* plane : planes) {
                nibbles = nibbles << 1 | spreadToNibbles(plane[size_t(y) * bytesPerRow + x]);
            }
            for (int shift = 24; shift >= 0; shift -= 8) *output++ = uint8_t(nibbles >> shift);
        }
    }
}

int dbg_DumpBand(int /*band*/, bool colour, int bytesPerRow, int rows, const DumpPlanes& planes) {
    dbg_DumpBandBmp(colour, bytesPerRow, rows, planes);
    return 1;
}

void dbg_DumpBandBmp(bool colour, int bytesPerRow, int rows, const DumpPlanes& planes) {
    BmpInfoHeader info;
    dbg_SetBmpInfoHeader(info, colour, bytesPerRow * 8, rows);
    writeBmp(bandPath(dumpState.bandDumpCount++), info, bandPalette(colour), [&](uint8_t* output) {
        if (colour) {
            dbg_PlanesToNibbles(bytesPerRow, rows, planes, output);
        } else {
            copyBottomUp(planes[0], {bytesPerRow, rows, bytesPerRow}, output);
        }
    });
}

void dbg_JoinBandBmps(bool colour, int bytesPerRow, int linesPerBand) {
    if (dumpState.dumpDocName[0] == '\0') std::strcpy(dumpState.dumpDocName, "Murl");
    const FilePath pagePath = dbg_NextPagePath("BMP");
    const int bands = std::exchange(dumpState.bandDumpCount, uint16_t{0});
    BmpInfoHeader info;
    dbg_SetBmpInfoHeader(info, colour, bytesPerRow * 8, bands * linesPerBand);

    const size_t bandBytes = dumpState.dumpRowStride * linesPerBand;
    const size_t pixelOffset = sizeof(BmpHeaders) + bandPalette(colour).size_bytes();
    const HeapBytes rows = jpeg_AllocFilled(bandBytes);
    const File page = rows ? createBmp(pagePath, info, bandPalette(colour)) : nullptr;
    for (int band = bands - 1; band >= 0; --band) {  // a BMP starts at the bottom
        if (page) {
            readBandRows(bandPath(band), pixelOffset, {rows.get(), bandBytes});
            write(page, rows.get(), bandBytes);
        }
        if (!dumpState.keepBandFiles) sys_DeleteFile(bandPath(band));
    }
}

}  // namespace vesk
