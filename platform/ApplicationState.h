// The application's state that the platform's own code keeps, beside the back end's toolkit.
#pragma once

#include <deque>
#include <functional>
#include <memory>

class TToolkit; // the back end's application object

class TApplicationState
{
public:
    std::unique_ptr<TToolkit> Toolkit;
    int Depth = 0; // how many event handlers are running, one inside the other
    std::deque<std::function<void()>> Posted;
};
