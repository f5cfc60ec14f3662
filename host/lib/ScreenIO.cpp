#include "host/lib/ScreenIO.h"

namespace qorvote::host {

std::unique_ptr<ScreenIO> ScreenIO::Install(engine::Engine&) { return nullptr; }

std::unique_ptr<InputScript> InputScript::Parse(const std::string&, std::string* error) {
    if (error) *error = "input scripts need the UI library, which this build does not have";
    return nullptr;
}

}  // namespace qorvote::host
