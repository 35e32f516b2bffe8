// The handlers of the page operators.
#pragma once

namespace vesk {

int BeginPage();
int EndPage();

}  // namespace vesk
