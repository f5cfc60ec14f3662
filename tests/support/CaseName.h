#pragma once
// Names for the cases of a parameterised test. CTest names each case after how GoogleTest prints
// its parameter, so a case struct without a printer shows as "56-byte object <80-3C ...>". Give
// the struct a PrintTo that prints its case name:
//
//   void PrintTo(const BadCase& c, std::ostream* os) { *os << testsupport::CaseName(c.name); }
//
// and the test list reads "Table/CliErrors.FailWithAClearMessageAndRunNothing/unknown_option".
// (A name generator in INSTANTIATE_TEST_SUITE_P is not used: with one, the discovered CTest name
// keeps a trailing "  # GetParam() = ..." comment.)
#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// Letters and digits kept, every other run of characters one "_", none at either end:
// "wrong type for one field, rest reads" -> "wrong_type_for_one_field_rest_reads".
inline std::string CaseName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (unsigned char ch : text) {
        if (std::isalnum(ch)) {
            if (gap && !out.empty()) out += '_';
            out += char(ch);
            gap = false;
        } else {
            gap = true;
        }
    }
    return out.empty() ? "unnamed" : out;
}

}  // namespace testsupport
