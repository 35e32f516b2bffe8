// A folder that lasts as long as its object.
#pragma once

#include <string>
#include <vector>

#include "support/job_builder.h"

namespace vesk::test {

class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    // From now on the module's temporary files go here.
    void receiveTempFiles();

    std::string path(const std::string& name = "") const { return path_ + "/" + name; }
    // Returns the file's path.
    std::string write(const std::string& name, const Bytes& bytes) const;
    Bytes read(const std::string& name) const;
    std::vector<std::string> names() const;
    // The descriptors this process holds of files that were made in the folder and have lost their names since.
    std::vector<int> unnamedFiles() const;

private:
    std::string path_;
    std::string formerTempFolder_;
};

}  // namespace vesk::test
