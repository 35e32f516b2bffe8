// Raster images for test jobs.
#pragma once

#include <functional>

#include "support/run_job.h"

namespace vesk::test {

enum CompressMode { kRawRows, kPackBits, kJpeg, kDeltaRow };

// The attributes of BeginImage.
struct ImageHead {
    PixelPoint source{1, 1};
    PixelPoint destination = source;
    int depth = 2;
    int mapping = 0;

    Attrs attrs() const {
        return {{Id::ColorMapping, ubyte(mapping)},
                {Id::ColorDepth, ubyte(depth)},
                {Id::SourceWidth, uint16(source.x)},
                {Id::SourceHeight, uint16(source.y)},
                {Id::DestinationSize, uint16Xy(destination.x, destination.y)}};
    }
};

inline Job& readImage(Job& job, int startLine, int rows, int mode, const Bytes& data, Attrs more = {}) {
    more.push_back({Id::StartLine, uint16(startLine)});
    more.push_back({Id::BlockHeight, uint16(rows)});
    more.push_back({Id::CompressMode, ubyte(mode)});
    return job.op(Op::ReadImage, more).data(data);
}

using Picture = std::function<Rgb(int x, int y)>;

// Never white, and different for all pixels of a 256 x 256 square.
inline Rgb coordinateColour(int x, int y) { return Rgb(uint8_t(x) | uint8_t(y) << 8 | 0x40 << 16); }

// A direct colour image at the current point, in unpadded raw blocks.
inline Job& drawImage(Job& job, const ImageHead& head, const Picture& picture = coordinateColour,
                      int blockRows = 0xFFFF) {
    job.op(Op::BeginImage, head.attrs());
    for (int top = 0; top < head.source.y; top += blockRows) {
        const int rows = std::min(blockRows, head.source.y - top);
        Bytes data(size_t(3 * head.source.x * rows));
        for (int i = 0; i < head.source.x * rows; ++i) {
            storeRgb(&data[3 * i], picture(i % head.source.x, top + i / head.source.x));
        }
        readImage(job, top, rows, kRawRows, data, {{Id::PadBytesMultiple, ubyte(1)}});
    }
    return job.op(Op::EndImage);
}

// Puts the user space's origin, and the current point, at a page position and turns the axes around it.
inline Job& turnAt(Job& job, int x, int y, int angle) {
    job.op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(x, y));
    return job.op(Op::SetPageRotation, Id::PageAngle, sint16(angle)).moveTo(0, 0);
}

}  // namespace vesk::test
