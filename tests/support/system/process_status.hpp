#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

namespace hero::testing {

// A size Linux gives for a process in /proc/<pid>/status ("VmPeak:", "VmSize:"...), in bytes;
// 0 where the file or the key is not there. `process` is a pid, or "self".
inline std::size_t statusSize(const std::string& process, std::string_view key) {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string field; status >> field;) {
        if (field == key) {
            std::size_t kib = 0;
            status >> kib;
            return kib << 10U;
        }
    }
    return 0;
}

}  // namespace hero::testing
