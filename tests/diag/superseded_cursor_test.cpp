/*
 * Calls the two cursor handlers directly, without a job, and checks the pen, the return value and
 * the recorded error. callWith() puts attributes into the global list, runs the handler and
 * empties the list again. A handler returns 1 and moves textState.textPen, or returns 0, records
 * an error and leaves the pen alone.
 */
#include "diag/superseded_cursor.h"

#include <gtest/gtest.h>

#include "base/attributes.h"
#include "support/job_builder.h"
#include "support/run_job.h"
#include "text/text_state.h"
#include "vector/state/graphics_state.h"

namespace vesk::test {
namespace {

int callWith(int (*handler)(), const std::vector<std::pair<Id, Value>>& attributes) {
    for (size_t n = 0; n < attributes.size(); ++n) {
        const auto& [id, value] = attributes[n];
        // The first byte of a value is its type tag; the rest is stored in the attribute itself
        // and has to fit there.
        Attribute& attribute = attributeList.entries[n] = {id, value[0], 2};
        std::copy(value.begin() + 1, value.end(), attribute.inPlace);
    }
    attributeList.attributeCount = attributes.size();
    // Cleared before the call but not after it, so that the caller can read what the handler
    // recorded.
    errorRecord = {};
    const int result = handler();
    attributeList = {};
    return result;
}

int callWith(int (*handler)(), const Value& point) { return callWith(handler, {{Id::Point, point}}); }

TEST(SupersededCursor, MovesTheTextPenThroughTheCtmAndTruncates) {
    graphicsState.ctm = {0, -0.5f, 0.5f, 0, 10, 100};
    // x is 0.5 * 5 + 10 = 12.5 and y is -0.5 * 3 + 100 = 98.5.
    EXPECT_EQ(callWith(vector_SetCursorPen, uint16Xy(3, 5)), 1);
    EXPECT_EQ(textState.textPen, (PixelPoint{12, 98}));
    // A relative move leaves out the offset of the matrix: it adds 0.5 * 5 = 2.5 to x and -0.5 *
    // -10 = 5 to y.
    EXPECT_EQ(callWith(vector_SetCursorRelPen, xy(-10, 5)), 1);
    EXPECT_EQ(textState.textPen, (PixelPoint{14, 103}));

    // Toward zero, not down: -1.5 becomes -1.
    graphicsState.ctm = {0.5f, 0, 0, 0.5f, 0, 0};
    EXPECT_EQ(callWith(vector_SetCursorPen, xy(-3, 3)), 1);
    EXPECT_EQ(textState.textPen, (PixelPoint{-1, 1}));
    // The move starts from the truncated pen: 1 + 1.5 gives 2, where the exact 1.5 would have led
    // to 3.
    EXPECT_EQ(callWith(vector_SetCursorRelPen, ubyteXy(255, 3)), 1);
    EXPECT_EQ(textState.textPen, (PixelPoint{126, 2}));
    graphicsState = {};
}

TEST(SupersededCursor, RefusesAnythingButPointsAsSmallIntegers) {
    const struct {
        const char* what;
        std::vector<std::pair<Id, Value>> attributes;
        Error error;
    } cases[] = {
        {"no attribute", {}, Error::MissingAttribute},
        {"a real point", {{Id::Point, real32Xy(1, 1)}}, Error::IllegalAttributeDataType},
        {"a 32-bit point", {{Id::Point, tagged<int32_t>(0xD4, {1, 1})}}, Error::IllegalAttributeDataType},
        {"another attribute after a good point",
         {{Id::Point, xy(1, 1)}, {Id::PageAngle, sint16(0)}},
         Error::IllegalAttribute},
        {"another attribute before a good point",
         {{Id::PageAngle, sint16(0)}, {Id::Point, xy(1, 1)}},
         Error::IllegalAttribute},
        {"the last attribute decides",
         {{Id::PageAngle, sint16(0)}, {Id::Point, real32Xy(1, 1)}},
         Error::IllegalAttributeDataType},
    };
    for (int (*handler)() : {vector_SetCursorPen, vector_SetCursorRelPen}) {
        for (const auto& [what, attributes, error] : cases) {
            textState.textPen = {7, 8};
            EXPECT_EQ(callWith(handler, attributes), 0) << what;
            EXPECT_EQ((Fault{errorRecord.code, errorRecord.subsystem}), (Fault{error, Subsystem::kernel})) << what;
            EXPECT_EQ(textState.textPen, (PixelPoint{7, 8})) << what;
        }
    }
    errorRecord = {};
}

}  // namespace
}  // namespace vesk::test
