#include "core/session_operators.h"

#include "base/attributes.h"
#include "base/embedded_data.h"
#include "base/hooks.h"
#include "base/input.h"
#include "base/job_record.h"
#include "base/session.h"
#include "core/build.h"
#include "core/interpreter/own_operators.h"
#include "core/output/output_calls.h"
#include "core/output/output_state.h"
#include "core/page/page_record.h"
#include "raster/color/color_state.h"
#include "raster/lifecycle.h"
#include "text/lifecycle.h"
#include "vector/lifecycle.h"

namespace vesk {
namespace {

constexpr uint32_t kLastErrorReport = 6;
constexpr float kMostUnitsPerMeasure[] = {65536, 2580, 258};

enum VendorExtension : uint32_t {
    kSetHalftoneOptionA = 0x68701001,
    kSetHalftoneOptionB = 0x68701002,
    kHalftoneByObject = 0x68702002,
};

int illegalValue() { return error_Set(Error::IllegalAttributeValue, Subsystem::state); }

bool unitsWithin(FloatPoint units, float most) {
    return units.x > 0 && units.y > 0 && units.x <= most && units.y <= most;
}

int openSession() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::Measure, Types::ubyte, Presence::required},
        {AttributeId::UnitsPerMeasure, Types::uint16Xy | Types::real32Xy, Presence::required},
        {AttributeId::ErrorReport, Types::ubyte, Presence::optional},
    };
    if (!kernel_CheckAttributes(rules)) return 0;
    const uint32_t measure = kernel_Unsigned(AttributeId::Measure);
    const FloatPoint units = kernel_RealXy(AttributeId::UnitsPerMeasure);
    const uint32_t errorReport = kernel_Unsigned(AttributeId::ErrorReport);
    if (measure >= std::size(kMostUnitsPerMeasure) || !unitsWithin(units, 65535)) return illegalValue();
    if (errorReport > kLastErrorReport) {
        session.errorReportMode = 0;
        return illegalValue();
    }

    session.dataSourceOpen = false;
    session.inSession = true;
    session.sessionMeasure = Measure(measure);
    session.sessionUnitsPerMeasure[0] = units.x;
    session.sessionUnitsPerMeasure[1] = units.y;
    if (!unitsWithin(units, kMostUnitsPerMeasure[measure])) return illegalValue();
    session.errorReportMode = uint16_t(errorReport);
    text_ResetScaleState();
    return 1;
}

void releaseSessionResources() {
    gs_PopAllAtSessionEnd();
    font_GlyphCachePurgeAll();
    font_RemoveDownloadedFonts();
    img_ResetImageState();
    job_EndSessionHook();
    scan_ResetAtSessionEnd();
    pat_EndSessionCleanup();
}

}  // namespace

int BeginSession() {
    if (!outputState.jobCancelled && !(out_StartJob() && out_StartDoc())) return 0;
    session.pagesFinished = 0;
    job_SetPageStatus(PageStatus::idle);
    if (printJobInfo.driverData.duplexMode > kLastAutomaticDuplexMode) session.duplexDialog = true;
    return session.inSession ? error_Set(Error::IllegalOperatorSequence) : openSession();
}

int EndSession() {
    if (errorRecord.code == Error::none) session.errorReportMode = SessionState().errorReportMode;
    if (!session.inSession || session.inPage) return error_Set(Error::IllegalOperatorSequence);
    if (!kernel_CheckNoAttributes()) return 0;
    session.dataSourceOpen = false;
    session.inSession = false;
    releaseSessionResources();
    return (outputState.jobCancelled && !kBuildTraits.endsDocAfterCancel) || out_EndDoc();
}

int OpenDataSource() {
    static constexpr AttributeRule rules[] = {{AttributeId::DataOrg, Types::ubyte, Presence::required},
                                              {AttributeId::SourceType, Types::ubyte, Presence::required}};
    if (!kernel_CheckAttributes(rules)) return 0;
    const uint32_t dataOrg = kernel_Unsigned(AttributeId::DataOrg);
    if (kernel_Unsigned(AttributeId::SourceType) != 0 || dataOrg > 1) return illegalValue();
    if (session.dataSourceOpen) return error_Set(Error::DataSourceNotClosed, Subsystem::state);
    session.dataSourceOpen = true;
    session.dataOrgLowFirst = dataOrg != 0;
    return 1;
}

int CloseDataSource() {
    if (!kernel_CheckNoAttributes()) return 0;
    session.dataSourceOpen = false;
    return 1;
}

int VendorUnique() {
    static constexpr AttributeRule rules[] = {{AttributeId::VUExtension, Types::uint32, Presence::required},
                                              {AttributeId::VUArgument, Types::ubyte, Presence::required}};
    if (!kernel_CheckAttributes(rules)) return 0;
    const uint32_t extension = kernel_Unsigned(AttributeId::VUExtension);
    const uint32_t argument = kernel_Unsigned(AttributeId::VUArgument);
    switch (extension) {
        case kSetHalftoneOptionA: colorState.htOptionA = argument == 1 ? 2 : 1; break;
        case kSetHalftoneOptionB: colorState.htOptionB = argument == 2 ? 1 : 2; break;
        case kHalftoneByObject: break;
        default: return illegalValue();
    }
    colorState.htOptionFlag = extension == kHalftoneByObject;
    return 1;
}

int PassThrough() {
    const std::optional<uint32_t> length = kernel_ReadDataLength();
    if (!length) return error_Set(Error::MissingData);
    if (*length > uint32_t(INT32_MAX)) return error_OutOfMemory();
    // The data is in another language, and is not interpreted. Room for all of it is taken at once, so that a length
    // beyond the memory is refused as such; an empty block needs none.
    if (*length > 0) {
        const Block<uint8_t> data = Block<uint8_t>::allocate(*length);
        if (!data) return error_OutOfMemory();
        kernel_ReadData(data.span());
    }
    static constexpr char fontName[16] = "BMArial";
    kernel_SelectFont({fontName, sizeof fontName}, 90, 2);
    return 1;
}

void job_CloseSession() {
    page_DiscardPage();
    attributeList.attributeCount = 0;
    if (session.inSession) EndSession();
}

}  // namespace vesk
