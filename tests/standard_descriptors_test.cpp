// The /dev/null that stands in for a closed standard descriptor, in a child
// process that closes them first.
#include "StandardDescriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Descriptor {
    bool closed = false;  // when the function was called
    bool kept = false;    // open before, and still the same file
    bool null = false;    // /dev/null now
    bool reads = false;   // a read gives end of file
    bool writes = false;  // a write of one byte succeeds
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Runs in the child: closes `closed`, calls the function and looks at what
// each of 0, 1 and 2 is then. Only the descriptors it reopened are read and
// written: the others are the test's own.
void Probe(const std::vector<int>& closed, Descriptor (&found)[3]) {
    struct stat before[3];
    for (int fd = 0; fd < 3; ++fd) found[fd].closed = fstat(fd, &before[fd]) != 0;
    for (const int fd : closed) {
        close(fd);
        found[fd].closed = true;
    }
    OpenDevNullOnClosedStandardDescriptors();
    struct stat null;
    const bool haveNull = stat("/dev/null", &null) == 0;
    for (int fd = 0; fd < 3; ++fd) {
        struct stat now;
        if (fstat(fd, &now) != 0) continue;
        if (!found[fd].closed) {
            found[fd].kept = SameFile(before[fd], now);
            continue;
        }
        found[fd].null = haveNull && S_ISCHR(now.st_mode) && now.st_rdev == null.st_rdev;
        char byte = 'x';
        found[fd].reads = read(fd, &byte, 1) == 0;
        found[fd].writes = write(fd, &byte, 1) == 1;
    }
}

// The descriptor moved above 2, where the child's closing and reopening of the
// standard ones cannot reach it.
int AboveTheStandardOnes(int fd) {
    const int moved = fcntl(fd, F_DUPFD, 3);
    close(fd);
    return moved;
}

struct ClosedCase {
    const char* name;
    std::vector<int> closed;
};

class StandardDescriptors : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(StandardDescriptors, ClosedOnesBecomeDevNullThatCanBeUsedTheirWay) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    for (int& end : report) {
        end = AboveTheStandardOnes(end);
        ASSERT_NE(end, -1);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(report[0]);
        Descriptor found[3];
        Probe(GetParam().closed, found);
        const bool sent = write(report[1], found, sizeof found) == sizeof found;
        _exit(sent ? 0 : 1);
    }
    close(report[1]);
    Descriptor found[3];
    const ssize_t got = read(report[0], found, sizeof found);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof found));

    for (int fd = 0; fd < 3; ++fd) {
        SCOPED_TRACE("descriptor " + std::to_string(fd));
        const Descriptor& d = found[fd];
        if (!d.closed) {
            EXPECT_TRUE(d.kept) << "an open descriptor must be left alone";
            continue;
        }
        EXPECT_TRUE(d.null);
        // Standard input is only ever read; output and error are written,
        // the failure line to standard output above all.
        if (fd == 0) {
            EXPECT_TRUE(d.reads);
        } else {
            EXPECT_TRUE(d.writes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, StandardDescriptors,
    ::testing::Values(ClosedCase{"None", {}}, ClosedCase{"Input", {0}},
                      ClosedCase{"Output", {1}}, ClosedCase{"Error", {2}},
                      ClosedCase{"OutputAndError", {1, 2}}, ClosedCase{"AllThree", {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
