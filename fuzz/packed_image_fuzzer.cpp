// A pixel size, and then any bytes: as a packed image, and as pixels that have to survive the round trip.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "raster/image/packed_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vesk;
    if (size == 0) return 0;
    const int bytesPerPixel = 1 + data[0] % 4;
    const std::span input(data + 1, size - 1);
    std::vector<uint8_t> pixels(input.size());
    if (img_UnpackDelta(pixels, input) > pixels.size()) std::abort();

    constexpr size_t kLongestUnpacked = 14;
    if (input.size() <= kLongestUnpacked) return 0;
    std::vector<uint8_t> packed(img_PackDelta({}, input, bytesPerPixel));
    img_PackDelta(packed, input, bytesPerPixel);
    if (img_UnpackDelta(pixels, packed) != input.size() || !std::ranges::equal(pixels, input)) std::abort();
    return 0;
}
