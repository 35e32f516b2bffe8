// SetHalftoneMethod: the built-in matrices at some origin, or one downloaded matrix for all planes.
#include <cstring>

#include "base/embedded_data.h"
#include "base/page.h"
#include "raster/color/dither_matrix.h"
#include "raster/color/forms.h"
#include "raster/color/halftone.h"
#include "raster/operators.h"
#include "raster/pattern/tile.h"
#include "vector/state/graphics_state.h"

namespace vesk {
namespace {

int checkValue(bool good) { return good ? 1 : error_Set(Error::IllegalAttributeValue, Subsystem::image); }
int isZero(const Attribute& value) { return checkValue(value.integer() == 0); }
int isEightBits(const Attribute& depth) { return checkValue(depth.integer() == kEightBitDepth); }
int hasArea(const Attribute& size) { return checkValue(size.integer(0) != 0 && size.integer(1) != 0); }

constexpr AttributeRule kRules[] = {
    {AttributeId::DeviceMatrix, Types::ubyte, Presence::optional, Subsystem::kernel, isZero},
    {AttributeId::DitherMatrixDataType, Types::ubyte, Presence::optional, Subsystem::kernel, isZero},
    {AttributeId::DitherMatrixSize, Types::uint16Xy, Presence::optional, Subsystem::kernel, hasArea},
    {AttributeId::DitherMatrixDepth, Types::ubyte, Presence::optional, Subsystem::kernel, isEightBits},
    {AttributeId::DitherOrigin, Types::point, Presence::optional},
};

constexpr Form kDevice = formOf(kRules, {AttributeId::DeviceMatrix});
constexpr Form kDownload =
    formOf(kRules, {AttributeId::DitherMatrixDataType, AttributeId::DitherMatrixSize, AttributeId::DitherMatrixDepth});

int makeCurrent(MatrixSet set) {
    const auto shared = Shared<MatrixSet>::make();
    if (!shared) return error_OutOfMemory();
    *shared = std::move(set);
    colorState.matrixSet = shared;
    return 1;
}

int selectDeviceMatrices(PixelPoint origin) {
    const ScreenSet& builtIn = ht_MatrixSet({}).screens;
    MatrixSet set{.screens = builtIn};
    for (PlaneScreen& screen : set.screens) {
        screen.originX = int16_t(floorMod(origin.x, screen.width));
        screen.originY = int16_t(floorMod(origin.y, screen.height));
    }
    colorState.matrixSet = {};
    halftone.ditherOriginPending = set.screens != builtIn;
    return halftone.ditherOriginPending ? makeCurrent(std::move(set)) : 1;
}

// Rows of more than four bytes are padded to a multiple of four in the stream.
int readMatrix(DitherMatrix& matrix) {
    const size_t width = matrix.width, height = matrix.height;
    const size_t stride = width <= 4 ? width : (width + 3) / 4 * 4;
    const std::optional<uint32_t> length = kernel_ReadDataLength();
    if (!length || !kernel_CheckDataSource(Subsystem::image) ||
        !kernel_CheckDataLength(*length, mem_Product(stride, height), Subsystem::vector)) {
        return 0;
    }
    matrix.thresholds = kernel_ReadDataBlock(*length);
    if (!matrix.thresholds) return 0;
    for (size_t row = 1; row < height; ++row) {
        std::memmove(&matrix.thresholds[row * width], &matrix.thresholds[row * stride], width);
    }
    return 1;
}

// Where the first entry of the turned matrix lies on the device.
PixelPoint deviceOrigin(PixelPoint origin, const DitherMatrix& turned, int turns) {
    const AffineMatrix& ctm = graphicsState.ctm;
    return {floorMod(int64_t(origin.x) + toInt(ctm.tx) + (turns == 1 || turns == 2), turned.width),
            floorMod(int64_t(origin.y) + toInt(ctm.ty) + (turns == 2 || turns == 3), turned.height)};
}

int downloadMatrix(PixelPoint origin) {
    const auto [width, height] = kernel_IntegerXy(AttributeId::DitherMatrixSize);
    DitherMatrix matrix{width, height};
    if (!readMatrix(matrix)) return 0;
    origin = {floorMod(origin.x, width), floorMod(origin.y, height)};
    const int turns = page.matrixRotation = pat_MatrixQuadrant(graphicsState.ctm) / 90;
    if (!ht_RotateMatrix(matrix, turns) || !ht_ShiftBlock(matrix, deviceOrigin(origin, matrix, turns))) {
        return error_OutOfMemory();
    }
    MatrixSet set{.device = false, .downloaded = std::move(matrix.thresholds)};
    set.screens.fill({matrix.width, matrix.height, 0, 0, set.downloaded.data()});
    return makeCurrent(std::move(set));
}

}  // namespace

int SetHalftoneMethod() {
    const Form form = color_CheckForm(kRules);
    if (form == 0) return 0;
    const Form method = form & (kDevice | kDownload);
    if (method != kDevice && method != kDownload) {
        return error_Set((method & kDevice) != 0 ? Error::IllegalAttributeCombination : Error::MissingAttribute);
    }
    halftone.ditherOriginPending = false;
    halftone.htUseBrushSet = false;
    const PixelPoint origin = kernel_IntegerXy(AttributeId::DitherOrigin);
    return method == kDevice ? selectDeviceMatrices(origin) : downloadMatrix(origin);
}

}  // namespace vesk
