#include "base/embedded_data.h"

#include "base/bytes.h"
#include "base/input.h"
#include "base/session.h"

namespace vesk {
namespace {

constexpr uint8_t kLongLengthTag = 0xFA;
constexpr uint8_t kShortLengthTag = 0xFB;
constexpr size_t kReadPiece = 0x10000;

}  // namespace

std::optional<uint32_t> kernel_ReadDataLength(Subsystem badTagIn) {
    const uint8_t tag = input.hooks.getByte();
    if (input.endOfData) return {};
    if (tag != kLongLengthTag && tag != kShortLengthTag) {
        error_Set(Error::MissingData, badTagIn);
        return {};
    }
    uint8_t length[4] = {};
    if (!kernel_ReadData({length, tag == kLongLengthTag ? sizeof length : 1})) return {};
    return loadLittle<uint32_t>(length);
}

int kernel_CheckDataLength(uint64_t announced, uint64_t expected, Subsystem subsystem) {
    if (announced == expected) return 1;
    return error_Set(announced < expected ? Error::MissingData : Error::ExtraData, subsystem);
}

int kernel_CheckDataSource(Subsystem subsystem) {
    return session.dataSourceOpen ? 1 : error_Set(Error::DataSourceNotOpened, subsystem);
}

bool kernel_ReadData(std::span<uint8_t> destination) {
    for (size_t done = 0; done < destination.size() && !input.endOfData; done += kReadPiece) {
        input.hooks.readBytes(&destination[done], std::min(kReadPiece, destination.size() - done));
    }
    return !input.endOfData;
}

// The block grows with the bytes as they arrive, so that a length announced far beyond the data costs no memory.
Block<uint8_t> kernel_ReadDataBlock(size_t length, Subsystem outOfMemoryIn) {
    Block<uint8_t> block = Block<uint8_t>::allocate(std::min(length, kReadPiece));
    for (size_t done = 0; block;) {
        if (!kernel_ReadData(block.span().subspan(done))) return {};
        done = block.size();
        if (done == length) return block;
        Block<uint8_t> larger = Block<uint8_t>::allocate(std::min(length, 2 * done));
        if (larger) std::ranges::copy(block.span(), larger.data());
        block = std::move(larger);
    }
    error_OutOfMemory(outOfMemoryIn);
    return {};
}

void vector_SwapBytePairs(std::span<uint8_t> bytes) {
    for (size_t i = 1; i < bytes.size(); i += 2) std::swap(bytes[i - 1], bytes[i]);
}

bool kernel_ReadDataWords(std::span<uint8_t> destination) {
    if (!kernel_ReadData(destination)) return false;
    if (!session.dataOrgLowFirst) vector_SwapBytePairs(destination);
    return true;
}

}  // namespace vesk
