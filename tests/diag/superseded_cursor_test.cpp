#include "diag/superseded_cursor.h"

#include <gtest/gtest.h>

#include "base/attributes.h"
#include "support/job_builder.h"
#include "text/text_state.h"
#include "vector/state/graphics_state.h"

namespace vesk::test {
namespace {

int callWith(int (*handler)(), const Value& point) {
    Attribute& attribute = attributeList.entries[0] = {Id::Point, point[0], 2};
    std::copy(point.begin() + 1, point.end(), attribute.inPlace);
    attributeList.attributeCount = 1;
    const int result = handler();
    attributeList = {};
    return result;
}

TEST(SupersededCursor, MovesTheTextPenThroughTheCtmAndTruncates) {
    graphicsState.ctm = {0, -0.5f, 0.5f, 0, 10, 100};
    EXPECT_EQ(callWith(vector_SetCursorPen, uint16Xy(3, 5)), 1);
    EXPECT_EQ(textState.textPen, (PixelPoint{12, 98}));
    EXPECT_EQ(callWith(vector_SetCursorRelPen, xy(-10, 5)), 1);
    EXPECT_EQ(textState.textPen, (PixelPoint{14, 103}));
    EXPECT_EQ(callWith(vector_SetCursorPen, real32Xy(1, 1)), 0);
    EXPECT_EQ(errorRecord.code, Error::IllegalAttributeDataType);
}

}  // namespace
}  // namespace vesk::test
