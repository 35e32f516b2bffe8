#include "core/interpreter/attribute_reader.h"

#include <optional>

#include "base/bytes.h"
#include "base/input.h"

namespace vesk {
namespace {

constexpr size_t kArenaRoom = 496;
constexpr uint8_t kBadLengthTagDetail = 0x88;

// The room follows the header. An array longer than kArenaRoom has a block of exactly its size.
struct AttrArenaBlock {
    AttrArenaBlock* pNext = nullptr;
    uint32_t freeBytes = kArenaRoom;
    uint32_t roomBytes = kArenaRoom;

    uint8_t* take(size_t length) {
        uint8_t* start = reinterpret_cast<uint8_t*>(this + 1) + roomBytes - freeBytes;
        freeBytes -= uint32_t(length);
        return start;
    }
};

// The first block is always there, so that a typical operator allocates nothing.
struct AttributeArena {
    AttrArenaBlock head;
    uint8_t headRoom[kArenaRoom] = {};
};

AttributeArena arena;

uint8_t* takeRoom(size_t length) {
    AttrArenaBlock* block = &arena.head;
    while (block->freeBytes < length) {
        if (!block->pNext) {
            const auto room = uint32_t(std::max(length, kArenaRoom));
            block->pNext = mem_New<AttrArenaBlock>(room);
            if (!block->pNext) return nullptr;
            *block->pNext = {nullptr, room, room};
        }
        block = block->pNext;
    }
    return block->take(length);
}

std::optional<uint16_t> readArrayLength() {
    const uint8_t tag = input.hooks.getByte();
    if (input.endOfData) return {};
    if (tag != kUbyteTag && tag != kUint16Tag) {
        error_SetDetailed(Error::InternalError, Subsystem::kernel, kBadLengthTagDetail);
        return {};
    }
    uint8_t length[2] = {};
    input.hooks.readBytes(length, tag == kUbyteTag ? 1 : 2);
    if (input.endOfData) return {};
    return loadLittle<uint16_t>(length);
}

int readArray(Attribute& attribute) {
    const std::optional<uint16_t> count = readArrayLength();
    if (!count) return 0;
    const size_t length = *count * attribute.elementSize();
    uint8_t* elements = takeRoom(length);
    if (!elements) return error_OutOfMemory();
    attribute.count = *count;
    attribute.array = elements;
    input.hooks.readBytes(elements, length);
    return !input.endOfData;
}

}  // namespace

int kernel_ReadAttributeValue(Attribute& attribute) {
    if (attribute.isArray()) return readArray(attribute);
    // Scalars, pairs and boxes have the tags 0xCn, 0xDn and 0xEn.
    attribute.count = uint16_t(1 << (attribute.tag >> 4 & 3));
    if (attribute.tag == kUbyteTag) {
        attribute.inPlace[0] = input.hooks.getByte();
    } else {
        input.hooks.readBytes(attribute.inPlace, attribute.count * attribute.elementSize());
    }
    return !input.endOfData;
}

void kernel_ResetAttributeArena() {
    mem_DeleteChain(arena.head.pNext);
    arena.head = {};
}

}  // namespace vesk
