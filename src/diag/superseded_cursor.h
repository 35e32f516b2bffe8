// The earlier handlers of SetCursor and SetCursorRel, which move the text pen and leave the path alone. The operator
// table does not lead to them.
#pragma once

namespace vesk {

int vector_SetCursorPen();
int vector_SetCursorRelPen();

}  // namespace vesk
