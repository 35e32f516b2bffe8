// A stand-in for the driver's output library, which frames the strips as they are. With VESK_STAND_IN_OVERWRITES set
// and not empty, it then writes over them, as a library that converts strips in place would.
#include <cstdlib>
#include <cstring>

#include "stand_in_format.h"
#include "vesk/output_library.h"

using vesk::tools::Frame;
using vesk::tools::FrameKind;

namespace {

VeskPrinterData* sendData;
uint32_t pageWidth;
bool overwritesStrips;

bool sendFrame(const Frame& frame, VeskDataKind kind = VESK_DATA) { return sendData(&frame, sizeof frame, kind) != 0; }

}  // namespace

int16_t ZStartJob() {
    const char* overwrites = std::getenv("VESK_STAND_IN_OVERWRITES");
    overwritesStrips = overwrites && *overwrites;
    return 1;
}

int16_t ZStartDoc(VeskPrinterData* send, DriverData* /*driverData*/) {
    sendData = send;
    return sendFrame({FrameKind::header}, VESK_HEADER);
}

int16_t ZStartPage(uint32_t width, uint16_t height, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t*, uint16_t, uint16_t,
                   uint16_t) {
    pageWidth = width;
    return sendFrame({FrameKind::pageStart, width, height});
}

int16_t ZOutputStrip(uint8_t* rgb, uint16_t firstLine, int32_t lineCount, uint8_t* tags) {
    const uint32_t pixels = pageWidth * uint32_t(lineCount);
    const bool sent = sendFrame({FrameKind::strip, pageWidth, uint32_t(lineCount), firstLine}) &&
                      sendData(rgb, 3 * pixels, VESK_DATA) && sendData(tags, pixels, VESK_DATA);
    if (overwritesStrips) {
        std::memset(rgb, 0x5A, 3 * size_t(pixels));
        std::memset(tags, 0xA5, pixels);
    }
    return sent;
}

int16_t ZEndPage() { return sendFrame({FrameKind::pageEnd}); }

int16_t ZEndDoc() { return sendFrame({FrameKind::tail}, VESK_TAIL); }

int16_t ZEndJob() { return 1; }
