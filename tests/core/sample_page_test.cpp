/*
 * Prints a sample PostScript page and holds its unlikeness to Ghostscript's rendering below 0.005,
 * then shows that the same measure exceeds 0.9 when Ghostscript renders red in monochrome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_job.h"

namespace vesk::test {
namespace {

TEST(SamplePage, LooksAsGhostscriptPrintsIt) {
    std::ostringstream program;
    program << std::ifstream(VESK_TEST_JOBS "/sample.ps").rdbuf();
    EXPECT_LT(unlikenessToGhostscript(program.str()), 0.005);
}

TEST(SamplePage, TheComparisonNoticesLostColour) {
    EXPECT_GT(unlikenessToGhostscript("1 0 0 setrgbcolor 99 99 9 9 rectfill showpage", "-sDEVICE=pxlmono"), 0.9);
}

}  // namespace
}  // namespace vesk::test
