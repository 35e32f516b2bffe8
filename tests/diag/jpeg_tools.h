// Test pictures, and the independent JPEG tools cjpeg and djpeg.
#pragma once

#include <string>

#include "support/job_builder.h"

namespace vesk::test {

struct Picture {
    int width = 0, height = 0, components = 0;
    Bytes samples;  // rows without padding

    bool operator==(const Picture&) const = default;
};

// Soft waves of colour, with a grain of up to `grain` levels either way.
Picture wavyPicture(int width, int height, int components, int grain);
// 255 when the sizes differ.
int largestDifference(const Picture& a, const Picture& b);

Bytes cjpeg(const Picture& picture, const std::string& options = "");
// Of a file that cjpeg reads as it is, such as an 8-bit or 24-bit BMP.
Bytes cjpegFile(const std::string& path, const std::string& options = "");
// Without smoothing. A warning fails the test.
Picture djpeg(const Bytes& stream);

// Where the first segment with this marker starts, or 0; and the contents of all of them, joined.
size_t segmentAt(const Bytes& stream, uint8_t marker);
Bytes segmentContents(const Bytes& stream, uint8_t marker);

}  // namespace vesk::test
