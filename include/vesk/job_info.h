/* The job record that a host hands to the render module. Packed and little-endian. */
#ifndef VESK_JOB_INFO_H
#define VESK_JOB_INFO_H

#include <stdint.h>

#pragma pack(push, 1)

/* Page margins in 600-dpi pixels. */
typedef struct PageMargins {
    int16_t left, top, right, bottom;
} PageMargins;

/* The block whose address ZStartDoc receives. The module touches only the named fields. */
typedef struct DriverData {
    uint8_t opaque[1031];
    uint8_t turnedFeed;    /* 1: DL, Monarch and custom media are fed long edge first */
    uint16_t duplexMode;   /* above 2: manual duplex, in which collated copies go out in two halves */
    uint16_t pageTotal;    /* pages of the job, for manual duplex */
    int32_t portStatus[3]; /* written at the start of every session */
    uint8_t pageJobByte;   /* set at job start to pageJobBlock[0] */
    uint8_t pageOption;    /* set at job start to pageOptionByte */
    uint8_t reserved[6];
} DriverData;

typedef struct PrintJobInfo {
    uint8_t reserved0[8];
    int32_t extraLength;    /* bytes from driverData on that EnterAJobInfo keeps beside the record */
    int32_t PaperSizeID;    /* a Windows paper code, which the module maps to the driver's own */
    int32_t pageTypeCode;   /* mapped likewise, then passed to ZStartPage */
    uint8_t jobOptionByte;  /* passed to ZStartPage */
    uint8_t pageOptionByte; /* passed to ZStartPage */
    uint8_t widenPrintable; /* not 0: a page that moves its origin twice may print into the margins */
    uint8_t reverseMode;    /* 2: the two reverse orientations print as the plain ones */
    int32_t dmCopies;
    int32_t dmCollate;      /* 1 with dmCopies above 1: the module records the job and sends it again */
    int32_t pageOptions[2]; /* the low halves are passed to ZStartPage */
    PageMargins pageMargins;
    uint8_t reserved48[12];
    DriverData driverData;
    uint8_t pageJobBlock[548];   /* the block whose address ZStartPage receives */
    int32_t JobId;               /* the spooler job that a fault deletes */
    char deviceName[256];        /* the printer that holds that job; need not end in a zero byte */
    char statusPrinterName[264]; /* the printer whose port is asked for its status; empty for none */
} PrintJobInfo;

#pragma pack(pop)

#endif
