// The thread that keeps the printer from timing out while a page takes long.
#pragma once

namespace vesk {

// The job lock must exist from before the first call until after the second. A job runs even without the thread.
void job_StartKeepAlive();
void job_StopKeepAlive();

}  // namespace vesk
