#include "diag/page_dump.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/trace.h"
#include "diag/bmp_format.h"
#include "diag/dump_state.h"
#include "diag/jpeg/compress.h"
#include "platform/file.h"

namespace vesk {
namespace {

struct CollectedPage {
    ByteBuffer header;
    ByteBuffer pixels;
    ByteBuffer jpeg;
};

CollectedPage collected;

void dropPage() {
    for (ByteBuffer* buffer : {&collected.header, &collected.pixels, &collected.jpeg}) jpeg_BufFree(buffer);
}

void startPage(int width, int height, size_t imageBytes) {
    if (imageBytes > INT32_MAX || !jpeg_BufCreate(collected.pixels, int32_t(imageBytes)) ||
        !jpeg_BufCreate(collected.jpeg, int32_t(imageBytes)) || !jpeg_BufCreate(collected.header, sizeof(BmpHeaders))) {
        return dropPage();
    }
    std::fill_n(collected.pixels.data, imageBytes, UINT8_MAX);
    const BmpHeaders headers = {
        .info = {.width = width, .height = height, .bitCount = 24, .imageSize = uint32_t(width) * height * 3}};
    jpeg_BufWrite(collected.header, &headers, sizeof headers);
}

void trimDocName() {
    char* name = dumpState.dumpDocName;
    for (size_t length = std::strlen(name); length > 1 && std::strchr("\\/", name[length - 1]);) name[--length] = '\0';
}

}  // namespace

void dbg_CollectPageRow(const uint8_t* pixels, int width, int linesPerChunk, size_t chunkBytes, int chunkIndex,
                        int chunkCount) {
    if (!collected.pixels.data) startPage(width, linesPerChunk * chunkCount, mem_Product(chunkBytes, chunkCount));
    const size_t offset = std::min<size_t>(mem_Product(chunkBytes, chunkIndex), INT32_MAX);
    jpeg_BufSeek(&collected.pixels, int32_t(offset), SeekOrigin::start);
    jpeg_BufWrite(collected.pixels, pixels, chunkBytes);
}

void dbg_DumpPageJpeg() {
    trimDocName();
    const FilePath path = dbg_NextPagePath("jpg");
    dbg_Trace("Printing---->%s,PrnFile=%s", path.text, dumpState.dumpDocName);
    if (jpeg_CompressBmp(collected.jpeg, collected.header, collected.pixels) == CompressResult::ok) {
        if (const File file = sys_CreateFile(path))
            sys_WriteFile(file, {collected.jpeg.data, size_t(collected.jpeg.pos)});
    }
    dropPage();
}

}  // namespace vesk
