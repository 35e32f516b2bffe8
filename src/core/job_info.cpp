#include "core/job_info.h"

#include <algorithm>

#include "core/page/media.h"

namespace vesk {
namespace {

struct PaperCode {
    int32_t windows, own;
};

constexpr PaperCode kPaperCodes[] = {{1, 4},    {5, 7},    {6, 8},    {7, 5},    {9, 1},    {11, 3},
                                     {13, 2},   {14, 6},   {20, 9},   {27, 12},  {28, 11},  {31, 15},
                                     {37, 10},  {43, 13},  {82, 14},  {144, 16}, {145, 17}, {146, 18},
                                     {147, 19}, {148, 21}, {149, 22}, {150, 20}};

constexpr std::array<int32_t, 12> kPageTypeCodes = {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12};

// Hosts round the border either way, so one pixel less counts as the border too.
int16_t withoutBorder(int16_t margin) {
    return margin >= kBorder - 1 ? int16_t(std::max(margin - kBorder, 0)) : margin;
}

}  // namespace

void job_MapMargins(PrintJobInfo& record) {
    record.pageMargins.left = withoutBorder(record.pageMargins.left);
    record.pageMargins.top = withoutBorder(record.pageMargins.top);
}

void job_MapCodes(PrintJobInfo& record) {
    record.pageTypeCode = kPageTypeCodes[std::min<size_t>(uint32_t(record.pageTypeCode), kPageTypeCodes.size() - 1)];
    const PaperCode* paper = std::ranges::find(kPaperCodes, int32_t(record.PaperSizeID), &PaperCode::windows);
    record.PaperSizeID = paper != std::end(kPaperCodes) ? paper->own : 0;
}

}  // namespace vesk
