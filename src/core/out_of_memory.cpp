#include "core/out_of_memory.h"

#include "base/error.h"
#include "base/session.h"
#include "core/error_page.h"
#include "core/input/job_input.h"
#include "core/input/user_streams.h"
#include "core/interpreter/token_loop.h"
#include "core/page/page_record.h"
#include "core/session_operators.h"
#include "text/lifecycle.h"
#include "vector/list/display_list.h"

namespace vesk {

void job_AbortOutOfMemory() {
    kernel_ClearAttributes();
    error_OutOfMemory();
    page_DiscardPage();
    font_GlyphCacheFreeAll();
    font_RemoveDownloadedFonts();
    job_CloseSession();
    kernel_ExpectAnyOperator();

    band_DlClearOom();
    error_PrintErrorPage();
    // The error page may have run out of memory too, which is no reason for another abort.
    band_DlClearOom();

    kernel_SkipPastUel();
    stream_FreeAll();
}

}  // namespace vesk
