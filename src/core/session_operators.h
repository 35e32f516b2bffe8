// The handlers of the session, data-source and vendor operators.
#pragma once

namespace vesk {

int BeginSession();
int EndSession();
int OpenDataSource();
int CloseDataSource();
int VendorUnique();
int PassThrough();

// Discards the open page, if any, and ends the open session, if any.
void job_CloseSession();

}  // namespace vesk
