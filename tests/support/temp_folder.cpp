/*
 * Makes a uniquely named folder for a test, moves bytes in and out of its files, and deletes it
 * with its contents at the end. On request it becomes the process's temporary folder by way of
 * TMPDIR, and the destructor then puts the former one back.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vesk::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() : path_(fs::temp_directory_path() / "vesk-test-XXXXXX") {
    // mkdtemp replaces the six X's in the buffer itself, so path_ holds the real name from here
    // on.
    if (!mkdtemp(path_.data())) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() {
    if (!formerTempFolder_.empty()) setenv("TMPDIR", formerTempFolder_.c_str(), 1);
    fs::remove_all(path_);
}

void TempFolder::receiveTempFiles() {
    // Must come before setenv, since temp_directory_path reads TMPDIR itself.
    formerTempFolder_ = fs::temp_directory_path();
    setenv("TMPDIR", path_.c_str(), 1);
}

std::string TempFolder::write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path(name);
}

Bytes TempFolder::read(const std::string& name) const {
    Bytes bytes(fs::file_size(path(name)));
    std::ifstream(path(name), std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return bytes;
}

std::vector<std::string> TempFolder::names() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_)) found.push_back(entry.path().filename());
    std::ranges::sort(found);
    return found;
}

std::vector<int> TempFolder::unnamedFiles() const {
    std::vector<int> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error);
        // Linux appends " (deleted)" to the link of an open file that has lost its name. path()
        // ends in a slash, so a folder whose name merely starts the same does not match.
        if (!error && target.starts_with(path()) && target.ends_with(" (deleted)")) {
            found.push_back(std::stoi(entry.path().filename()));
        }
    }
    return found;
}

}  // namespace vesk::test
