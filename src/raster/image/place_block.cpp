// The image command's way into the display lists.
#include "raster/image/placement.h"
#include "vector/list/writer.h"

namespace vesk {
namespace {

constexpr int kImageRenderCost = 800;

// A raster operation may still ask for the pattern under a null brush, and then gets black.
bool setUpImageBrush(const ImageRecord& record) {
    const PaintSource& brush = colorState.brush;
    const PaintSource black{record.colourFlag == ImageColour::paletteGrey ? SourceKind::grey : SourceKind::rgb};
    writer.curStateWord = dlStateWord(graphicsState.effectiveRop3);
    return ge_SetupBrush(brush.kind == SourceKind::null ? black : brush,
                         halftone.htUseBrushSet ? brush.matrixSet : colorState.matrixSet, ObjectClass::image);
}

void noteImageInBand(const ImageRecord& record, int band) {
    uint16_t& flags = displayLists.bandContentFlags[band];
    flags |= kBandHasImage;
    if (record.tiled) flags |= kBandHasTiledImage;
    if (record.colourFlag == ImageColour::colour) flags |= kBandHasColour;
    if (flags & kBandReadsDest || graphicsState.effectiveRop3 != kSourceCopyRop) flags &= uint16_t(~kBandIsOpaque);
    if (!record.tiled) displayLists.bands[band].renderCost += kImageRenderCost;
}

bool writeImageCommands(ImageRecord& record) {
    const PixelBox& box = record.placement.box;
    record.tiled = writer.groupMode;
    if (record.tiled && !ge_EmitObjectHeader(pixelsToFixed(box))) return false;
    const DlCommand command =
        record.placement.capturedClip ? dlCommand(DL_IMAGE_TRAPS, writer.brushMarker << 12) : dlCommand(DL_IMAGE);
    const uint32_t words[] = {command, lowWord(&record), highWord(&record)};
    const BandRange bands = ge_BandsOfRows(box.top, box.bottom);
    for (int band = bands.first; band <= bands.last; ++band) {
        noteImageInBand(record, band);
        if (!ge_PrepareBandColour(band) || !ge_AppendCommand(band, words)) return false;
    }
    return true;
}

}  // namespace

bool img_PlaceBlock(ImageRecord& record) {
    if (isEmpty(record.placement.box)) return true;
    const bool groupMode = writer.groupMode;
    const bool written = setUpImageBrush(record) && writeImageCommands(record);
    writer.groupMode = groupMode;
    return written;
}

}  // namespace vesk
