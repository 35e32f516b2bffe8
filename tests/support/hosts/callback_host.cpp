/*
 * Feeds a job to the render entry through two callbacks. postJob puts the tail of the record in
 * front of the job's bytes and hands over a first chunk directly. fetch then deals out the rest
 * from `unfetched`, and write offers the output to takePrinterData.
 */
#include <algorithm>
#include <span>

#include "support/running_job.h"
#include "vesk/render_callback.h"

namespace vesk::test {
namespace {

// Points into the local stream of postJob, so it is good only while that call runs.
std::span<const uint8_t> unfetched;

int fetch(void* buffer, uint32_t capacity, uint32_t* count) {
    // The hook is cleared before it runs, so further fetches at the end do not repeat it.
    if (unfetched.empty() && running.options.atEndOfInput) std::exchange(running.options.atEndOfInput, {})();
    *count = uint32_t(std::min({unfetched.size(), size_t(capacity), running.options.chunkSize}));
    std::copy_n(unfetched.begin(), *count, static_cast<uint8_t*>(buffer));
    unfetched = unfetched.subspan(*count);
    return 1;
}

int write(const void* data, uint32_t length, uint32_t* written) {
    *written = uint32_t(std::min(size_t(length), running.options.hostTakesAtMost));
    return takePrinterData(data, *written);
}

}  // namespace

void postJob(const Job& job) {
    const auto* record = reinterpret_cast<const uint8_t*>(&running.options.record);
    Bytes stream(record + VESK_STREAM_RECORD_OFFSET, record + sizeof(PrintJobInfo));
    stream.insert(stream.end(), job.bytes.begin(), job.bytes.end());
    const size_t firstChunk = std::min(running.options.firstChunkSize, stream.size());
    unfetched = std::span(stream).subspan(firstChunk);
    Torvi_PostToRenderModule(fetch, write, stream.data(), uint32_t(firstChunk));
}

}  // namespace vesk::test
