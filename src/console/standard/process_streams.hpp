#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <streambuf>

namespace hero {

// Reads the bytes that have arrived, at least one: waits while none has. Returns 0 at the end of
// the input, and on an error that waiting cannot cure.
using ReadSome = std::function<std::size_t(std::span<char> into)>;

// How many bytes a read would take now without waiting; 0 when that is unknown.
using ReadyCount = std::function<std::size_t()>;

// Writes all the bytes, waiting for room as needed. Returns false when that failed; how much of
// them got out is then unknown, and none is written again.
using WriteAll = std::function<bool(std::span<const char> bytes)>;

// A buffer's bytes, left as they are when made: a megabyte need not be zeroed at every start.
class Bytes {
public:
    explicit Bytes(std::size_t size)
        : bytes_(new char[size]),  // NOLINT(cppcoreguidelines-owning-memory): owned at once
          size_(size) {}

    [[nodiscard]] char* data() const { return bytes_.get(); }
    [[nodiscard]] std::size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> bytes_;  // NOLINT(*-avoid-c-arrays): uninitialised on purpose
    std::size_t size_;
};

// The story's input: a buffer of its own over a reading function. Reads fill the buffer with
// what has arrived; a long word is read a buffer at a time.
class InputBuffer : public std::streambuf {
public:
    InputBuffer(ReadSome read, std::size_t size, ReadyCount ready = {});

    // How much input can be read now without waiting: what the buffer holds and what is ready
    // behind it.
    [[nodiscard]] std::size_t ahead() const;

    // The wait at a pause: skips the rest of the line on which the last read stopped, then
    // consumes input up to the next line break or the end of input, taking what was read ahead
    // first. Returns whether a line break, not the end of input, ended the wait.
    bool awaitNextLine();

protected:
    int_type underflow() override;

private:
    // Consumes input up to and including the next line break; false when the input ends first.
    bool skipLine();

    ReadSome read_;
    ReadyCount ready_;
    Bytes buffer_;
    bool endReached_ = false;  // the last refill found the end of the input
};

// The story's output: a buffer of its own over a writing function. Texts as large as the buffer
// go out directly, after what is pending. Once a write fails the output is broken for good:
// what it held is dropped, nothing is written twice, and later writes do nothing.
class OutputBuffer : public std::streambuf {
public:
    // The size must fit an int, as the put area counts in ints.
    OutputBuffer(WriteAll write, std::size_t size);
    ~OutputBuffer() override;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    OutputBuffer(OutputBuffer&&) = delete;
    OutputBuffer& operator=(OutputBuffer&&) = delete;

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Hands the pending bytes to the writing function and empties the buffer, whatever happens.
    bool writePending();
    bool writeDirect(std::span<const char> bytes);

    WriteAll write_;
    Bytes buffer_;
    bool broken_ = false;
};

}  // namespace hero
