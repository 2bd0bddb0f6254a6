#include "process_streams.hpp"

#include <algorithm>
#include <cstring>

// A stream buffer's areas are pointers into its buffer, moved by arithmetic.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)

namespace hero {

InputBuffer::InputBuffer(platform::Streams& streams, std::streambuf& output, std::size_t size)
    : streams_(streams), output_(output), buffer_(size) {
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

std::size_t InputBuffer::ahead() const {
    return static_cast<std::size_t>(egptr() - gptr()) + streams_.inputReady();
}

InputBuffer::int_type InputBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    char* const start = buffer_.data();
    const bool outputHolds = output_.pubsync() == 0;
    const platform::ReadResult got = failure_ || !outputHolds
                                         ? platform::ReadResult{}
                                         : streams_.readInput({start, buffer_.size()});
    if (got.failure) {
        failure_ = got.failure;
    }
    endReached_ = got.size == 0;
    setg(start, start, start + got.size);
    return endReached_ ? traits_type::eof() : traits_type::to_int_type(*start);
}

std::optional<char> InputBuffer::skipLine(std::string_view lineEnds, std::size_t& consumed) {
    for (;;) {
        char* const end = std::find_first_of(gptr(), egptr(), lineEnds.begin(), lineEnds.end());
        if (end != egptr()) {
            consumed += static_cast<std::size_t>(end + 1 - gptr());
            setg(eback(), end + 1, egptr());
            return *end;
        }
        consumed += static_cast<std::size_t>(egptr() - gptr());
        setg(eback(), egptr(), egptr());
        if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
            return std::nullopt;
        }
    }
}

OutputBuffer::OutputBuffer(platform::Streams& streams, std::size_t size)
    : streams_(streams), buffer_(size) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::~OutputBuffer() {
    // The last flush has no one to report to: what cannot be written now is lost either way, and
    // nothing may leave a destructor.
    try {
        static_cast<void>(writePending());
    } catch (...) {
    }
}

OutputBuffer::int_type OutputBuffer::overflow(int_type ch) {
    if (!writePending()) {
        return traits_type::eof();
    }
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

int OutputBuffer::sync() { return writePending() ? 0 : -1; }

bool OutputBuffer::endsLine() const {
    return (pptr() == pbase() ? lastWritten_ : *(pptr() - 1)) == '\n';
}

bool OutputBuffer::writePending() {
    if (failure_) {
        return false;
    }
    const std::span<const char> pending(pbase(), pptr());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return pending.empty() || writeDirect(pending);
}

bool OutputBuffer::writeDirect(std::span<const char> bytes) {
    lastWritten_ = bytes.back();  // never empty: no caller writes nothing
    failure_ = streams_.writeOutput(bytes);
    return !failure_;
}

}  // namespace hero

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
