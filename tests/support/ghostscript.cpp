// Ghostscript as an outside producer of jobs, and as the judge of their pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "support/run_job.h"
#include "support/temp_folder.h"

// These loops pass over whole Letter pages and touch nothing of the module.
#define UNSANITIZED __attribute__((no_sanitize("address", "undefined")))

namespace vesk::test {
namespace {

// Gives a window of 5 x 5 pixels, which forgives edges that the two rasters place slightly apart.
constexpr int kReach = 2;
constexpr int kChannelTolerance = 40;  // room for JPEG and for another way of resampling an image

struct Raster {
    const uint8_t* rgb;
    int stride;  // in pixels

    UNSANITIZED const uint8_t* at(int x, int y) const { return rgb + 3 * (size_t(y) * stride + x); }
};

struct Tally {
    int64_t inked = 0, unlike = 0;
};

// The job and the reference raster both come from this command, so resolution and paper agree and
// pixels can be compared by position.
std::string commandFor(const std::string& device, const std::string& options, const std::string& program) {
    return "gs -q -dSAFER -dBATCH -dNOPAUSE -r600 -sPAPERSIZE=letter -dFIXEDMEDIA -sDEVICE=" + device + " " + options +
           " -f " + program;
}

Job produceJob(const TempFolder& folder, const std::string& program, const std::string& options) {
    const std::string command = commandFor("pxlcolor", "-sOutputFile=" + folder.path("job") + " " + options, program);
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    const Bytes bytes = folder.read("job");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Drops the text through the end of the line that names HP-PCL XL, so that the job begins with
    // its first binary token.
    return {{bytes.begin() + text.find('\n', text.find(") HP-PCL XL")) + 1, bytes.end()}};
}

UNSANITIZED bool isLike(const uint8_t* a, const uint8_t* b) {
    for (int channel = 0; channel < 3; ++channel) {
        // The sums are ints, so 230 + 40 is 270 and does not wrap. 100 and 140 are alike, 100 and
        // 141 are not.
        if (a[channel] > b[channel] + kChannelTolerance || b[channel] > a[channel] + kChannelTolerance) return false;
    }
    return true;
}

UNSANITIZED bool hasLikeNeighbour(const uint8_t* pixel, const Raster& other, int x, int y, PixelPoint size) {
    if (isLike(pixel, other.at(x, y))) return true;
    for (int nearY = std::max(y - kReach, 0); nearY <= std::min(y + kReach, size.y - 1); ++nearY) {
        for (int nearX = std::max(x - kReach, 0); nearX <= std::min(x + kReach, size.x - 1); ++nearX) {
            if (isLike(pixel, other.at(nearX, nearY))) return true;
        }
    }
    return false;
}

UNSANITIZED void tallyInk(Tally& tally, const Raster& raster, const Raster& other, PixelPoint size) {
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const uint8_t* pixel = raster.at(x, y);
            // The AND is 0xFF for pure white alone; (255, 255, 254) already counts as ink.
            if ((pixel[0] & pixel[1] & pixel[2]) == 0xFF) continue;
            ++tally.inked;
            tally.unlike += !hasLikeNeighbour(pixel, other, x, y, size);
        }
    }
}

// Compares our page with the next one of a stream of PPM images.
double unlikenessToNextPage(const PrintedPage& page, FILE* images) {
    PixelPoint size{};
    // Suppressed conversions are not counted, so 2 means that both sizes were read. The %*c takes
    // exactly one byte after 255; a space in the format could also swallow pixels whose bytes look
    // like white space. At the end of the stream the scan fails, so a page too many on our side
    // throws.
    if (std::fscanf(images, "P6 #%*[^\n] %d %d 255%*c", &size.x, &size.y) != 2 || size.x > page.width ||
        size.y != page.height) {
        throw std::runtime_error("Ghostscript has no page of our page's size");
    }
    const size_t length = 3 * size_t(size.x) * size.y;
    const auto pixels = std::make_unique_for_overwrite<uint8_t[]>(length);
    if (std::fread(pixels.get(), 1, length, images) != length)
        throw std::runtime_error("Ghostscript's page is cut off");

    const Raster ours = {page.rgb.data(), page.width};
    const Raster theirs = {pixels.get(), size.x};
    // The right and bottom edges lie outside the printable area of the test record. Letter at 600
    // dpi is 5100 x 6600, which leaves 5005 x 6410 to compare.
    const PixelPoint printable = {size.x - 95, size.y - 190};
    Tally tally;
    // One pass finds ink of ours that Ghostscript lacks, the other finds the reverse. With 1000
    // inked pixels on each side and 10 unlike in total, the result is 0.005.
    tallyInk(tally, ours, theirs, printable);
    tallyInk(tally, theirs, ours, printable);
    return tally.inked == 0 ? 0 : double(tally.unlike) / double(tally.inked);
}

}  // namespace

double unlikenessToGhostscript(const std::string& postScript, const std::string& producerOptions) {
    const TempFolder folder;
    const std::string program = folder.write("page.ps", {postScript.begin(), postScript.end()});
    const std::string command = commandFor("ppmraw", "-sOutputFile=-", program);
    // Declared after the folder, so pclose waits for Ghostscript before the folder is destroyed.
    const std::unique_ptr<FILE, int (*)(FILE*)> images(popen(command.c_str(), "r"), pclose);

    const JobResult result = run(produceJob(folder, program, producerOptions));
    EXPECT_EQ(result.fault, Fault{});
    double worst = 0;
    for (const PrintedPage& page : result.pages) worst = std::max(worst, unlikenessToNextPage(page, images.get()));
    // A byte left over means that Ghostscript has more pages than we do. That scores 1, as does a
    // job without pages.
    const bool samePageCount = !result.pages.empty() && std::fgetc(images.get()) == EOF;
    return samePageCount ? worst : 1;
}

}  // namespace vesk::test
