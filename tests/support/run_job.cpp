#include "support/run_job.h"
