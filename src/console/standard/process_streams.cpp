#include "process_streams.hpp"

#include <cassert>
#include <climits>
#include <cstring>

// A stream buffer's areas are pointers into its buffer, moved by arithmetic.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)

namespace hero {

InputBuffer::InputBuffer(platform::Streams& streams, std::size_t size)
    : streams_(streams), buffer_(size) {
    assert(size > 0);  // a read into no room would read nothing, and look like the end
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

// Called by the stream once the buffer is read to its end.
InputBuffer::int_type InputBuffer::underflow() {
    char* const start = buffer_.data();
    const platform::ReadResult got =
        failure_ ? platform::ReadResult{} : streams_.readInput({start, buffer_.size()});
    if (got.failure) {
        failure_ = got.failure;
    }
    setg(start, start, start + got.size);
    return got.size == 0 ? traits_type::eof() : traits_type::to_int_type(*start);
}

OutputBuffer::OutputBuffer(platform::Streams& streams, std::size_t size)
    : streams_(streams), buffer_(size) {
    // overflow puts a character into the buffer it has just emptied, and pbump counts in ints.
    assert(size > 0 && size <= INT_MAX);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The last flush has no one to report to: what cannot be written now is lost either way.
OutputBuffer::~OutputBuffer() { static_cast<void>(writePending()); }

OutputBuffer::int_type OutputBuffer::overflow(int_type ch) {
    if (!writePending()) {
        return traits_type::eof();
    }
    // An eof argument asks for the flush alone; otherwise the emptied buffer has room for the
    // character.
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

std::streamsize OutputBuffer::xsputn(const char* text, std::streamsize count) {
    if (failure_) {
        return 0;
    }
    const auto size = static_cast<std::size_t>(count);
    // With 60000 of 65536 bytes pending, a text of 10000 flushes them and is then copied; one of
    // 70000 flushes them and goes out directly, which keeps the order.
    if (size > static_cast<std::size_t>(epptr() - pptr())) {
        if (!writePending()) {
            return 0;
        }
        if (size >= buffer_.size()) {
            return writeDirect({text, size}) ? count : 0;
        }
    }
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(count));  // less than the buffer's size, which fits an int
    return count;
}

// The -1 makes a flushing std::ostream set its badbit.
int OutputBuffer::sync() { return writePending() ? 0 : -1; }

bool OutputBuffer::writePending() noexcept {
    if (failure_) {
        return false;
    }
    const std::span<const char> pending(pbase(), pptr());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return writeDirect(pending);
}

bool OutputBuffer::writeDirect(std::span<const char> bytes) noexcept {
    if (!bytes.empty()) {
        failure_ = streams_.writeOutput(bytes);
    }
    return !failure_;
}

}  // namespace hero

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
