// Pages from an outside producer against that producer's own raster of them.
#include <gtest/gtest.h>

#include "support/run_job.h"

namespace vesk::test {
namespace {

// `star` turns the axes between its points and leaves them turned by 4 * 144 = 576, that is 216
// degrees, so whatever a caller draws after it in the same `at` is turned too. `at` takes x, y and
// a procedure, and its `grestore` undoes the shift along with any turn, clip or colour set inside.
constexpr char kShapes[] = R"(
/star { 0 60 moveto 4 { 144 rotate 0 60 lineto } repeat closepath } def
/blob { 0 0 moveto 40 120 90 -60 130 50 curveto 90 130 -40 90 0 0 curveto closepath } def
/zigzag { 0 0 moveto 20 50 lineto 45 5 lineto 75 20 lineto 75 55 lineto } def
/at { gsave 3 1 roll translate exec grestore } def
)";

// The two rings look alike but get their holes differently: in the first both circles run the same
// way and the even-odd rule leaves out the middle, in the second `arcn` runs backwards and the
// windings cancel, 1 - 1 = 0. The last triangle has all its corners far off the page and shows as
// a strip about 50 points high along the foot.
TEST(VectorLikeness, FillsUnderBothRules) {
    EXPECT_LE(unlikenessToGhostscript(std::string(kShapes) + R"(
        0.8 0.1 0.1 setrgbcolor 120 680 { star fill } at 280 680 { star eofill } at
        0 0.4 0.8 setrgbcolor 380 620 { blob fill } at
        150 480 { 0 0 80 0 360 arc closepath 50 0 moveto 0 0 50 0 360 arc eofill } at
        350 480 { 0 0 80 0 360 arc closepath 50 0 moveto 0 0 50 360 0 arcn fill } at
        0 0.5 0 setrgbcolor 300 220 { 0 0 moveto 1 1 200 { pop 97 rotate 150 0 lineto } for eofill } at
        -3000 60 moveto 4000 40 lineto 300 -9000 lineto fill showpage)"),
              0.005);
}

// Colours, caps and dashes set outside `at` last until they are set again, hence the resets
// between groups. The dash offset of 3 cuts the first dash from 18 to 15. The second fan steps by
// 7 degrees from 1, so that none of its spokes lies along an axis.
TEST(VectorLikeness, CapsJoinsAndDashes) {
    EXPECT_LE(unlikenessToGhostscript(std::string(kShapes) + R"(
        0 1 2 { /cap exch def 0 1 2 { /join exch def
            12 setlinewidth cap setlinecap join setlinejoin
            60 cap 110 mul add 690 join 80 mul sub { zigzag stroke } at } for } for
        0 1 2 { /cap exch def cap setlinecap 0 setlinejoin 5 setlinewidth [18 12 6 12] 3 setdash
            60 cap 170 mul add 400 { zigzag stroke } at 90 cap 170 mul add 320 { 0 0 45 0 300 arc stroke } at } for
        [] 0 setdash 0 setlinecap 0 1 5 { /i exch def i 0.6 mul setlinewidth 420 i 12 mul add 640 { blob stroke } at } for
        0.24 setlinewidth 150 150 { 0 5 355 { gsave rotate 15 0 moveto 100 0 lineto stroke grestore } for } at
        3 setlinewidth 400 150 { 1 7 355 { gsave rotate 40 0 moveto 100 0 lineto stroke grestore } for } at
        showpage)"),
              0.001);
}

// `clip` keeps the current path, so without `newpath` the star's fill in `content` would take in
// the clip's outline as well. The last case cuts a disc with a turned rectangle, which leaves only
// what lies in both.
TEST(VectorLikeness, CurvedClips) {
    EXPECT_LE(unlikenessToGhostscript(std::string(kShapes) + R"(
        /content { 1 0.8 0 setrgbcolor -200 -200 400 400 rectfill 0 0 0.7 setrgbcolor star fill
                   0 setgray 1 setlinecap 1 setlinejoin 6 setlinewidth -100 20 100 { dup -120 moveto 30 add 120 lineto stroke } for
                   0 setlinewidth -100 25 100 { dup -120 exch moveto 10 add 120 exch lineto stroke } for } def
        160 620 { 0 0 100 0 360 arc clip newpath content } at
        380 560 { 1.4 1.4 scale blob clip newpath content } at
        160 350 { 2 2 scale star eoclip newpath content } at
        420 320 { 0 0 100 0 360 arc clip newpath 30 rotate -60 -150 120 300 rectclip content } at
        showpage)"),
              0.001);
}

// Corners that are not rectangles, since a producer writes one of those with its own start and direction, and dash
// lengths in whole pixels, which the producer does not round.
TEST(VectorLikeness, ClosedPathsAndDots) {
    // Offset 6 starts `quad` inside a dash and offset 48 starts it 12 into the gap. Its outline is
    // about 435.7 long, so both end inside a dash: (435.7 + 6) mod 60 is 21.7 and (435.7 + 48) mod
    // 60 is 3.7, each below 36.
    EXPECT_LE(unlikenessToGhostscript(std::string(kShapes) + R"(
        /quad { 0 0 moveto 120 0 lineto 130 90 lineto -5 90 lineto closepath } def
        0 1 2 { /join exch def join setlinejoin 20 setlinewidth
            60 join 180 mul add 720 { 0 0 moveto 100 0 lineto closepath stroke } at
            60 join 180 mul add 680 { 0 0 moveto 100 0 lineto 140 -40 lineto 100 0 lineto closepath stroke } at
            100 join 170 mul add 470 { star stroke } at } for
        0 1 2 { /cap exch def cap setlinecap 1 setlinejoin 14 setlinewidth
            80 cap 60 mul add 580 { 0 0 moveto 0 0 rlineto closepath stroke } at
            280 cap 60 mul add 580 { 0 0 moveto closepath stroke } at
            0 setlinejoin 10 setlinewidth
            [36 24] 6 setdash 70 cap 170 mul add 300 { quad stroke } at
            [36 24] 48 setdash 70 cap 170 mul add 160 { quad stroke } at
            [30 18] 12 setdash 90 cap 170 mul add 90 { 0 0 40 0 360 arc closepath stroke } at [] 0 setdash } for
        showpage)"),
              0.001);
}

// A dash that starts in a gap gets no miter, and one that ends in a gap leaves the start its cap. Lengths in whole
// pixels keep the producer from rounding the pattern.
TEST(VectorLikeness, ClosedDashJoinsOnlyWhereItRunsThroughTheStart) {
    // The first triangle starts 6 into a gap and ends in a dash: (703.6 + 54) mod 72 is 37.6,
    // below 48. Its first corner is sharp, about 18 degrees, but within the miter limit of 10, so
    // a join wrongly made there would stick out. The second starts in a dash and ends in a gap:
    // (656.2 + 6) mod 84 is 74.2, past 48.
    EXPECT_LE(unlikenessToGhostscript(std::string(kShapes) + R"(
        10 setlinewidth 10 setmiterlimit
        [48 24] 54 setdash 96 600 { 300 48 moveto 0 0 lineto 0 96 lineto closepath stroke } at
        1 setlinecap [48 36] 6 setdash 96 396 { 0 0 moveto 300 0 lineto 150 96 lineto closepath stroke } at
        showpage)"),
              0.001);
}

// An image mask holds no colour of its own and paints with the current one, so the stencil must
// come out in the same red as the plain rectangle beside it.
TEST(VectorLikeness, ColouredStencilsAndHeadingsKeepTheirColour) {
    EXPECT_LE(unlikenessToGhostscript(R"(
        1 0 0 setrgbcolor
        gsave 50 650 translate 100 100 scale 8 8 true [8 0 0 -8 0 8] {<aa55aa55ff00ff00>} imagemask grestore
        200 650 80 80 rectfill
        0 0.3 1 setrgbcolor /Helvetica findfont 40 scalefont setfont 50 500 moveto (Heading) show showpage)"),
              0.005);
}

}  // namespace
}  // namespace vesk::test
