// Plain geometry to hold rendered pages against.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "support/run_job.h"

namespace vesk::test {

using Coordinates = std::vector<int>;  // x0, y0, x1, y1, ...

// The distance of a point from the edge of a shape: positive inside, negative outside.
using Shape = std::function<double(double x, double y)>;

// Clamping t to 0..1 finds the nearest point on the segment instead of on its endless line.
// Coordinates are whole numbers, so a real edge has a squared length of at least 1 and std::max
// matters only for an edge of length zero, where it prevents 0 / 0.
inline double distanceToLines(const Coordinates& c, bool closed, double x, double y) {
    double least = INFINITY;
    for (size_t i = 0; i + (closed ? 0 : 2) < c.size(); i += 2) {
        const size_t j = (i + 2) % c.size();
        const double dx = c[j] - c[i], dy = c[j + 1] - c[i + 1];
        const double t =
            std::clamp(((x - c[i]) * dx + (y - c[i + 1]) * dy) / std::max(dx * dx + dy * dy, 1.0), 0.0, 1.0);
        least = std::min(least, std::pow(x - c[i] - t * dx, 2) + std::pow(y - c[i + 1] - t * dy, 2));
    }
    return std::sqrt(least);
}

// The sign comes from counting the edges that cross the height y to the left of x, the size from
// the nearest edge.
inline Shape polygonShape(const Coordinates& c, bool evenOdd = false) {
    return [=](double x, double y) {
        int winding = 0;
        for (size_t i = 0; i < c.size(); i += 2) {
            const size_t j = (i + 2) % c.size();
            // An end at exactly y counts as above it, so a vertex shared by two edges is not
            // counted twice. Level edges drop out here, before the division by their height of
            // zero.
            if ((c[i + 1] <= y) == (c[j + 1] <= y)) continue;
            if (c[i] + (y - c[i + 1]) * (c[j] - c[i]) / (c[j + 1] - c[i + 1]) < x) winding += c[i + 1] <= y ? 1 : -1;
        }
        return ((evenOdd ? winding % 2 : winding) != 0 ? 1 : -1) * distanceToLines(c, true, x, y);
    };
}

inline Coordinates cornersOf(int x1, int y1, int x2, int y2) { return {x1, y1, x1, y2, x2, y2, x2, y1}; }

inline Shape discShape(double cx, double cy, double radius) {
    return [=](double x, double y) { return radius - std::hypot(x - cx, y - cy); };
}

// Like the union below, this keeps the right sign and a size no larger than the true distance,
// which covers() relies on to skip pixels.
inline Shape operator&(const Shape& a, const Shape& b) {
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}

inline Shape operator|(const Shape& a, const Shape& b) {
    return [=](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

inline Shape outside(const Shape& shape) {
    return [=](double x, double y) { return -shape(x, y); };
}

// Every pixel of the printable area that is clearly inside the shape is painted, and none that is clearly outside.
inline testing::AssertionResult covers(const PrintedPage& page, const Shape& shape, double tolerance = 1.5) {
    int inside = 0;
    for (int y = 0; y < page.height - 190; ++y) {
        for (int x = 0; x < page.width - 128;) {
            const double depth = shape(x + 0.5, y + 0.5);
            // One pixel to the right changes the depth by at most 1, so one call settles a run:
            // depth 5.2 less 1.5 is 3.7, and the 4 pixels from x on are all at least 2.2 from the
            // edge.
            const int certain = std::min(int(std::ceil(std::fabs(depth) - tolerance)), page.width - 128 - x);
            for (int i = 0; i < certain; ++i) {
                inside += depth > 0;
                if ((page.tagAt(x + i, y) != 0) != (depth > 0)) {
                    return testing::AssertionFailure()
                           << (depth > 0 ? "hole" : "stray pixel") << " at " << x + i << ", " << y;
                }
            }
            // Within the tolerance certain is zero or less, and the loop still has to move on.
            x += std::max(certain, 1);
        }
    }
    // A shape with no pixel clearly inside fails, so that a blank page cannot pass for a match.
    return inside > 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "the shape covers nothing";
}

// Points on and around the printable area of a test page.
inline Coordinates randomPoints(std::mt19937& random, int count) {
    Coordinates c;
    // Values run from -50 to 649; the cast comes before the subtraction because the generator's
    // results are unsigned.
    for (int i = 0; i < 2 * count; ++i) c.push_back(int(random() % 700) - 50);
    return c;
}

inline Job& polyline(Job& job, const Coordinates& c) {
    job.op(Op::NewPath).moveTo(c[0], c[1]);
    for (size_t i = 2; i < c.size(); i += 2) job.lineTo(c[i], c[i + 1]);
    return job;
}

struct ClipCase {
    const char* name;
    Job page;
    Shape visible;
};

// One page for each way in which painting applies a clip.
inline std::vector<ClipCase> clipCases() {
    // No two edges cross, so both fill rules give this outline the same area.
    const Coordinates kite = {260, 10, 500, 300, 240, 600, 20, 280, 250, 330};
    const Shape window = polygonShape(cornersOf(100, 120, 400, 500));
    return {{"page", Job::onPage(), [](double, double) { return 1e9; }},
            {"rectangle", Job::onPage().clipRectangle(100, 120, 400, 500), window},
            {"outside rectangle", Job::onPage().clipRectangle(100, 120, 400, 500, true), outside(window)},
            {"region", Job::onPage().polygon(kite).clipToPath(), polygonShape(kite)},
            {"outside region", Job::onPage().polygon(kite).clipToPath(true), outside(polygonShape(kite, true))}};
}

}  // namespace vesk::test
