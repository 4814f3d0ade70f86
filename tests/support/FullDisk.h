#pragma once
// A small disk of the test's own that can be filled up: a tmpfs mounted in a
// mount namespace private to this test process (gone when it exits, seen by
// no other process). Needs the right to mount (root, as CI runs); Ready() is
// false otherwise and the test skips.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TempDir.h"

namespace cordon::test {

class FullDisk {
public:
    explicit FullDisk(const char* size = "1m") {
        if (::unshare(CLONE_NEWNS) != 0) return;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        const std::string options = std::string("size=") + size;
        ready_ = ::mount("tmpfs", mountPoint_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~FullDisk() {
        if (ready_) ::umount2(mountPoint_.Path().c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Ready() const { return ready_; }
    std::filesystem::path Folder() const { return mountPoint_.Path() / "saves"; }

    // Writes a filler file until the disk has no byte left.
    void Fill() {
        std::ofstream out(mountPoint_.Path() / "filler", std::ios::binary);
        const std::vector<char> block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) out.flush();
        out.close();
        // A byte at a time fills the last partial block too.
        std::ofstream tail(mountPoint_.Path() / "filler-tail", std::ios::binary);
        while (tail.put('x') && tail.flush()) {}
    }

private:
    TempDir mountPoint_;
    bool ready_ = false;
};

}  // namespace cordon::test
