#include "png_pages.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vesk::tools {
namespace {

constexpr size_t kKeepAliveBytes = 8;  // shorter than a frame and than any row

}  // namespace

bool PngPages::take(std::span<const uint8_t> block) {
    if (block.size() == kKeepAliveBytes) return true;
    if (stripBlocksDue_ > 0) {
        const bool isRgb = stripBlocksDue_-- == 2;
        if (isRgb) std::ranges::copy(block, &rgb_[size_t(3) * page_.width * strip_.firstLine]);
        return true;
    }
    Frame frame{};
    std::memcpy(&frame, block.data(), std::min(block.size(), sizeof frame));
    if (frame.kind == FrameKind::pageStart) {
        page_ = frame;
        rgb_.assign(size_t(3) * page_.width * page_.lines, 0xFF);
    } else if (frame.kind == FrameKind::strip) {
        strip_ = frame;
        stripBlocksDue_ = 2;
    } else if (frame.kind == FrameKind::pageEnd) {
        writePage();
    }
    return !failed_;
}

void PngPages::writePage() {
    const std::string name = prefix_ + "-" + std::to_string(pagesWritten_ + 1) + ".png";
    png_image image = {.version = PNG_IMAGE_VERSION,
                       .width = page_.width,
                       .height = page_.lines,
                       .format = PNG_FORMAT_RGB,
                       .flags = PNG_IMAGE_FLAG_FAST};
    if (!png_image_write_to_file(&image, name.c_str(), 0, rgb_.data(), 0, nullptr)) {
        std::fprintf(stderr, "vesk-render: cannot write %s: %s\n", name.c_str(), image.message);
        failed_ = true;
        return;
    }
    std::printf("page %d: %s (%u x %u)\n", ++pagesWritten_, name.c_str(), page_.width, page_.lines);
    std::fflush(stdout);
}

}  // namespace vesk::tools
