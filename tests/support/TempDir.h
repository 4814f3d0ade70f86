#pragma once
// A fresh folder under the system's temporary directory, removed with its
// contents when the object goes away.

#include <filesystem>
#include <string>

namespace cordon::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Writes text to a file as it stands (binary), making its folders first.
void WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace cordon::test
