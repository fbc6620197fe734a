// Program actions that no window reaches, made reachable for tests: the
// scenario command "call NAME [N]" runs the action a program registered under
// NAME with the number N (0 when not given). The product never runs them.
#pragma once

#include <functional>
#include <string>

namespace kit {

using ScenarioCall = std::function<void(int argument)>;

// Registers (or replaces) the action of a name; safe at static initialisation.
// Returns true, for binding at static initialisation.
bool registerScenarioCall(const std::string& name, ScenarioCall call);

// The action registered under the name, or null.
ScenarioCall scenarioCall(const std::string& name);

}  // namespace kit
