/* The job-information list and the spool queue, which both builds export.
 *
 * The host owns a zeroed manager record and calls, in this order: Set...Handle, Init...Manage, and then Enter... as
 * often as it likes and from any thread. The record must outlive every job. */
#ifndef VESK_MANAGERS_H
#define VESK_MANAGERS_H

#include <stdint.h>

#include "vesk/export.h"
#include "vesk/job_info.h"

/* Room for the system's lock. */
typedef struct CriticalSection {
    uint64_t opaque[5];
} CriticalSection;

typedef struct JobInfoNode {
    PrintJobInfo info;
    int32_t spare[3];
    int32_t extraLength;
    uint8_t* extraBytes;
    struct JobInfoNode* pNext;
} JobInfoNode;

typedef struct JobManage {
    int32_t initialised;
    JobInfoNode* head; /* a sentinel; the oldest record follows it */
    JobInfoNode* tail;
    int32_t count;
    int32_t limit; /* 5000; 0 for none */
    CriticalSection lock;
    JobInfoNode* current;
    int32_t spare[2];
} JobManage;

typedef struct QueueNode {
    int32_t kind; /* 1 for a block of data_Style 1, else 0 */
    void* hFile;  /* of a block on disk */
    int32_t spare[3];
    int32_t nSize;
    uint8_t* data; /* of a block in memory */
    struct QueueNode* pNext;
} QueueNode;

typedef struct QueueManage {
    int32_t initialised;
    QueueNode* head; /* a sentinel; the oldest block follows it */
    QueueNode* tail;
    int32_t count;
    int32_t limit; /* 1000000; 0 for none */
    CriticalSection lock;
    QueueNode* current;
    int32_t spare[2];
} QueueManage;

typedef struct SpoolData {
    uint16_t storage; /* 0: in a temporary file, which goes when the module does; else in memory */
    uint16_t data_Style;
    uint8_t reserved[12];
    int32_t size;       /* unless data_Style is 1 */
    int32_t styledSize; /* when data_Style is 1 */
    void* data;
} SpoolData;

/* 0 for a null record, else 1. */
VESK_EXPORT int SetJobManageHandle(JobManage* manager);
VESK_EXPORT int SetQueueManageHandle(QueueManage* manager);

/* The sentinel; the manager itself, left uninitialised, when memory has run out; null without a handle. */
VESK_EXPORT void* InitJobManage(void);
VESK_EXPORT void* InitQueueManage(void);

/* Both copy what they are given and return 1, or 0 when the manager is not initialised, is full or has no room.
 * The buffer of `record` must hold record->extraLength bytes from driverData on. Each page of the spooler build takes
 * the oldest record; nothing takes blocks from the queue. */
VESK_EXPORT int EnterAJobInfo(const PrintJobInfo* record);
VESK_EXPORT int EnterQueue(const SpoolData* spoolData);

#endif
