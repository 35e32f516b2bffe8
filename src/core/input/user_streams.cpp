#include "core/input/user_streams.h"

#include <string_view>

#include "base/attributes.h"
#include "base/embedded_data.h"
#include "base/session.h"
#include "core/input/stream_header.h"
#include "core/input/stream_hooks.h"

namespace vesk {
namespace {

struct UserStream {
    UserStream* pNext = nullptr;
    uint8_t nameTag = 0;
    Block<uint8_t> name;
    StreamChunk* firstChunk = nullptr;
    StreamChunk* lastChunk = nullptr;

    ~UserStream() { mem_DeleteChain(firstChunk); }
};

struct UserStreams {
    // Chains by the hash of the name, newest first: a new definition hides an earlier one until it is removed.
    std::array<UserStream*, 1024> chains{};
    UserStream* beingDefined = nullptr;
};

UserStreams streams;

constexpr uint8_t kNoSuchStreamDetail = 0xFD;

bool kernel_BytesEqual(std::span<const uint8_t> a, std::span<const uint8_t> b) { return std::ranges::equal(a, b); }

UserStream*& chainOf(const Attribute& name) {
    const std::string_view text(reinterpret_cast<const char*>(name.array), name.bytes().size());
    return streams.chains[std::hash<std::string_view>()(text) % streams.chains.size()];
}

// The link that points to the stream of this name; it holds null when there is none.
UserStream*& stream_Find(const Attribute& name) {
    UserStream** link = &chainOf(name);
    while (*link && !((*link)->nameTag == name.tag && kernel_BytesEqual((*link)->name.span(), name.bytes()))) {
        link = &(*link)->pNext;
    }
    return *link;
}

int checkNotEmpty(const Attribute& name) { return name.count > 0 ? 1 : error_Set(Error::IllegalArraySize); }

// Null after an error.
const Attribute* checkedName() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::StreamName, Types::name, Presence::required, Subsystem::kernel, checkNotEmpty}};
    return kernel_CheckAttributes(rules) ? kernel_Find(AttributeId::StreamName) : nullptr;
}

UserStream* newStream(const Attribute& name) {
    UserStream* stream = mem_New<UserStream>();
    if (!stream) return nullptr;
    stream->nameTag = name.tag;
    stream->name = Block<uint8_t>::copyOf(name.bytes());
    stream->firstChunk = stream->lastChunk = mem_New<StreamChunk>();
    if (stream->name && stream->firstChunk) return stream;
    mem_Delete(stream);
    return nullptr;
}

int appendData(UserStream& stream, size_t length) {
    while (length > 0) {
        StreamChunk& chunk = *stream.lastChunk;
        const size_t piece = std::min(length, sizeof chunk.data - chunk.filled);
        if (!kernel_ReadData({chunk.data + chunk.filled, piece})) return 0;
        chunk.filled += piece;
        length -= piece;
        if (length == 0) break;
        chunk.pNext = mem_New<StreamChunk>();
        if (!chunk.pNext) return error_OutOfMemory();
        stream.lastChunk = chunk.pNext;
    }
    return 1;
}

}  // namespace

void stream_Init() { streams = {}; }

void stream_FreeAll() {
    if (stream_IsExecuting()) stream_EndExecution();
    for (UserStream* chain : streams.chains) mem_DeleteChain(chain);
    stream_Init();
}

int BeginStream() {
    if (streams.beingDefined) return error_Set(Error::IllegalOperatorSequence);
    const Attribute* name = checkedName();
    if (!name) return 0;
    UserStream* stream = newStream(*name);
    if (!stream) return error_OutOfMemory();
    stream->pNext = std::exchange(chainOf(*name), stream);
    streams.beingDefined = stream;
    kernel_ExpectOperator(Opcode::ReadStream);
    return 1;
}

int ReadStream() {
    if (!streams.beingDefined) return error_Set(Error::IllegalOperatorSequence);
    if (!kernel_SoleAttribute(AttributeId::StreamDataLength, Types::uint32)) return 0;
    const uint32_t length = kernel_Unsigned(AttributeId::StreamDataLength);
    if (length == 0) return error_Set(Error::IllegalAttributeValue, Subsystem::userStream);
    const std::optional<uint32_t> announced = kernel_ReadDataLength(Subsystem::userStream);
    if (!announced || !kernel_CheckDataLength(*announced, length, Subsystem::userStream)) return 0;
    if (!kernel_CheckDataSource(Subsystem::userStream) || !appendData(*streams.beingDefined, length)) return 0;
    kernel_ExpectOperator(Opcode::ReadStream, Opcode::EndStream);
    return 1;
}

int EndStream() {
    if (!streams.beingDefined) return error_Set(Error::IllegalOperatorSequence);
    if (!kernel_CheckNoAttributes()) return 0;
    streams.beingDefined = nullptr;
    kernel_ExpectAnyOperator();
    return 1;
}

int ExecStream() {
    if (stream_IsExecuting()) return error_Set(Error::IllegalOperatorSequence);
    const Attribute* name = checkedName();
    if (!name) return 0;
    const UserStream* stream = stream_Find(*name);
    if (!stream) return error_Set(Error::StreamUndefined, Subsystem::userStream);
    stream_InstallHooks(*stream->firstChunk);
    return kernel_CheckStreamHeader();
}

int RemoveStream() {
    if (stream_IsExecuting()) return error_Set(Error::IllegalOperatorSequence);
    const Attribute* name = checkedName();
    if (!name) return 0;
    UserStream*& link = stream_Find(*name);
    if (!link) return error_SetDetailed(Error::InternalError, Subsystem::userStream, kNoSuchStreamDetail);
    if (link == streams.beingDefined) streams.beingDefined = nullptr;
    mem_Delete(std::exchange(link, link->pNext));
    return 1;
}

}  // namespace vesk
