#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <span>
#include <system_error>

#include "platform.hpp"

// The POSIX platform's streams over the system calls that move their bytes and wait for them:
// the process's own in the program; in tests, fakes that interrupt, refuse, split and fail them
// at will. Only posix.cpp and the tests include this.
namespace hero::platform::posix {

// The three calls, as the C library declares them.
class SystemCalls {
public:
    SystemCalls() = default;
    virtual ~SystemCalls() = default;
    SystemCalls(const SystemCalls&) = delete;
    SystemCalls& operator=(const SystemCalls&) = delete;
    SystemCalls(SystemCalls&&) = delete;
    SystemCalls& operator=(SystemCalls&&) = delete;

    virtual ssize_t read(int fd, void* into, std::size_t size) = 0;
    virtual ssize_t write(int fd, const void* bytes, std::size_t size) = 0;
    virtual int poll(pollfd* fds, nfds_t count, int timeout) = 0;
};

// Standard input and output, descriptors 0 and 1, read and written through `system`, which must
// outlive them.
class DescriptorStreams final : public Streams {
public:
    explicit DescriptorStreams(SystemCalls& system) : system_(system) {}

    ReadResult readInput(std::span<char> into) override;
    std::error_code writeOutput(std::span<const char> bytes) noexcept override;

private:
    SystemCalls& system_;
};

}  // namespace hero::platform::posix
