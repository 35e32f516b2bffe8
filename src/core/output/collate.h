// Collated copies: the printer data of the first copy is recorded in a file and sent again for the others.
#pragma once

#include <cstdint>
#include <span>

namespace vesk {

bool job_IsCollated();
// True after the last page of the first half of a manual-duplex job.
bool job_IsCollateCheckpoint();

// The caller holds the job lock. On failure these cancel the job's output and return false.
bool job_StartRecording();
bool job_RecordData(std::span<const uint8_t> block);
bool job_HoldCommandTail(std::span<const uint8_t> block);

// Sends what has been recorded since the last call, once for each further copy.
void job_SendFurtherCopies();
void job_SendCommandTail();
// Deletes the recording.
void job_EndCollation();

}  // namespace vesk
