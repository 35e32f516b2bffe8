#include "core/page/plane_items.h"

#include "base/bytes.h"
#include "planes/engines.h"

namespace vesk {
namespace {

using Operands = std::span<const uint16_t>;

bool playerGaveUp = false;

PlanePlay planePlayOf(const BandRenderItem& item) {
    return {band_PlayOf(item), planeWalkSetUp.bandBuffer, item.halftoneRecords};
}

bool itemIsFor(int plane) { return (currentItemWord & 0xF) == plane; }

void copyRows(const uint32_t* source, size_t sourceWords) {
    if (!planeWalkSetUp.bandBuffer) return;
    const size_t rowWords = page.wordsPerRow;
    for (int row = 0; row < page.linesPerBand; ++row) {
        std::copy_n(source + row * sourceWords, std::min(sourceWords, rowWords),
                    planeWalkSetUp.bandBuffer + row * rowWords);
    }
}

// The words of a source row, and the source.
void copyRaster(Operands operands) { copyRows(loadLittle<const uint32_t*>(&operands[1]), operands[0]); }

void storePlaneWord(Operands operands, int plane) {
    if (itemIsFor(plane) && planeWalkSetUp.planeWord) *planeWalkSetUp.planeWord = loadLittle<uint64_t>(&operands[0]);
}

void band_ItemCopyRaster(Operands operands) {
    if (!planePassA.bPrePass) copyRaster(operands);
}

void band_ItemNop(Operands /*operands*/) {}

void band_ItemPlayList(Operands operands) { band_PlanePlayList(planePlayOf(band_RenderItemOf(operands))); }

void band_ItemSetPlaneWord(Operands operands) {
    if (!planePassA.bPrePass) storePlaneWord(operands, planePassA.curPlane);
}

void callPlayer(Operands operands) {
    const BandRenderItem item = band_RenderItemOf(operands);
    playerGaveUp |= item.planePlayer(planePlayOf(item)) == 0;
}

void setPlaneWordB(Operands operands) { storePlaneWord(operands, planePassB.planeNumber); }

// The source is a whole plane of the band.
void copyPlaneBlock(Operands operands) {
    if (itemIsFor(planePassB.planeNumber)) copyRows(loadLittle<const uint32_t*>(&operands[0]), page.wordsPerRow);
}

constexpr BandItemKind band_PlaneItemTable[] = {
    {5, band_ItemCopyRaster}, {9, band_ItemNop}, {kRenderOperandWords, band_ItemPlayList}, {4, band_ItemSetPlaneWord}};

constexpr BandItemKind kPageWalkItems[] = {
    {5, copyRaster}, {9, band_ItemNop}, {kRenderOperandWords, callPlayer}, {4, setPlaneWordB}, {4, copyPlaneBlock}};

}  // namespace

void band_WalkPlaneItems(const BandItemBlock* first) { band_WalkItems(first, band_PlaneItemTable); }

bool band_WalkItemsB(const BandItemBlock* first) {
    band_WalkItems(first, kPageWalkItems);
    return !std::exchange(playerGaveUp, false);
}

}  // namespace vesk
