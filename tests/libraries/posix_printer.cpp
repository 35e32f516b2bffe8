#include "host.h"

namespace vesk::test {

void* startDocument(const char* outputPath) { return std::fopen(outputPath, "wb"); }

void endDocument(void* printer) { std::fclose(static_cast<std::FILE*>(printer)); }

}  // namespace vesk::test
