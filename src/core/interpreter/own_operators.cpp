#include "core/interpreter/own_operators.h"

#include "core/interpreter/attribute_reader.h"
#include "core/interpreter/operator_table.h"

namespace vesk {
namespace {

constexpr uint8_t kUbyteArrayTag = 0xC8;
constexpr uint8_t kUint16XyTag = 0xD1;

}  // namespace

Attribute kernel_UbyteAttribute(AttributeId id, uint8_t value) { return {id, kUbyteTag, 1, {value}}; }

Attribute kernel_Uint16Attribute(AttributeId id, uint16_t value) {
    return {id, kUint16Tag, 1, {uint8_t(value), uint8_t(value >> 8)}};
}

Attribute kernel_Uint16XyAttribute(AttributeId id, uint16_t x, uint16_t y) {
    return {id, kUint16XyTag, 2, {uint8_t(x), uint8_t(x >> 8), uint8_t(y), uint8_t(y >> 8)}};
}

Attribute kernel_TextAttribute(AttributeId id, std::string_view text) {
    const auto count = uint16_t(std::min<size_t>(text.size(), UINT16_MAX));
    return {id, kUbyteArrayTag, count, {}, reinterpret_cast<const uint8_t*>(text.data())};
}

void kernel_RunOwnOperator(Opcode opcode, std::initializer_list<Attribute> attributes) {
    if (memoryState.memFailed || !kernel_OperatorAllowed(opcode)) return;
    std::ranges::copy(attributes, attributeList.entries.begin());
    attributeList.attributeCount = attributes.size();
    kernel_OperatorTable[size_t(opcode)]();
    attributeList.attributeCount = 0;
}

void kernel_SelectFont(std::string_view name, uint16_t charSize, uint16_t symbolSet) {
    kernel_RunOwnOperator(Opcode::SetFont, {kernel_TextAttribute(AttributeId::FontName, name),
                                            kernel_Uint16Attribute(AttributeId::CharSize, charSize),
                                            kernel_Uint16Attribute(AttributeId::SymbolSet, symbolSet)});
}

}  // namespace vesk
