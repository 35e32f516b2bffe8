// The size, the bands and the printable area of a page whose medium and orientation are known.
#pragma once

namespace vesk {

// Fills `page` and Page_Head. Whatever the size, the page gets at most kMaxBands bands that fit the band buffers.
void page_SetupGeometry();
void page_SetupBands();

// A turned feed turns the margins in the job record for the time of one page; this brings the job's own back.
void page_RestoreMargins();

}  // namespace vesk
