/*
 * Reads the held document, or one shared all-empty record without it.
 */
#include "module/config/Config.h"

namespace qorvote {

const qorvote::ConfigModel& Config::Model() const {
    static const qorvote::ConfigModel empty{};
    return ConfigModel ? *ConfigModel : empty;
}

}  // namespace qorvote
