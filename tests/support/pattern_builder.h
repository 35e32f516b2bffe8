// Writes raster patterns into a job.
#pragma once

#include "base/geometry.h"
#include "support/job_builder.h"

namespace vesk::test {

// By default direct 8-bit pixels, for the page, one device pixel to each.
struct Pattern {
    // These must stay ahead of `destination`, whose default reads them. With .width = 16 and
    // .height = 8 in the initializer the destination is 16 x 8 too, but a later assignment to
    // width does not change it.
    int width = 1, height = 1;
    // In the default form this takes 3 * width * height bytes, so 384 for 16 x 8.
    Bytes rows;  // without padding, in the form that `compression` names
    PixelPoint destination{width, height};
    int id = 1;
    int persistence = 1;
    int mapping = 0;
    int depth = 2;
    int compression = 0;

    Attrs attributes() const {
        return {{Id::ColorMapping, ubyte(mapping)},
                {Id::ColorDepth, ubyte(depth)},
                {Id::SourceWidth, uint16(width)},
                {Id::SourceHeight, uint16(height)},
                {Id::DestinationSize, uint16Xy(destination.x, destination.y)},
                {Id::PatternDefineID, sint16(id)},
                {Id::PatternPersistence, ubyte(persistence)}};
    }
};

// Writes one block of rows. A test can call it repeatedly between BeginRastPattern and
// EndRastPattern to send a pattern in pieces.
inline Job& readPatternRows(Job& job, int startLine, int rows, const Bytes& data, int compression = 0,
                            int padding = 1) {
    job.op(Op::ReadRastPattern, {{Id::StartLine, uint16(startLine)},
                                 {Id::BlockHeight, uint16(rows)},
                                 {Id::CompressMode, ubyte(compression)},
                                 {Id::PadBytesMultiple, ubyte(padding)}});
    return job.data(data);
}

inline Job& definePattern(Job& job, const Pattern& pattern) {
    job.op(Op::BeginRastPattern, pattern.attributes());
    return readPatternRows(job, 0, pattern.height, pattern.rows, pattern.compression).op(Op::EndRastPattern);
}

// The default id matches that of Pattern. Pass SetPenSource as `source` to stroke with the pattern
// instead.
inline Job& selectPattern(Job& job, int id = 1, Attrs more = {}, Op source = Op::SetBrushSource) {
    more.push_back({Id::PatternSelectID, sint16(id)});
    return job.op(source, more);
}

}  // namespace vesk::test
