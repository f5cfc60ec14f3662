/*
 * Passes typed key records to the device's preferences store, so a read carries the key's own
 * fallback and a write uses only its name.
 */
#include "module/common/PrefKeys.h"

#include "engine/device/Device.h"

namespace qorvote::prefs {

int Get(const IntKey& key) { return engine::Device::Preferences().GetInt(key.name, key.fallback); }

std::string Get(const StringKey& key) {
    return engine::Device::Preferences().GetString(key.name, key.fallback);
}

void Set(const IntKey& key, int value) { engine::Device::Preferences().SetInt(key.name, value); }

void Set(const StringKey& key, std::string_view value) {
    engine::Device::Preferences().SetString(key.name, value);
}

// Without a "-" find gives npos, and substr then takes the whole text.
std::string LanguagePart(std::string_view locale) {
    return std::string(locale.substr(0, locale.find('-')));
}

}  // namespace qorvote::prefs
