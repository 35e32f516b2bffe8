// User streams: operator data that is stored under a name and executed later. They live for the job.
#pragma once

namespace vesk {

void stream_Init();
// Also ends an execution or a definition that is under way.
void stream_FreeAll();

int BeginStream();
int ReadStream();
int EndStream();
int ExecStream();
int RemoveStream();

}  // namespace vesk
