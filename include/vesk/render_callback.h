/* The render entry of the callback build. */
#ifndef VESK_RENDER_CALLBACK_H
#define VESK_RENDER_CALLBACK_H

#include <stdint.h>

#include "vesk/export.h"
#include "vesk/job_info.h"

/* The job stream is the PrintJobInfo from this offset on, then little-endian PCL XL without a stream header. It ends
 * with EndSession, with the byte ESC or with the data. */
#define VESK_STREAM_RECORD_OFFSET 5

/* Stores up to `capacity` further bytes of the stream and their count; 0 bytes end the data. The result is unused. */
typedef int VeskFetch(void* buffer, uint32_t capacity, uint32_t* count);

/* Takes printer data; returns 0 on failure, which cancels the job's output. A count of fewer bytes than `length`, but
 * more than none, stored in `written` has the rest offered again at once. It is also called from the module's
 * keep-alive thread, but never twice at once. */
typedef int VeskWrite(const void* data, uint32_t length, uint32_t* written);

/* Renders one job, of whose stream `chunk` is the beginning, and returns when it is done. One job at a time. */
VESK_EXPORT void Torvi_PostToRenderModule(VeskFetch* fetch, VeskWrite* write, const void* chunk, uint32_t size);

#endif
