#include "diag/superseded_cursor.h"

#include "base/attributes.h"
#include "text/text_state.h"
#include "vector/state/graphics_state.h"
#include "vector/state/transform.h"

namespace vesk {
namespace {

int movePenFrom(FloatPoint origin) {
    if (!kernel_SoleAttribute(AttributeId::Point, Types::point)) return 0;
    const FloatPoint offset = state_TransformVector(kernel_RealXy(AttributeId::Point));
    textState.textPen = {toInt(offset.x + origin.x), toInt(offset.y + origin.y)};
    return 1;
}

}  // namespace

int vector_SetCursorPen() { return movePenFrom({graphicsState.ctm.tx, graphicsState.ctm.ty}); }

int vector_SetCursorRelPen() { return movePenFrom({float(textState.textPen.x), float(textState.textPen.y)}); }

}  // namespace vesk
