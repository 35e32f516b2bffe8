// The output library and the status libraries of the tests, which note what they are given.
#include <gtest/gtest.h>

#include <map>

#include "support/running_job.h"
#include "vesk/output_library.h"
#include "vesk/status_library.h"

namespace vesk::test {
namespace {

// Set by startDoc and called by send, so no block can go out before the document has started.
VeskPrinterData* sendToModule;
// Filled between startPage and endPage, which moves it into the result.
PrintedPage openPage;
int nextFreeLine;

// The call is recorded before the hook is asked, so an entry that is made to fail still shows up
// in `calls`. Without a hook it succeeds.
int16_t note(const char* entry) {
    running.result.calls.push_back(entry);
    return !running.options.entrySucceeds || running.options.entrySucceeds(entry);
}

// A refusal is counted but does not change what the calling entry returns.
void send(const std::string& block, VeskDataKind kind) {
    if (!sendToModule(block.data(), uint32_t(block.size()), uint8_t(kind))) ++running.result.refusedBlocks;
}

int16_t startJob() { return note("ZStartJob"); }

int16_t startDoc(VeskPrinterData* callback, DriverData* driverData) {
    sendToModule = callback;
    running.result.driverData = *driverData;
    send("<", VESK_HEADER);
    return note("ZStartDoc");
}

int16_t startPage(uint32_t width, uint16_t height, uint8_t paperSizeId, uint8_t pageTypeCode, uint8_t jobOptionByte,
                  uint8_t pageOptionByte, uint8_t* /*pageJobBlock*/, uint16_t copies, uint16_t first, uint16_t second) {
    running.result.pageStarts.push_back(
        {int(width), height, paperSizeId, pageTypeCode, jobOptionByte, pageOptionByte, copies, {first, second}});
    // The new page has empty rasters, which makePixels fills later.
    openPage = {int(width), height};
    nextFreeLine = 0;
    return note("ZStartPage");
}

// Put off until a page needs them, because many jobs stop at a fault first.
void makePixels() {
    const size_t pixels = size_t(openPage.width) * openPage.height;
    // resize sets only the elements that it adds, so a second call leaves earlier strips intact.
    // Lines without a strip stay white with a tag of 0.
    openPage.rgb.resize(3 * pixels, 0xFF);
    openPage.tags.resize(pixels);
}

int16_t outputStrip(uint8_t* rgb, uint16_t firstLine, int32_t lineCount, uint8_t* tags) {
    running.result.strips.push_back({firstLine, lineCount});
    if (firstLine < nextFreeLine || lineCount < 1 || firstLine + lineCount > openPage.height) {
        ADD_FAILURE() << "a strip of " << lineCount << " lines at line " << firstLine << " is out of place";
        return 0;
    }
    nextFreeLine = firstLine + lineCount;
    makePixels();
    const size_t width = openPage.width;
    std::memcpy(&openPage.rgb[3 * width * firstLine], rgb, 3 * width * lineCount);
    std::memcpy(&openPage.tags[width * firstLine], tags, width * lineCount);
    // Done after the copies, so the recorded page stays right while the module gets its buffers
    // back spoiled. A module that reused their content would show it in later strips.
    if (running.options.overwritesStrips) {
        std::memset(rgb, 0, 3 * width * lineCount);
        std::memset(tags, 0xAA, width * lineCount);
    }
    return note("ZOutputStrip");
}

int16_t endPage() {
    if (running.options.atEndPage) running.options.atEndPage();
    // The page is not yet in the list, so the first gets "a" and the 27th "a" again. With three
    // bytes per page the second sends "bbb".
    send(std::string(running.options.bytesPerPage, char('a' + running.result.pages.size() % 26)), VESK_DATA);
    if (running.options.keepsPixels) makePixels();
    running.result.pages.push_back(std::move(openPage));
    return note("ZEndPage");
}

int16_t endDoc() {
    send(">", VESK_TAIL);
    return note("ZEndDoc");
}

int16_t endJob() { return note("ZEndJob"); }

// The words tell which library answered, and the first and the fourth character of the text that it was given.
int answer(int library, const uint16_t* text, PrinterStatus* status) {
    *status = {.words = {library, text[0], text[3]}};
    // The status is filled in even when the answer is a failure.
    return running.options.statusAnswers;
}

int networkStatus(const uint16_t* address, uint32_t, PrinterStatus* status) { return answer('N', address, status); }
int usbStatus(const uint16_t* name, void*, PrinterStatus* status) { return answer('U', name, status); }

}  // namespace

// Returns null for an unknown name, as a lookup in a real library would.
AnyFunction findEntry(std::string_view name) {
    static const std::map<std::string_view, AnyFunction> entries = {
        {"ZStartJob", AnyFunction(startJob)},
        {"ZStartDoc", AnyFunction(startDoc)},
        {"ZStartPage", AnyFunction(startPage)},
        {"ZOutputStrip", AnyFunction(outputStrip)},
        {"ZEndPage", AnyFunction(endPage)},
        {"ZEndDoc", AnyFunction(endDoc)},
        {"ZEndJob", AnyFunction(endJob)},
        {"NetworkReadStatus", AnyFunction(networkStatus)},
        {"USBReadStatusDir", AnyFunction(usbStatus)},
    };
    return entries.contains(name) ? entries.at(name) : nullptr;
}

}  // namespace vesk::test
