#include "platform/kit/scenario_calls.h"

#include <map>

namespace kit {
namespace {

std::map<std::string, ScenarioCall>& calls() {
    static std::map<std::string, ScenarioCall> c;
    return c;
}

}  // namespace

bool registerScenarioCall(const std::string& name, ScenarioCall call) {
    calls()[name] = std::move(call);
    return true;
}

ScenarioCall scenarioCall(const std::string& name) {
    const auto it = calls().find(name);
    return it == calls().end() ? ScenarioCall{} : it->second;
}

}  // namespace kit
