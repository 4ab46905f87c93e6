/*
 * Forks so that only the child gives up root, while the calling test keeps its privileges and
 * reads the outcome from the exit status. Variables that body changes in the child stay unchanged
 * in the caller.
 */
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace dmtest {

namespace fs = std::filesystem;

void RunUnprivileged(const fs::path& dir, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    std::error_code ec;
    if (::chown(dir.c_str(), uid, gid) != 0) ADD_FAILURE() << "cannot hand " << dir << " to nobody";
    // lchown changes a symlink itself, so a target outside dir keeps its owner.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (::lchown(it->path().c_str(), uid, gid) != 0) ADD_FAILURE() << "cannot hand " << it->path() << " to nobody";
    // Text still buffered at the fork could be printed by both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Groups go first, because they can't be changed once the uid is dropped.
        bool dropped = setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0;
        if (!dropped) {
            std::fprintf(stderr, "cannot become nobody\n");
            _exit(2);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        // _exit stops the child from returning into the test runner; HasFailure also counts
        // failures recorded before the fork.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged part failed (status " << status << "); its messages are above";
}

} // namespace dmtest
