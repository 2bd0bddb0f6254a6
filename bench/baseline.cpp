// The floor for the throughput benchmark: the least work the story's longest path requires, done
// with raw system calls. It reads the input into fresh memory, finds the name and the weapon,
// copies each once into fresh memory (the goblin scene's copies) and writes the same output
// bytes as the program in one gathered write. Large blocks are mapped as the program's allocator
// maps them, with no advice.
//
// Usage: baseline TEMPLATE < input > output
// TEMPLATE is the program's own output for the name "\x01" and the weapon "\x02" with the same
// answers; each marker stands for the word. Where the weapon first shows, the goblin scene
// begins, and from there on the copies are written.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t startSize = std::size_t{1} << 20;

// Fresh memory of at least `size` bytes, as the program's allocator gets large blocks.
char* freshBlock(std::size_t size) {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        std::perror("mmap");
        std::exit(1);
    }
    return static_cast<char*>(block);
}

// Everything on the descriptor, read straight into a block that grows in place where it can.
std::string_view readAll(int fd) {
    struct stat info {};
    std::size_t capacity = startSize;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    }
    char* data = freshBlock(capacity);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            void* grown = ::mremap(data, capacity, 2 * capacity, MREMAP_MAYMOVE);
            if (grown == MAP_FAILED) {
                std::perror("mremap");
                std::exit(1);
            }
            data = static_cast<char*>(grown);
            capacity *= 2;
        }
        const ssize_t got = ::read(fd, data + size, capacity - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return {data, size};
        }
        size += static_cast<std::size_t>(got);
    }
}

// Whether each byte is whitespace, looked up rather than compared: every byte of a word is.
constexpr auto spaces = [] {
    std::array<bool, 256> table{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

std::size_t skip(std::string_view text, std::size_t at, bool space) {
    while (at < text.size() && spaces[static_cast<unsigned char>(text[at])] == space) {
        ++at;
    }
    return at;
}

// The next whitespace-delimited word of `rest`, which moves past it.
std::string_view nextWord(std::string_view& rest) {
    const std::size_t start = skip(rest, 0, true);
    const std::size_t end = skip(rest, start, false);
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

std::string_view copyOnce(std::string_view word) {
    char* copy = freshBlock(std::max<std::size_t>(word.size(), 1));
    std::memcpy(copy, word.data(), word.size());
    return {copy, word.size()};
}

void writeAll(std::vector<iovec> pieces) {
    std::span<iovec> rest(pieces);
    while (!rest.empty()) {
        const auto count = static_cast<int>(std::min<std::size_t>(rest.size(), IOV_MAX));
        ssize_t written = ::writev(STDOUT_FILENO, rest.data(), count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            std::perror("writev");
            std::exit(1);
        }
        while (!rest.empty() && static_cast<std::size_t>(written) >= rest.front().iov_len) {
            written -= static_cast<ssize_t>(rest.front().iov_len);
            rest = rest.subspan(1);
        }
        if (!rest.empty()) {
            rest.front().iov_base = static_cast<char*>(rest.front().iov_base) + written;
            rest.front().iov_len -= static_cast<std::size_t>(written);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        static_cast<void>(std::fputs("usage: baseline TEMPLATE < input > output\n", stderr));
        return 2;
    }
    const int templateFd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (templateFd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    const std::string_view layout = readAll(templateFd);

    std::string_view rest = readAll(STDIN_FILENO);
    const std::string_view name = nextWord(rest);
    const std::string_view weapon = nextWord(rest);
    const std::string_view nameCopy = copyOnce(name);
    const std::string_view weaponCopy = copyOnce(weapon);

    std::vector<iovec> pieces;
    bool inGoblinScene = false;
    std::size_t start = 0;
    for (std::size_t at = 0; at < layout.size(); ++at) {
        const char marker = layout[at];
        if (marker != '\x01' && marker != '\x02') {
            continue;
        }
        inGoblinScene = inGoblinScene || marker == '\x02';
        const std::string_view word = marker == '\x01' ? (inGoblinScene ? nameCopy : name)
                                                       : (inGoblinScene ? weaponCopy : weapon);
        pieces.push_back({const_cast<char*>(layout.data() + start), at - start});
        pieces.push_back({const_cast<char*>(word.data()), word.size()});
        start = at + 1;
    }
    pieces.push_back({const_cast<char*>(layout.data() + start), layout.size() - start});
    writeAll(std::move(pieces));
    return 0;
}
