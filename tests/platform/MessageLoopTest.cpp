// The message loop's promises (platform/Backend.h), the same on every back end: what one
// ProcessMessages handles and that it does not wait, its repaints, the presses of a double click,
// the end of delivery once the main form has closed, and the forms' end before the toolkit's.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/testing/TestDriver.h"
#include "support/Bounds.h"

namespace {

// A form whose one image, over the whole client area, counts its clicks; Then runs after each.
struct TCountingForm
{
    explicit TCountingForm(TForm& AForm) : Form(AForm)
    {
        Form.SetClientWidth(100);
        Form.SetClientHeight(60);
        Image = new TImage(&Form);
        Image->SetBounds(0, 0, 100, 60);
        Image->SetParent(&Form);
        Image->OnClick = [this](TObject*) {
            ++Clicks;
            if (Then)
                Then();
        };
        Form.Show();
    }
    void PostClick()
    {
        TestDriver::PostPress(Form, TMouseButton::mbLeft, 50, 30);
        TestDriver::PostRelease(Form, TMouseButton::mbLeft, 50, 30);
    }

    TForm& Form;
    TImage* Image = nullptr;
    int Clicks = 0;
    std::function<void()> Then;
};

TEST(MessageLoopTest, processMessagesHandlesOnlyWhatWaitedWhenItBegan)
{
    TForm Form(nullptr);
    TCountingForm Counting(Form);
    // Each click queues the next, as input that comes while a handler runs.
    Counting.Then = [&] { Counting.PostClick(); };
    Counting.PostClick();
    Application->ProcessMessages();
    EXPECT_EQ(Counting.Clicks, 1) << "the click queued by the handler was handled in the same call";
    Application->ProcessMessages();
    EXPECT_EQ(Counting.Clicks, 2);
}

// As a turn does between the balls of a run: a change, then the events let through.
TEST(MessageLoopTest, pendingRepaintsAreDrawnInsideProcessMessages)
{
    TForm Form(nullptr);
    TCountingForm Counting(Form);
    TestDriver::ProcessEvents();
    const int Before = TestDriver::Paints(Form);
    bool PaintedInside = false;
    Application->Dispatch([&] {
        Counting.Image->SetBounds(10, 10, 40, 20);
        Application->ProcessMessages();
        PaintedInside = TestDriver::Paints(Form) > Before;
    });
    EXPECT_TRUE(PaintedInside) << "the change waited for the handler's end to be drawn";
}

// A watch over a call that must not wait: past a generous bound the program ends with a failure,
// where a call that waits for input no test sends would hang until CTest's own end. In the
// browser's build the test programs cannot suspend, and a call that waits there ends them.
class TMustReturn
{
public:
    explicit TMustReturn(const char* What)
    {
#ifndef __EMSCRIPTEN__
        FWatch = std::thread([this, What] {
            std::unique_lock Lock(FGuard);
            if (!FDone.wait_for(Lock, ScaledBound(std::chrono::seconds(30)),
                                [this] { return FReturned; })) {
                std::fprintf(stderr, "%s\n", What);
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        });
#else
        (void)What;
#endif
    }
    ~TMustReturn()
    {
#ifndef __EMSCRIPTEN__
        {
            const std::lock_guard Lock(FGuard);
            FReturned = true;
        }
        FDone.notify_one();
        FWatch.join();
#endif
    }

private:
#ifndef __EMSCRIPTEN__
    std::mutex FGuard;
    std::condition_variable FDone;
    bool FReturned = false;
    std::thread FWatch;
#endif
};

TEST(MessageLoopTest, processMessagesWithNothingWaitingReturnsAtOnce)
{
    TForm Form(nullptr);
    TCountingForm Counting(Form);
    TestDriver::ProcessEvents();
    {
        const TMustReturn Watch("ProcessMessages waited with nothing waiting");
        Application->ProcessMessages();
        Application->ProcessMessages();
    }
    // The call still handles what waits.
    Counting.PostClick();
    Application->ProcessMessages();
    EXPECT_EQ(Counting.Clicks, 1);
}

TEST(MessageLoopTest, everyPressOfADoubleClickCounts)
{
    TForm Form(nullptr);
    TCountingForm Counting(Form);
    TestDriver::SendDoubleClick(Form, 50, 30);
    EXPECT_EQ(Counting.Clicks, 2);
    TestDriver::SendDoubleClick(Form, 50, 30);
    EXPECT_EQ(Counting.Clicks, 4);
}

// A component of the main form that, as the form ends, still asks the window system for the
// form's picture: a toolkit that had gone before the forms could not give one.
class TLastLook : public TComponent
{
public:
    TLastLook(TForm& Form, int& Width) : TComponent(&Form), FForm(Form), FWidth(Width) {}
    ~TLastLook() override { FWidth = TestDriver::Grab(FForm).Width; }

private:
    TForm& FForm;
    int& FWidth;
};

// The loop ends the test's application, as in the program: this test runs in a program of its own.
TEST(MessageLoopTest, theFormsEndBeforeTheToolkit)
{
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    int Width = -1;
    new TLastLook(*Main, Width);
    TCountingForm Counting(*Main);
    Application->Post([Main] { Main->Close(); });
    Application->Run(); // destroys the form
    EXPECT_EQ(Width, 100) << "the form's window was not there as the form ended";
}

// A main form with a menu item and a counting image, and a second form that counts the close
// requests it is asked; the first click on the image closes the main form, and the row's event
// comes after it.
struct TClosingProgram
{
    TClosingProgram()
    {
        Application->CreateForm(Main);
        auto* Menu = new TMainMenu(Main);
        auto* Title = new TMenuItem(Main);
        Title->SetCaption("Игра");
        Item = new TMenuItem(Main);
        Item->SetCaption("Новая игра");
        Item->OnClick = [this](TObject*) { ++Choices; };
        Menu->Items()->Add(Title);
        Title->Add(Item);
        Main->SetMenu(Menu);
        Counting = std::make_unique<TCountingForm>(*Main);
        Counting->Image->OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int, int) {
            if (Button == TMouseButton::mbRight)
                ++RightReleases;
        };
        Other = new TForm(Main);
        Other->OnCloseQuery = [this](TObject*, bool&) { ++CloseQueries; };
        Other->Show();
        Counting->Then = [this] {
            Main->Close();
            if (ThenAfterTheClose)
                ThenAfterTheClose();
        };
    }

    TForm* Main = nullptr;
    TMenuItem* Item = nullptr;
    TForm* Other = nullptr;
    std::unique_ptr<TCountingForm> Counting;
    std::function<void()> ThenAfterTheClose;
    int Choices = 0, RightReleases = 0, CloseQueries = 0;
};

// What a test queues, or the window system sends, after the main form has closed; each row counts
// what would reach the closed form.
struct TAfterTheClose
{
    const char* Name;
    void (*Deliver)(TClosingProgram&);
    int (*Reached)(const TClosingProgram&);
};

const TAfterTheClose AfterTheClose[] = {
    {"click", [](TClosingProgram& P) { P.Counting->PostClick(); },
     [](const TClosingProgram& P) { return P.Counting->Clicks - 1; }},
    {"release",
     [](TClosingProgram& P) { TestDriver::PostRelease(*P.Main, TMouseButton::mbRight, 50, 30); },
     [](const TClosingProgram& P) { return P.RightReleases; }},
    {"menuChoice", [](TClosingProgram& P) { TestDriver::PostChoose(*P.Item); },
     [](const TClosingProgram& P) { return P.Choices; }},
    // The window system sends a close request (the close button of another window) while the
    // handler that closed the main form still runs.
    {"closeRequest",
     [](TClosingProgram& P) {
         TForm* Other = P.Other;
         P.ThenAfterTheClose = [Other] { TestDriver::RequestClose(*Other); };
     },
     [](const TClosingProgram& P) { return P.CloseQueries; }},
};

void PrintTo(const TAfterTheClose& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

// Each row in the program's loop, where the events waited before it ran, and inside a turn's
// ProcessMessages, where they waited before the call. The loop runs here as in the program, and
// ends the test's application with it: each case runs in a program of its own, as every window
// test does.
class NothingReachesAClosedForm : public testing::TestWithParam<std::tuple<TAfterTheClose, bool>>
{
};

TEST_P(NothingReachesAClosedForm, afterTheMainFormHasClosed)
{
    const TAfterTheClose& Row = std::get<0>(GetParam());
    const bool InATurn = std::get<1>(GetParam());
    ASSERT_EQ(Application->MainForm(), nullptr);
    TClosingProgram Program;
    int ReachedInTheTurn = 0;
    const auto Queue = [&] {
        Program.Counting->PostClick();
        Row.Deliver(Program);
    };
    if (InATurn) {
        Application->Post([&] {
            Queue();
            Application->ProcessMessages();
            ReachedInTheTurn = Row.Reached(Program);
            Application->ProcessMessages();
        });
    } else {
        Queue();
    }
    Application->Run(); // destroys the forms
    EXPECT_GE(Program.Counting->Clicks, 1) << "the closing click never came";
    EXPECT_EQ(ReachedInTheTurn, 0) << Row.Name << " reached the closed form in the same call";
    EXPECT_EQ(Row.Reached(Program), 0) << Row.Name << " reached the closed form";
}

INSTANTIATE_TEST_SUITE_P(MessageLoopTest, NothingReachesAClosedForm,
                         testing::Combine(testing::ValuesIn(AfterTheClose), testing::Bool()),
                         [](const auto& Info) {
                             return std::string(std::get<0>(Info.param).Name) +
                                    (std::get<1>(Info.param) ? "InATurn" : "InTheLoop");
                         });

} // namespace
