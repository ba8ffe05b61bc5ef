// A file system that runs out of room, for the tests of failed writes: while a DiskRoom lives,
// this process writes no file past the given size. A write past it fails with EFBIG as one
// onto a full disk fails with ENOSPC; the signal it raises (SIGXFSZ) is ignored meanwhile.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace vx::test {

class DiskRoom {
public:
    explicit DiskRoom(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~DiskRoom() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    DiskRoom(const DiskRoom&) = delete;
    DiskRoom& operator=(const DiskRoom&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace vx::test
