/* What the module asks of the two status libraries at the start of a session. Texts are UTF-16. Each entry returns
 * non-zero when it has filled the record. */
#ifndef VESK_STATUS_LIBRARY_H
#define VESK_STATUS_LIBRARY_H

#include <stdint.h>

#include "vesk/export.h"

#define VESK_USB_WORK_AREA_BYTES 320

typedef struct PrinterStatus {
    uint8_t reserved0[84];
    int32_t words[3]; /* become DriverData.portStatus */
    uint8_t reserved96[16];
} PrinterStatus;

/* In qwtn3cnet.DLL, beside the module: for a printer on a TCP/IP port. `reserved` is 0. */
VESK_EXPORT int NetworkReadStatus(const uint16_t* address, uint32_t reserved, PrinterStatus* status);

/* In qwtn3cusb.DLL, in the system directory: for a printer on a USB port. */
VESK_EXPORT int USBReadStatusDir(const uint16_t* printerName, void* workArea, PrinterStatus* status);

#endif
