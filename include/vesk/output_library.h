/* What the module asks of the output library, which turns strips into the printer's language.
 *
 * It is <system directory>\spool\drivers\x64\3\qwtn3cfm.DLL (on POSIX qwtn3cfm.so under $VESK_SYSTEM_DIR, or else
 * under the module's folder) and is loaded for each job. An entry that it lacks is skipped. Every entry returns 1 for
 * success. A page that is discarded, or whose job fails, gets no ZEndPage. */
#ifndef VESK_OUTPUT_LIBRARY_H
#define VESK_OUTPUT_LIBRARY_H

#include <stdint.h>

#include "vesk/export.h"
#include "vesk/job_info.h"

/* Of collated copies the header goes out once before, and the tail once after, the copies of all other data. */
enum VeskDataKind { VESK_DATA = 0, VESK_HEADER = 1, VESK_TAIL = 2, VESK_KEEP_ALIVE = 3 };

/* What a byte of a tag row says of its pixel. */
enum VeskTag { VESK_TAG_UNPAINTED = 0, VESK_TAG_MASK = 3, VESK_TAG_IMAGE = 129, VESK_TAG_VECTOR = 194 };

/* To be called from within the entries below. Returns 1, or 0 when printing has stopped. */
typedef int VeskPrinterData(const void* data, uint32_t length, uint8_t kind);

VESK_EXPORT int16_t ZStartJob(void);
VESK_EXPORT int16_t ZStartDoc(VeskPrinterData* send, DriverData* driverData);

/* `width` is the number of pixels in every row of the page's strips, a multiple of 32. */
VESK_EXPORT int16_t ZStartPage(uint32_t width, uint16_t height, uint8_t paperSizeId, uint8_t pageTypeCode,
                               uint8_t jobOptionByte, uint8_t pageOptionByte, uint8_t* pageJobBlock, uint16_t copies,
                               uint16_t pageOption0, uint16_t pageOption1);

/* Rows of R, G, B bytes at 600 dpi, and a tag byte for each pixel. Strips come from the top down, and the lines between
 * them are white. Both buffers are the module's, and are valid until the call returns; the library may change them. */
VESK_EXPORT int16_t ZOutputStrip(uint8_t* rgb, uint16_t firstLine, int32_t lineCount, uint8_t* tags);

VESK_EXPORT int16_t ZEndPage(void);
VESK_EXPORT int16_t ZEndDoc(void);
/* Called at the end of every job, even one that never started. */
VESK_EXPORT int16_t ZEndJob(void);

/* ZAbortJob, ZGetLastError and ZFindPrinters are looked up too, but never called. */

#endif
