/*
 * Turns comma-separated text into a three-part vector by cutting it at each comma and converting
 * the pieces one at a time.
 */
#include "module/common/OrbiUtility.h"

#include <cstdlib>
#include <string>

namespace qorvote::OrbiUtility {

namespace {
// strtof follows the process's numeric locale, which is the device's number format.
float ParsePart(std::string_view part) {
    // The copy supplies the terminating zero strtof needs, which a string_view lacks; strtof stops
    // at the first unreadable character, so "2x" gives 2.
    std::string text(part);
    return std::strtof(text.c_str(), nullptr);
}
}  // namespace

engine::Vec3 GetVector3FromString(std::string_view vector) {
    float values[3] = {0, 0, 0};
    size_t start = 0;
    // The bound keeps substr in range after a trailing comma: for "1,2," start reaches 4, the
    // text's size, and the third part is empty and reads 0.
    for (int i = 0; i < 3 && start <= vector.size(); ++i) {
        size_t comma = vector.find(',', start);
        size_t end = comma == std::string_view::npos ? vector.size() : comma;
        values[i] = ParsePart(vector.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return {values[0], values[1], values[2]};
}

}  // namespace qorvote::OrbiUtility
