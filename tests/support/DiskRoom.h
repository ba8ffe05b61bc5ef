// A file system that runs out of room, for the tests of failed writes: while a DiskRoom lives,
// this process writes no file past the given size. A write past it fails with EFBIG as one
// onto a full disk fails with ENOSPC; the signal it raises (SIGXFSZ) is ignored meanwhile.
//
// The test's own output is such a file when it goes to one (a run with "> log"): once that is
// past the size, a failure message written while the room is short is lost. So check nothing in
// the room's scope: keep what the code under test gave, and check it once the room is gone. A
// failure recorded meanwhile all the same is said again when the room goes, where the output is
// a file that reached the size.
#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace vx::test {

class DiskRoom {
public:
    explicit DiskRoom(rlim_t bytes) : bytes_(bytes), parts_(PartsSoFar()) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~DiskRoom() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
        SayLostFailuresAgain();
    }
    DiskRoom(const DiskRoom&) = delete;
    DiskRoom& operator=(const DiskRoom&) = delete;
    bool ok() const { return ok_; }

private:
    static const ::testing::TestResult* Result() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test ? test->result() : nullptr;
    }
    static int PartsSoFar() {
        const ::testing::TestResult* result = Result();
        return result ? result->total_part_count() : 0;
    }
    void SayLostFailuresAgain() const {
        const ::testing::TestResult* result = Result();
        struct stat out {};
        if (!result || result->total_part_count() == parts_ || fstat(STDOUT_FILENO, &out) != 0 ||
            !S_ISREG(out.st_mode) || static_cast<rlim_t>(out.st_size) < bytes_) {
            return;
        }
        for (int i = parts_; i < result->total_part_count(); ++i) {
            const ::testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.failed()) {
                std::printf("%s:%d: Failure while the disk room was short\n%s\n",
                            part.file_name() ? part.file_name() : "unknown file",
                            part.line_number(), part.message());
            }
        }
        std::fflush(stdout);
    }

    rlim_t bytes_;
    int parts_;
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace vx::test
