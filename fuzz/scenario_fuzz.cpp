// Demo scenario files: the file, its options as `run` reads them, and its input script.
#include <cstdint>

#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"
#include "host/lib/BuildCatalog.h"
#include "host/lib/Scenario.h"
#include "host/lib/commands/RunArgs.h"

// The catalog is built on the first input and reused for later ones, while the scenario file is
// written anew each time. A refused file ends the input early; past that point option and script
// refusals are acceptable, so their results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto catalog = qorvote::host::BuildCatalog::Standard();
    const auto file = fuzz::Scratch() / "demos" / "fuzzed.demo";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    auto scenario = qorvote::host::Scenario::Load(file);
    if (!scenario.ok()) {
        fuzz::Check(!scenario.error().empty(), "a refused scenario gives no reason");
        return 0;
    }
    (void)qorvote::host::ScenarioOptions(scenario.value(), catalog);
    if (!scenario.value().script.empty()) (void)engine::InputScript::Parse(scenario.value().script);
    return 0;
}
