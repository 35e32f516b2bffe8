// The output modes that make one-bit planes of a band, which stay in the page's BandStore in the order K, Y, M, C. The
// page output selects none of them.
#pragma once

#include <span>

#include "base/geometry.h"

namespace vesk {

// Each takes a band that out_PrepareBand has settled, and returns false when memory has run out.

// Through the first engine, into a region of BandRgbBuffer for each plane, of which copies are kept.
bool out_RenderBandRegions(int band);
// Through the first engine, straight into the planes.
bool out_RenderBandPlanes(int band);
// The same, and what the engine cannot paint is rendered in colour and halftoned. A band that consists mostly of such
// things goes to the output library in colour instead, and gets no planes.
bool out_RenderBandHalftone(int band);
// One walk of the first engine under the pass and the set-up that the caller has made. Images go to the colour raster.
bool out_WalkBandPlanes(int band);

// The first engine's preparation pass, which gives the band's paint states their cells.
void out_PrepareBandCells(int band);
// The words of BandPaintedMask that hold a mark, in pixels and rows of the band; right and bottom are exclusive.
PixelBox out_MeasureContentBox();

// Every band through the second engine, plane by plane, with the cells that its paint states have been given.
bool out_WalkPagePlanes();
// Ends an open page for the plane output: its record is built, and the lists of its bands start again.
bool out_EndPlanePage();

// Offers each rectangle, line by line, to the extension points.
void out_ReplayRectangles(std::span<const PixelBox> rectangles);

// Into WorkBuffer::cmyk as seed rows; empty when the band has no such plane or the result does not fit.
std::span<const uint8_t> band_CompressPlane(int band, int slot);
void band_ClearGreyPlane();
// Clears WorkBuffer::cmykTail when the band has any of the content flags, and tells whether it has.
bool band_ClearScratchIfFlagged(int band, uint16_t contentFlags);

}  // namespace vesk
