// What follows an output failure: the look at the system drive, and the module's one message box.
#pragma once

#include "platform/path.h"

namespace vesk {

void job_LoadMessageTexts();

// At least 4 MB are free, or the free space cannot be read.
bool job_HasDiskSpace(const FilePath& root);
bool job_IsSystemDriveFull();

// Shows the warning, unless the job has shown it already. When the user answers OK it deletes the spooler job,
// cancels the output and returns true.
bool job_WarnOfFullDrive();
// The same when the system drive is full, and else nothing.
bool job_CheckLowDisk();
// Runs the check and cancels the output whatever it finds. Returns false, so that a caller can return its result.
bool job_CancelOutput(const char* reason);

}  // namespace vesk
