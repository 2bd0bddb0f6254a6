#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>

#include "platform.hpp"

// The POSIX platform's streams over the system calls that move their bytes: the process's own in
// the program; in tests, fakes that interrupt, refuse, split and fail them at will.
namespace hero::platform::posix {

struct SystemCalls {
    std::function<ssize_t(int fd, void* into, std::size_t size)> read;
    std::function<ssize_t(int fd, const void* bytes, std::size_t size)> write;
    std::function<int(pollfd* fds, nfds_t count, int timeout)> poll;
};

// The standard streams' calls, reading and writing through `system`; the facts about the
// streams are asked of the process's own, as standardStreams() does.
Calls streamsOver(SystemCalls system);

}  // namespace hero::platform::posix
