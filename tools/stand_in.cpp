// A stand-in for the driver's output library, which frames the strips as they are.
#include "stand_in_format.h"
#include "vesk/output_library.h"

using vesk::tools::Frame;
using vesk::tools::FrameKind;

namespace {

VeskPrinterData* sendData;
uint32_t pageWidth;

bool sendFrame(const Frame& frame, VeskDataKind kind = VESK_DATA) { return sendData(&frame, sizeof frame, kind) != 0; }

}  // namespace

int16_t ZStartJob() { return 1; }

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
    return sendFrame({FrameKind::strip, pageWidth, uint32_t(lineCount), firstLine}) &&
           sendData(rgb, 3 * pixels, VESK_DATA) && sendData(tags, pixels, VESK_DATA);
}

int16_t ZEndPage() { return sendFrame({FrameKind::pageEnd}); }

int16_t ZEndDoc() { return sendFrame({FrameKind::tail}, VESK_TAIL); }

int16_t ZEndJob() { return 1; }
