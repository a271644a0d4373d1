// The message loop's promises (platform/Backend.h), the same on every back end: what one
// ProcessMessages handles, the presses of a double click, and the end of delivery once the main
// form has closed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/testing/TestDriver.h"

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

TEST(MessageLoopTest, everyPressOfADoubleClickCounts)
{
    TForm Form(nullptr);
    TCountingForm Counting(Form);
    TestDriver::SendDoubleClick(Form, 50, 30);
    EXPECT_EQ(Counting.Clicks, 2);
    TestDriver::SendDoubleClick(Form, 50, 30);
    EXPECT_EQ(Counting.Clicks, 4);
}

// The loop runs here as in the program, and ends the test's application with it: this test runs
// in a program of its own, as every window test does.
TEST(MessageLoopTest, nothingIsDeliveredOnceTheMainFormHasClosed)
{
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* Main = nullptr;
    Application->CreateForm(Main);
    auto* Menu = new TMainMenu(Main);
    auto* Title = new TMenuItem(Main);
    Title->SetCaption("Игра");
    auto* Item = new TMenuItem(Main);
    Item->SetCaption("Новая игра");
    int Choices = 0;
    Item->OnClick = [&](TObject*) { ++Choices; };
    Menu->Items()->Add(Title);
    Title->Add(Item);
    Main->SetMenu(Menu);
    auto Counting = std::make_unique<TCountingForm>(*Main);
    int ClicksInTheTurn = -1;
    // A turn lets through two clicks and a menu choice that waited; the first click closes the
    // main form, and neither the rest nor what the turn lets through after reaches the form.
    Application->Post([&] {
        Counting->Then = [&] { Main->Close(); };
        Counting->PostClick();
        Counting->PostClick();
        TestDriver::PostChoose(*Item);
        Application->ProcessMessages();
        ClicksInTheTurn = Counting->Clicks;
        Application->ProcessMessages();
    });
    Application->Run(); // destroys the form
    EXPECT_EQ(ClicksInTheTurn, 1) << "the click after the close reached the closed form";
    EXPECT_EQ(Counting->Clicks, 1);
    EXPECT_EQ(Choices, 0) << "the menu choice after the close reached the closed form";
}

} // namespace
