// The application's state that the platform's own code keeps, beside the back end's toolkit, and
// the end of the message loop that every back end's loop obeys.
#pragma once

#include <deque>
#include <functional>
#include <memory>

class TToolkit; // the back end's application object

// Ends the toolkit; the back end defines it (Backend.h).
struct TToolkitEnd
{
    void operator()(TToolkit* Toolkit) const noexcept;
};
using TToolkitHandle = std::unique_ptr<TToolkit, TToolkitEnd>;

class TApplicationState
{
public:
    TToolkitHandle Toolkit;
    int Depth = 0; // how many event handlers are running, one inside the other
    std::deque<std::function<void()>> Posted;
};

namespace MessageLoop {

// The main form has closed: Application->Run's loop ends, and from now on no input, close
// request or menu choice is delivered. Outside Run it does nothing, as a toolkit's quit does: a
// test that closes the main form and goes on has its events still.
void Quit();
// True from Quit until the next Run.
bool QuitAsked();

} // namespace MessageLoop
