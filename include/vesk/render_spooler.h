/* The render entry of the spooler build. */
#ifndef VESK_RENDER_SPOOLER_H
#define VESK_RENDER_SPOOLER_H

#include <stdint.h>

#include "vesk/export.h"
#include "vesk/job_info.h"

/* Renders one job and returns when it is done. One job at a time.
 *
 * `printer` is a spooler handle with a started document (on POSIX a FILE*), and stays open. The spool file must be
 * writable, and holds little-endian PCL XL without a stream header. The codes and margins of `record` are used as they
 * are, unmapped, until a page takes a record from the job-information list (vesk/managers.h). */
VESK_EXPORT void Torvi_PostToRenderModule(void* printer, const char* spoolPath, const PrintJobInfo* record,
                                          uint32_t unused);

#endif
