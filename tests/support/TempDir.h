#pragma once
#include <filesystem>
#include <string>

namespace dmtest {

// A fresh directory under the system temp dir, removed with everything in it
// (even read-only parts a test left behind) when this goes out of scope.
class TempDir {
public:
    explicit TempDir(const std::string& tag = "dm");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

} // namespace dmtest
