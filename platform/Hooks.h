// The test hooks as the platform's own code reads them.
#pragma once

#include "TestHooks.h"

namespace Hooks {
const TestHooks::TMessageHandler& MessageHandler();
const std::function<int(int)>& RandomSource();
const std::function<void(int)>& SleepFor();
const std::function<void()>& RandomizeCounter();
const std::function<void(const TControl&)>& MoveObserver();
const std::function<void()>& PostObserver();
} // namespace Hooks
