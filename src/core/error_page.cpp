#include "core/error_page.h"

#include <cstdio>

#include "base/session.h"
#include "core/interpreter/own_operators.h"
#include "core/session_operators.h"

namespace vesk {
namespace {

constexpr uint16_t kHeadingX = 235;
constexpr uint16_t kLabelX = 600;
constexpr uint16_t kValueX = 980;
constexpr uint16_t kHeadingY = 600;
constexpr uint16_t kLinePitch = 152;
constexpr char kCharPitch = 36;

void moveTo(uint16_t x, size_t line) {
    const auto y = uint16_t(kHeadingY + line * kLinePitch);
    kernel_RunOwnOperator(Opcode::SetCursor, {kernel_Uint16XyAttribute(AttributeId::Point, x, y)});
}

std::string_view viewOf(const Block<char>& text) { return {text.data(), text.size()}; }

void printText(std::string_view text) {
    const Block<char> spacing = Block<char>::allocate(text.size());
    if (!spacing) return;
    std::ranges::fill(spacing, kCharPitch);
    kernel_RunOwnOperator(Opcode::Text, {kernel_TextAttribute(AttributeId::TextData, text),
                                         kernel_TextAttribute(AttributeId::XSpacingData, viewOf(spacing))});
}

// Leaves the cursor where the line's value begins.
void printLabel(size_t line, std::string_view label) {
    moveTo(kLabelX, line);
    printText(label);
    moveTo(kValueX, line);
}

void printMessage(Error code, const ErrorText& prefix, const ErrorText& suffix) {
    if (prefix) {
        printText(viewOf(prefix));
        printText(" ");
    }
    printText(error_Name(code));
    printText(viewOf(suffix));
}

void beginReport() {
    job_CloseSession();
    kernel_RunOwnOperator(Opcode::BeginSession, {kernel_UbyteAttribute(AttributeId::Measure, 0),
                                                 kernel_Uint16XyAttribute(AttributeId::UnitsPerMeasure, 600, 600)});
    kernel_RunOwnOperator(Opcode::BeginPage, {kernel_UbyteAttribute(AttributeId::Orientation, 0),
                                              kernel_UbyteAttribute(AttributeId::MediaSize, 0)});
    kernel_SelectFont("Line Printer  0N", 66, 14);
    moveTo(kHeadingX, 0);
    printText("PCL XL error");
}

// A report that memory did not suffice for is discarded.
void endReport() {
    kernel_RunOwnOperator(Opcode::EndPage);
    job_CloseSession();
}

bool sessionWantsErrorPage() { return session.errorReportMode >= 2 && session.errorReportMode != 4; }

}  // namespace

void error_PrintErrorPage() {
    // The operators below may record errors of their own.
    const ErrorRecord error = std::move(errorRecord);
    error_FreeTexts();
    if (!sessionWantsErrorPage()) return;
    beginReport();
    printLabel(1, "Subsystem:");
    printText(error_SubsystemName(error.subsystem));
    printLabel(2, "Error:");
    printMessage(error.code, error.prefix, error.suffix);
    if (error.code == Error::InternalError) {
        char detail[sizeof "0xFF"];
        std::snprintf(detail, sizeof detail, "0x%X", error.detail);
        printText(detail);
    }
    endReport();
    error_SetDetailed(error.code, error.subsystem, error.detail);
}

void error_PrintWarningPage() {
    const WarningList warnings = std::move(warningList);
    beginReport();
    for (size_t i = 0; i < warnings.count; ++i) {
        const Warning& warning = warnings.entries[i];
        printLabel(i + 1, "warning:");
        printMessage(warning.code, warning.prefix, warning.suffix);
    }
    endReport();
    error_ClearWarnings();
}

}  // namespace vesk
