// What the job, session and page code, the save stack and the allocator call in the raster subsystem.
#pragma once

#include <cstddef>

namespace vesk {

// Job start. None of them allocates.
void ht_Init();
void img_ResetWorkBuffers();
void pat_ResetAll();

// BeginPage.
void img_ResetCacheList();

// Once the page's display lists are gone, after its output or its discard. The two cleanups also close an image or a
// pattern definition that is still open, and with it the operator-sequence lock.
void ht_FreePageStates();
void pat_FreePageTiles();
void img_CacheFreeAll();
void img_ResetImageState();  // also at EndSession
void pat_EndPageCleanup();
void ht_ResetAtPage();  // after this the colour state holds no memory

// EndSession and job end.
void pat_EndSessionCleanup();

// PopGS: the temporary patterns defined above `level` go.
void pat_DropTemporary(int level);

// The allocator's reclaim stages. Packing goes on until the budget has room for `charge` bytes.
size_t img_CacheCompressAll(size_t charge);
size_t img_CacheTotalBytes();
// Before each band: may images be unpacked for good, or only for the band?
void img_SetDecompressToHeap(bool plentiful);

}  // namespace vesk
