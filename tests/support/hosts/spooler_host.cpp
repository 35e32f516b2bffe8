/*
 * Hands the render entry the job as a file, in a folder that lives until the call returns.
 */
#include "support/running_job.h"
#include "support/temp_folder.h"
#include "vesk/render_spooler.h"

namespace vesk::test {

void postJob(const Job& job) {
    const TempFolder folder;
    Torvi_PostToRenderModule(&running, folder.write("job.spl", job.bytes).c_str(), &running.options.record, 0);
}

}  // namespace vesk::test
