// The PCL XL error page and the warning page, each printed as a session of the module's own.
#pragma once

namespace vesk {

// Prints the error record when the report mode asks for it, and frees the texts of the error and the warnings.
void error_PrintErrorPage();
// Prints the warning list and empties it.
void error_PrintWarningPage();

}  // namespace vesk
