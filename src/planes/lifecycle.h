// What the page code calls in the plane renderers.
#pragma once

namespace vesk {

// Once the page's display lists are gone. Costs nothing on a page that no plane renderer has seen.
void ht_FreePageCells();

}  // namespace vesk
