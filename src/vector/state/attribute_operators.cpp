// The operators that set single parameters of the graphics state.
#include "base/attributes.h"
#include "vector/list/writer.h"
#include "vector/operators.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

// Stores the one ubyte attribute of an operator that chooses among the values up to `last`.
template <class Choice>
int setChoice(AttributeId id, Choice& field, Choice last, Subsystem valueErrorIn = Subsystem::state) {
    // A null result ends the operator with 0 before the field is touched, as in the other setters
    // here.
    const Attribute* choice = kernel_SoleAttribute(id, Types::ubyte);
    if (!choice) return 0;
    // A ubyte cannot be negative, so the upper bound alone decides. A refused value leaves the
    // field as it was. With a bool field and `last` true, 0 and 1 pass and 2 is refused.
    if (choice->integer() > int(last)) return error_Set(Error::IllegalAttributeValue, valueErrorIn);
    field = Choice(choice->integer());
    return 1;
}

// The effective ROP has the transparency modes folded in, so it goes stale unless it is recomputed
// after the store.
int setTransparency(bool& mode) {
    if (!setChoice(AttributeId::TxMode, mode, true)) return 0;
    rop_UpdateEffective();
    return 1;
}

// Keeps the order free of duplicates, with its unused slots last. Moving angle to the end of
// {angle, scale, none} first gives {scale, none, none}, then {scale, angle, none}. Three slots
// serve three transforms, so taking one out leaves room and the search for `none` succeeds.
void state_MoveTransformLast(CharTransform transform) {
    auto& order = graphicsState.charTransformOrder;
    std::fill(std::remove(order.begin(), order.end(), transform), order.end(), CharTransform::none);
    *std::ranges::find(order, CharTransform::none) = transform;
}

// New values replace the old pair instead of combining with it, and the transform moves to the end
// of the order even if it was set before.
int setCharPair(AttributeId id, Types types, float& x, float& y, CharTransform transform) {
    const Attribute* pair = kernel_SoleAttribute(id, types, Subsystem::text);
    if (!pair) return 0;
    x = pair->real(0);
    y = pair->real(1);
    state_MoveTransformLast(transform);
    return 1;
}

// Runs as part of the attribute rules, so a pattern of 257 elements is refused while the old one
// is still in place.
int checkDashCount(const Attribute& style) {
    return style.count <= kMaxDashElements ? 1 : error_Set(Error::IllegalArraySize, Subsystem::state);
}

void state_PopDashChunk() { dashState = {}; }

// Fills a chunk of its own instead of writing into the current one, which saved levels may share.
// dashState receives it only once it is complete.
bool state_PushDashChunk(const Attribute& style) {
    Shared<DashChunk> chunk = Shared<DashChunk>::make();
    // Two allocations can fail here, the shared holder and the block of elements inside it. The
    // holder must come first, since the block is stored through it.
    if (!chunk || !(*chunk = DashChunk::allocate(style.count))) return false;
    for (size_t i = 0; i < style.count; ++i) (*chunk)[i] = style.real(i);
    dashState.elements = std::move(chunk);
    return true;
}

}  // namespace

int Comment() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::CommentData, Types::ubyteArray | Types::uint16Array, Presence::optional}};
    return kernel_CheckAttributes(rules);
}

int SetCharAngle() {
    const Attribute* angle =
        kernel_SoleAttribute(AttributeId::CharAngle, Types::uint16 | Types::sint16 | Types::real32);
    if (!angle) return 0;
    // Written as a negated comparison so that a NaN is refused too. Both -360 and 360 pass.
    if (!(std::fabs(angle->real()) <= 360)) return error_Set(Error::IllegalAttributeValue, Subsystem::text);
    graphicsState.charAngle = angle->real();
    state_MoveTransformLast(CharTransform::angle);
    return 1;
}

int SetCharScale() {
    return setCharPair(AttributeId::CharScale, Types::ubyteXy | Types::uint16Xy | Types::real32Xy,
                       graphicsState.charScaleX, graphicsState.charScaleY, CharTransform::scale);
}

int SetCharShear() {
    return setCharPair(AttributeId::CharShear, Types::point | Types::real32Xy, graphicsState.charShearX,
                       graphicsState.charShearY, CharTransform::shear);
}

int SetCharBoldValue() {
    const Attribute* bold = kernel_SoleAttribute(AttributeId::CharBoldValue, Types::real32, Subsystem::text);
    if (!bold) return 0;
    graphicsState.charBoldValue = bold->real();
    return 1;
}

int SetCharSubMode() {
    const Attribute* modes = kernel_SoleAttribute(AttributeId::CharSubModeArray, Types::ubyteArray, Subsystem::text);
    if (!modes) return 0;
    // The array must hold exactly one mode. An empty one and a longer one are told apart by their
    // error codes.
    if (modes->count == 0) return error_Set(Error::IllegalArraySize, Subsystem::text);
    if (modes->count > 1) return error_Set(Error::IllegalAttributeValue, Subsystem::text);
    graphicsState.charSubMode = uint8_t(modes->integer());
    return 1;
}

int SetCharAttributes() {
    return setChoice(AttributeId::WritingMode, graphicsState.writingMode, uint8_t(1), Subsystem::text);
}

int SetFillMode() { return setChoice(AttributeId::FillMode, graphicsState.fillMode, FillRule::evenOdd); }

int SetClipMode() { return setChoice(AttributeId::ClipMode, graphicsState.clipMode, FillRule::evenOdd); }

// The last enumerator doubles as the upper limit, so 0 to 3 are legal here. An enumerator added
// after it would be refused until this argument changes.
int SetLineCap() { return setChoice(AttributeId::LineCapStyle, graphicsState.lineCap, LineCap::triangle); }

int SetLineJoin() { return setChoice(AttributeId::LineJoinStyle, graphicsState.lineJoin, LineJoin::none); }

int SetPaintTxMode() { return setTransparency(graphicsState.paintTxMode); }

int SetSourceTxMode() { return setTransparency(graphicsState.sourceTxMode); }

int SetPenWidth() {
    const Attribute* width = kernel_SoleAttribute(AttributeId::PenWidth, Types::ubyte | Types::uint16);
    if (!width) return 0;
    graphicsState.penWidth = uint16_t(width->integer());
    return 1;
}

int SetMiterLimit() {
    const Attribute* limit =
        kernel_SoleAttribute(AttributeId::MiterLength, Types::ubyte | Types::uint16, Subsystem::text);
    if (!limit) return 0;
    // Zero selects the default limit of 10 and is not stored itself.
    graphicsState.miterLimit = limit->integer() == 0 ? kDefaultMiterLimit : uint16_t(limit->integer());
    return 1;
}

int SetROP() {
    // Every ubyte is a legal code, so the range check cannot fail here.
    if (!setChoice(AttributeId::ROP3, graphicsState.rop3, uint8_t(255))) return 0;
    rop_UpdateEffective();
    // The state word is built from the effective code, so it has to follow the update above.
    writer.curStateWord = dlStateWord(graphicsState.effectiveRop3);
    return 1;
}

int SetLineDash() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::DashOffset, Types::ubyte | Types::uint16 | Types::sint16, Presence::optional, Subsystem::text},
        {AttributeId::LineDashStyle, Types::ubyteArray | Types::uint16Array | Types::sint16Array, Presence::optional,
         Subsystem::state, checkDashCount},
        {AttributeId::SolidLine, Types::ubyte, Presence::optional, Subsystem::kernel,
         kernel_AtMost<0, Subsystem::state>},
    };
    if (!kernel_CheckAttributes(rules)) return 0;
    const Attribute* style = kernel_Find(AttributeId::LineDashStyle);
    const bool solid = kernel_Has(AttributeId::SolidLine);
    // SolidLine must stand alone. A DashOffset without a style or SolidLine falls through to the
    // next check and counts as a missing attribute.
    if (solid && (style || kernel_Has(AttributeId::DashOffset))) return error_Set(Error::IllegalAttributeCombination);
    if (!solid && !style) return error_Set(Error::MissingAttribute);

    // The old pattern goes only after all checks have passed, so a refused operator leaves it
    // alone. This also zeroes the offset, hence the new one is stored afterwards.
    state_PopDashChunk();
    // An empty style array means a solid line, just as SolidLine does.
    if (solid || style->count == 0) return 1;
    dashState.offset = kernel_Real(AttributeId::DashOffset);
    return state_PushDashChunk(*style) ? 1 : error_OutOfMemory();
}

}  // namespace vesk
