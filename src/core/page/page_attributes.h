// The attributes of BeginPage.
#pragma once

namespace vesk {

// Checks them and settles the medium and the orientation in `page`. Values that a page can do without are warnings.
int page_TakeAttributes();

}  // namespace vesk
