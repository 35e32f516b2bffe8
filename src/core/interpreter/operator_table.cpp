#include "core/interpreter/operator_table.h"

#include <algorithm>

#include "base/session.h"
#include "core/input/user_streams.h"
#include "core/page/page_operators.h"
#include "core/session_operators.h"
#include "raster/operators.h"
#include "text/operators.h"
#include "vector/operators.h"

namespace vesk {
namespace {

struct Operator {
    Opcode opcode;
    OperatorHandler handler;
};

constexpr auto kIgnoredOpcode = Opcode(0xAA);

constexpr Operator kControlOperators[] = {
    {Opcode::BeginSession, BeginSession},
    {Opcode::EndSession, EndSession},
    {Opcode::BeginPage, BeginPage},
    {Opcode::EndPage, EndPage},
};

constexpr Operator kSessionOperators[] = {
    {Opcode::VendorUnique, VendorUnique},     {Opcode::Comment, Comment},
    {Opcode::OpenDataSource, OpenDataSource}, {Opcode::CloseDataSource, CloseDataSource},
    {Opcode::RemoveFont, RemoveFont},         {Opcode::BeginStream, BeginStream},
    {Opcode::ReadStream, ReadStream},         {Opcode::EndStream, EndStream},
};

constexpr Operator kPageOperators[] = {
    {Opcode::BeginFontHeader, BeginFontHeader},
    {Opcode::ReadFontHeader, ReadFontHeader},
    {Opcode::EndFontHeader, EndFontHeader},
    {Opcode::BeginChar, BeginChar},
    {Opcode::ReadChar, ReadChar},
    {Opcode::EndChar, EndChar},
    {Opcode::SetCharAttributes, SetCharAttributes},
    {Opcode::ExecStream, ExecStream},
    {Opcode::RemoveStream, RemoveStream},
    {Opcode::PopGS, PopGS},
    {Opcode::PushGS, PushGS},
    {Opcode::SetClipReplace, SetClipReplace},
    {Opcode::SetBrushSource, SetBrushSource},
    {Opcode::SetCharAngle, SetCharAngle},
    {Opcode::SetCharScale, SetCharScale},
    {Opcode::SetCharShear, SetCharShear},
    {Opcode::SetClipIntersect, SetClipIntersect},
    {Opcode::SetClipRectangle, SetClipRectangle},
    {Opcode::SetClipToPage, SetClipToPage},
    {Opcode::SetColorSpace, SetColorSpace},
    {Opcode::SetCursor, SetCursor},
    {Opcode::SetCursorRel, SetCursorRel},
    {Opcode::SetHalftoneMethod, SetHalftoneMethod},
    {Opcode::SetFillMode, SetFillMode},
    {Opcode::SetFont, SetFont},
    {Opcode::SetLineDash, SetLineDash},
    {Opcode::SetLineCap, SetLineCap},
    {Opcode::SetLineJoin, SetLineJoin},
    {Opcode::SetMiterLimit, SetMiterLimit},
    {Opcode::SetPageDefaultCTM, SetPageDefaultCTM},
    {Opcode::SetPageOrigin, SetPageOrigin},
    {Opcode::SetPageRotation, SetPageRotation},
    {Opcode::SetPageScale, SetPageScale},
    {Opcode::SetPaintTxMode, SetPaintTxMode},
    {Opcode::SetPenSource, SetPenSource},
    {Opcode::SetPenWidth, SetPenWidth},
    {Opcode::SetROP, SetROP},
    {Opcode::SetSourceTxMode, SetSourceTxMode},
    {Opcode::SetCharBoldValue, SetCharBoldValue},
    {Opcode::SetClipMode, SetClipMode},
    {Opcode::SetPathToClip, SetPathToClip},
    {Opcode::SetCharSubMode, SetCharSubMode},
    {Opcode::CloseSubPath, CloseSubPath},
    {Opcode::NewPath, NewPath},
    {Opcode::PaintPath, PaintPath},
    {Opcode::ArcPath, ArcPath},
    {Opcode::BezierPath, BezierPath},
    {Opcode::BezierRelPath, BezierRelPath},
    {Opcode::Chord, Chord},
    {Opcode::ChordPath, ChordPath},
    {Opcode::Ellipse, Ellipse},
    {Opcode::EllipsePath, EllipsePath},
    {Opcode::LinePath, LinePath},
    {Opcode::LineRelPath, LineRelPath},
    {Opcode::Pie, Pie},
    {Opcode::PiePath, PiePath},
    {Opcode::Rectangle, Rectangle},
    {Opcode::RectanglePath, RectanglePath},
    {Opcode::RoundRectangle, RoundRectangle},
    {Opcode::RoundRectanglePath, RoundRectanglePath},
    {Opcode::Text, Text},
    {Opcode::TextPath, TextPath},
    {Opcode::BeginImage, BeginImage},
    {Opcode::ReadImage, ReadImage},
    {Opcode::EndImage, EndImage},
    {Opcode::BeginRastPattern, BeginRastPattern},
    {Opcode::ReadRastPattern, ReadRastPattern},
    {Opcode::EndRastPattern, EndRastPattern},
    {Opcode::BeginScan, BeginScan},
    {Opcode::EndScan, EndScan},
    {Opcode::ScanLineRel, ScanLineRel},
    {Opcode::PassThrough, PassThrough},
    {kIgnoredOpcode, kernel_DefaultOperator},
};

template <class Visit>
constexpr void forEachOperator(Visit&& visit) {
    for (const Operator& entry : kControlOperators) visit(entry, TokenClass::controlOperator);
    for (const Operator& entry : kSessionOperators) visit(entry, TokenClass::sessionOperator);
    for (const Operator& entry : kPageOperators) visit(entry, TokenClass::pageOperator);
}

}  // namespace

constexpr std::array<TokenClass, 256> kTokenClasses = [] {
    std::array<TokenClass, 256> classes{};
    for (const int byte : {0x00, 0x0A, 0x0D, 0x20}) classes[byte] = TokenClass::whiteSpace;
    classes[0xF8] = TokenClass::attributeId;
    // Scalars, arrays, pairs and boxes, each of six element types.
    for (const int first : {0xC0, 0xC8, 0xD0, 0xE0}) std::fill_n(&classes[first], 6, TokenClass::dataType);
    forEachOperator([&](const Operator& entry, TokenClass kind) { classes[size_t(entry.opcode)] = kind; });
    return classes;
}();

constexpr std::array<OperatorHandler, 192> kernel_OperatorTable = [] {
    std::array<OperatorHandler, 192> handlers{};
    handlers.fill(kernel_DefaultOperator);
    forEachOperator([&](const Operator& entry, TokenClass) { handlers[size_t(entry.opcode)] = entry.handler; });
    return handlers;
}();

int kernel_DefaultOperator() { return 1; }

bool kernel_OperatorAllowed(Opcode opcode) {
    const bool passesLock =
        session.expectedOp == Opcode::none || opcode == session.expectedOp || opcode == session.expectedOpAlt;
    switch (kTokenClasses[size_t(opcode)]) {
        case TokenClass::pageOperator: return session.inSession && session.inPage && passesLock;
        case TokenClass::sessionOperator: return session.inSession && passesLock;
        // A page needs the units and the started document of a session.
        default: return opcode != Opcode::BeginPage || session.inSession;
    }
}

}  // namespace vesk
