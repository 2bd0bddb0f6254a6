#pragma once

// A table of cases for a parameterised test (TEST_P): each row is a label and the case's fields,
// named where they are given. The label names the row's test and stands for the row wherever a
// failure prints it, instead of a dump of its bytes.

#include <ostream>
#include <string>

namespace hero::testing {

template <class Fields>
struct Row {
    const char* label;
    Fields fields;
};

// How GoogleTest prints a row.
template <class Fields>
void PrintTo(const Row<Fields>& row, std::ostream* os) {
    *os << row.label;
}

// Names each test of a table after its row's label: the last argument of
// INSTANTIATE_TEST_SUITE_P.
struct ByLabel {
    template <class TestParamInfo>
    std::string operator()(const TestParamInfo& info) const {
        return info.param.label;
    }
};

}  // namespace hero::testing
