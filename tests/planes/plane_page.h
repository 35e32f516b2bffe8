// Runs the plane renderers on the page that a job has written, and works out independently what they should give.
#pragma once

#include <gtest/gtest.h>

#include "base/bit_rows.h"
#include "core/page/band_store.h"
#include "core/page/page_head.h"
#include "core/page/page_output.h"
#include "core/page/plane_items.h"
#include "core/page/plane_output.h"
#include "planes/engines.h"
#include "render/screen_index.h"
#include "support/run_job.h"

namespace vesk::test {

// A byte for each pixel, with bit n for plane n.
struct Inks {
    int width = 0;
    Bytes pixels;

    static constexpr uint8_t kBlack = 8;

    uint8_t at(int x, int y) const { return pixels.at(size_t(y * width + x)); }
    int count(const PixelBox& box) const {
        int inked = 0;
        for (int y = box.top; y <= box.bottom; ++y) {
            for (int x = box.left; x <= box.right; ++x) inked += at(x, y) != 0;
        }
        return inked;
    }
    int count() const { return int(pixels.size() - std::ranges::count(pixels, 0)); }
};

inline int differences(const Inks& a, const Inks& b) {
    EXPECT_EQ(a.pixels.size(), b.pixels.size());
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels.at(i);
    return count;
}

struct PlanePage {
    Inks planes;
    Inks expected;  // the page's colour raster under the matrices that are current at its end
};

inline Inks storedPlanes() {
    Inks inks{32 * page.wordsPerRow, Bytes(size_t(32 * page.wordsPerRow * page.height))};
    for (int y = 0; y < page.height; ++y) {
        const auto& planes = Page_Head->pBandStore->bandPlanes[y / page.linesPerBand];
        for (int slot = 0; slot < 4 && planes[slot]; ++slot) {
            forEachBitRun(&planes[slot][y % page.linesPerBand * page.wordsPerRow], 0, inks.width - 1,
                          [&](int x0, int x1) {
                              for (int x = x0; x <= x1; ++x) inks.pixels[y * inks.width + x] |= Inks::kBlack >> slot;
                          });
        }
    }
    return inks;
}

struct Matrix {
    int width, height;
    Bytes thresholds;

    uint8_t at(int x, int y) const { return thresholds[size_t(y % height * width + x % width)]; }
};

// Its thresholds are spread over 1 to 255.
inline Matrix scatteredMatrix(int width, int height, int seed = 0) {
    Matrix matrix{width, height};
    for (int i = 0; i < width * height; ++i) matrix.thresholds.push_back(uint8_t(1 + (i * 97 + i / 255 + seed) % 255));
    return matrix;
}

// The width must need no padding.
inline Job& useMatrix(Job& job, const Matrix& matrix) {
    job.op(Op::SetHalftoneMethod, {{Id::DitherMatrixDataType, ubyte(0)},
                                   {Id::DitherMatrixSize, uint16Xy(matrix.width, matrix.height)},
                                   {Id::DitherMatrixDepth, ubyte(2)}});
    return job.data(matrix.thresholds);
}

inline Job greyPage(int width = 640, int height = 800) {
    return Job::onPage(width, height).op(Op::SetColorSpace, Id::ColorSpace, ubyte(1)).noPen();
}

inline Job& greyBrush(Job& job, int grey) { return job.op(Op::SetBrushSource, Id::GrayLevel, ubyte(grey)); }

inline Inks halftoned(const PrintedPage& printed, const std::vector<Matrix>& matrices, int linePhase) {
    Inks inks{printed.width, Bytes(printed.tags.size())};
    for (size_t i = 0; i < inks.pixels.size(); ++i) {
        if (printed.tags[i] == 0) continue;
        const uint8_t* rgb = &printed.rgb[3 * i];
        const int black = 255 - std::max({rgb[0], rgb[1], rgb[2]});
        for (int plane = 0; plane < 4; ++plane) {
            const int level = plane == 3 ? black : 255 - rgb[plane] - black;
            const uint8_t threshold = matrices[plane].at(int(i % inks.width), int(i / inks.width) + linePhase);
            inks.pixels[i] |= (level >= threshold) << plane;
        }
    }
    return inks;
}

// Ends the job's page, and calls `render` while its lists still exist. The colour output spares the images for that.
inline PlanePage inPlanes(Job job, const std::function<void()>& render, RunOptions options = {}) {
    PlanePage result;
    std::vector<Matrix> matrices;
    int linePhase = 0;
    options.entrySucceeds = [](std::string_view entry) {
        if (entry == "ZStartPage") bandMode.lastPass = false;
        return true;
    };
    options.atEndPage = [&] {
        bandMode = {};
        render();
        result.planes = storedPlanes();
        linePhase = page.htPhaseY;
        for (const PlaneScreen& screen : ht_MatrixSet(colorState.matrixSet).screens) {
            matrices.push_back(
                {screen.width, screen.height, {screen.thresholds, screen.thresholds + screen.width * screen.height}});
        }
    };
    const JobResult ran = run(job.end(), options);
    if (options.keepsPixels) result.expected = halftoned(ran.pages.at(0), matrices, linePhase);
    return result;
}

inline std::function<void()> eachBand(std::function<bool(int band)> mode) {
    return [mode] {
        for (int band = 0; band < page.bandCount; ++band) {
            if (Page_Head->bandContent[band] == 0) continue;
            EXPECT_TRUE(out_PrepareBand(band, out_IsColourPage()) && mode(band)) << "band " << band;
            band_DisableScreenIndex();
        }
    };
}

// Gives the band a black plane for a walk that the test sets up.
inline void setUpBlackPlane(int band) {
    auto& plane = Page_Head->pBandStore->bandPlanes[band][0] = Block<uint32_t>::zeroed(kPlaneBufferWords);
    planeWalkSetUp.bandBuffer = plane.data();
}

// The first engine alone, which takes the band for monochrome whatever its flags say.
inline bool walkInBlack(int band) {
    out_PrepareBandCells(band);
    setUpBlackPlane(band);
    return out_WalkBandPlanes(band);
}

inline void prepareAllCells() {
    for (int band = 0; band < page.bandCount; ++band) out_PrepareBandCells(band);
}

inline void throughEngineB() {
    prepareAllCells();
    EXPECT_TRUE(out_WalkPagePlanes());
}

}  // namespace vesk::test
