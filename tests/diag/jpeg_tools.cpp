/*
 * Makes reproducible test pictures, runs them through the command-line tools cjpeg and djpeg, and
 * takes JPEG streams apart into segments. The tools work on files in a temporary folder, with
 * pictures passed as binary PNM. The segment functions share one walk over the markers, which ends
 * at the scan, since entropy-coded data has no lengths to follow.
 */
#include "diag/jpeg_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "base/bytes.h"
#include "support/temp_folder.h"

namespace vesk::test {
namespace {

Bytes filterThrough(const std::string& command, const Bytes& input) {
    const TempFolder folder;
    const std::string line = command + " <'" + folder.write("in", input) + "' >'" + folder.path("out") + "'";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    return folder.read("out");
}

// Calls visit(start, end) for each segment with the marker, up to the scan.
template <class Visit>
void forEachSegment(const Bytes& stream, uint8_t marker, Visit visit) {
    // Starts behind the two bytes of the start marker. A length counts its own two bytes but not
    // the marker's: with 16 at position 2 the segment ends at 20.
    for (size_t at = 2;;) {
        const size_t end = at + 2 + loadBig16(&stream.at(at + 2));
        if (stream[at + 1] == marker) visit(at, end);
        if (stream[at + 1] == 0xDA) return;
        at = end;
    }
}

}  // namespace

Picture wavyPicture(int width, int height, int components, int grain) {
    Picture picture = {width, height, components};
    // The default seed gives the same grain at each call, so equal arguments make equal pictures.
    std::minstd_rand random;
    for (int n = 0; n < width * height * components; ++n) {
        const int x = n / components % width, y = n / components / width, channel = n % components;
        const double wave = 130 * std::sin(x / (31.0 + 9 * channel) + y / (47.0 - 8 * channel) + 2 * channel);
        // The waves reach almost 130 either side of 128, so the clamp is needed even without
        // grain. A grain of 50 draws 0 to 100 and takes 50 off.
        picture.samples.push_back(std::clamp(128 + int(wave) + int(random() % (2 * grain + 1)) - grain, 0, 255));
    }
    return picture;
}

int largestDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.samples.size() != b.samples.size()) return 255;
    int largest = 0;
    for (size_t n = 0; n < a.samples.size(); ++n) largest = std::max(largest, std::abs(a.samples[n] - b.samples[n]));
    return largest;
}

Bytes cjpeg(const Picture& picture, const std::string& options) {
    const std::string header = (picture.components == 1 ? "P5 " : "P6 ") + std::to_string(picture.width) + " " +
                               std::to_string(picture.height) + " 255\n";
    return filterThrough("cjpeg " + options, Bytes(header.begin(), header.end()) + picture.samples);
}

Bytes cjpegFile(const std::string& path, const std::string& options) {
    std::ifstream file(path, std::ios::binary);
    return filterThrough("cjpeg " + options, Bytes(std::istreambuf_iterator<char>(file), {}));
}

Picture djpeg(const Bytes& stream) {
    const Bytes file = filterThrough("djpeg -nosmooth -pnm", stream);
    Picture picture;
    int kind = 0;
    std::sscanf(std::string(file.begin(), file.end()).c_str(), "P%d %d %d", &kind, &picture.width, &picture.height);
    picture.components = kind == 5 ? 1 : 3;
    // Counted from the end, so the length of the text header does not matter.
    picture.samples.assign(file.end() - picture.width * picture.height * picture.components, file.end());
    return picture;
}

size_t segmentAt(const Bytes& stream, uint8_t marker) {
    size_t first = 0;
    // 0 can stand for none, since no segment starts before position 2.
    forEachSegment(stream, marker, [&](size_t start, size_t) { first = first ? first : start; });
    return first;
}

Bytes segmentContents(const Bytes& stream, uint8_t marker) {
    Bytes contents;
    forEachSegment(stream, marker, [&](size_t start, size_t end) {
        contents = contents + Bytes(stream.begin() + start + 4, stream.begin() + end);
    });
    return contents;
}

}  // namespace vesk::test
