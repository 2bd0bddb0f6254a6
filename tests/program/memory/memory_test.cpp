#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "memory.hpp"
#include "process_status.hpp"
#include "sanitizers.hpp"

namespace hero::process {
namespace {

// The address space the process has now, in bytes.
std::size_t addressSpace() { return testing::statusSize("self", "VmSize:"); }

// Holds the calling process's address space to a little more than it has now.
void holdAddressSpace() {
    rlimit little{};
    ::getrlimit(RLIMIT_AS, &little);
    little.rlim_cur = addressSpace() + (std::size_t{1} << 20);
    ::setrlimit(RLIMIT_AS, &little);
}

// Whether holding the address space binds a process here, as Linux makes it: an emulator
// (qemu-user) ignores the limit, and a process that then took everything there is would take
// the machine's memory. Asked of a process of its own, which asks for more than the limit
// leaves, and touches none of it.
bool addressSpaceLimitBinds() {
    const pid_t child = ::fork();
    if (child == 0) {
        holdAddressSpace();
        std::_Exit(std::malloc(std::size_t{64} << 20) == nullptr ? 0 : 1);  // NOLINT(*-no-malloc)
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The memory kept back goes back to the C library the first time memory runs out, so that what
// then fits in it can still be had: the exception that reports the failure, the line that tells
// it. In a process of its own, whose address space is held to little more than it has: once
// everything is taken, a block smaller than what was kept back is had all the same.
TEST(KeepMemoryToReportRunningOut, GivesItBackWhenMemoryRunsOut) {
    if (testing::addressSanitizer) {
        GTEST_SKIP() << "AddressSanitizer's allocator takes memory apart from the C library's";
    }
    if (!addressSpaceLimitBinds()) {
        GTEST_SKIP() << "a limit on the address space does not bind here (an emulator?): the "
                        "test would take all the machine's memory";
    }
    const auto runOut = [] {
        if (!keepMemoryToReportRunningOut()) {
            std::_Exit(2);
        }
        holdAddressSpace();
        // Everything there is, in small blocks, never given back.
        while (std::malloc(256) != nullptr) {  // NOLINT(*-no-malloc)
        }
        try {
            static_cast<void>(std::make_unique<char[]>(4096));  // NOLINT(*-avoid-c-arrays)
        } catch (const std::bad_alloc&) {
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(runOut(), ::testing::ExitedWithCode(0), "")
        << "status 1: the block was refused, the memory kept back not given back";
}

}  // namespace
}  // namespace hero::process
