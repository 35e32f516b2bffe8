// An output library that drops the strips, and sends one byte for each page that had any.
#include "vesk/output_library.h"

namespace {

VeskPrinterData* sendToHost;
bool pageHasStrips;

}  // namespace

int16_t ZStartDoc(VeskPrinterData* send, DriverData*) {
    sendToHost = send;
    return 1;
}

int16_t ZOutputStrip(uint8_t*, uint16_t, int32_t, uint8_t*) {
    pageHasStrips = true;
    return 1;
}

int16_t ZEndPage() {
    if (pageHasStrips) sendToHost("P", 1, VESK_DATA);
    pageHasStrips = false;
    return 1;
}
