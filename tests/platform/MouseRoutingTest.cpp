// How the mouse reaches the controls of a form: the topmost control under the pointer, the
// left button's release to the control it was pressed over, and clicks inside one control.
#include <gtest/gtest.h>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/TestHooks.h"
#include "platform/testing/TestDriver.h"

namespace {

// Sends presses and releases to a form with two overlapping images and compares what their
// handlers recorded. The fixture lays a small front image over a back one that fills the client
// area, and the handlers append a TEvent to Events. Tests compare the whole list, so order and
// missing events count as much as content. Positions are sent in the form's coordinates but
// recorded in the control's own: with the front image at 50, 20, a release at 56, 26 is recorded
// as 6, 6.
struct TEvent
{
    std::string Control;
    std::string What; // "click" or "up"
    TMouseButton Button = TMouseButton::mbLeft;
    int X = 0, Y = 0;
    bool operator==(const TEvent&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the events of a
// failed comparison.
void PrintTo(const TEvent& E, std::ostream* Out)
{
    *Out << E.Control << " " << E.What << " " << static_cast<int>(E.Button) << " " << E.X << ","
         << E.Y;
}

class MouseRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetClientWidth(200);
        Form->SetClientHeight(100);
        Back = Add("back", 0, 0, 200, 100);
        // Added after the back image, so it lies on top of it, over columns 50 to 79 and rows 20
        // to 49.
        Front = Add("front", 50, 20, 30, 30);
        Form->Show();
    }
    TImage* Add(const std::string& Name, int Left, int Top, int Width, int Height)
    {
        auto* Image = new TImage(Form.get());
        Image->SetName(Name);
        Image->SetBounds(Left, Top, Width, Height);
        Image->SetParent(Form.get());
        // Name is captured as a copy because the handler outlives this call. A click records no
        // button or position, so those fields keep their defaults and compare equal to {Name,
        // "click"}.
        Image->OnClick = [this, Name](TObject*) { Events.push_back({Name, "click"}); };
        Image->OnMouseUp = [this, Name](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
            Events.push_back({Name, "up", Button, X, Y});
        };
        return Image;
    }
    // PX, PY is where the button goes down and RX, RY where it comes up, both in the form's
    // coordinates; either may lie outside a control.
    void PressRelease(TMouseButton Button, int PX, int PY, int RX, int RY)
    {
        TestDriver::SendPress(*Form, Button, PX, PY);
        TestDriver::SendRelease(*Form, Button, RX, RY);
    }

    // Owns both images, so Back and Front are plain pointers that are not deleted in a teardown.
    std::unique_ptr<TForm> Form;
    TImage* Back = nullptr;
    TImage* Front = nullptr;
    std::vector<TEvent> Events;
};

TEST_F(MouseRoutingTest, leftClickGoesToTheTopmostControlOnly)
{
    PressRelease(TMouseButton::mbLeft, 55, 25, 56, 26);
    EXPECT_EQ(Events, (std::vector<TEvent>{{"front", "click"},
                                           {"front", "up", TMouseButton::mbLeft, 6, 6}}));
}

// Released over the front control, the release is still the back control's, and inside its
// rectangle, so a click; released outside the window, it is no click.
TEST_F(MouseRoutingTest, leftReleaseBelongsToTheControlPressedOverWhereverItHappens)
{
    PressRelease(TMouseButton::mbLeft, 10, 10, 60, 30);
    // The back image starts at 0, 0, so the position it receives equals the form's, even when
    // negative or past the edge.
    PressRelease(TMouseButton::mbLeft, 10, 10, -15, 250);
    EXPECT_EQ(Events, (std::vector<TEvent>{{"back", "click"},
                                           {"back", "up", TMouseButton::mbLeft, 60, 30},
                                           {"back", "up", TMouseButton::mbLeft, -15, 250}}));
}

TEST_F(MouseRoutingTest, leftPressOnAControlAndReleaseOutsideItIsNoClick)
{
    // 120 - 50 = 70 and 60 - 20 = 40, both beyond the 30 by 30 image: it still gets the release,
    // but no click.
    PressRelease(TMouseButton::mbLeft, 55, 25, 120, 60);
    EXPECT_EQ(Events, (std::vector<TEvent>{{"front", "up", TMouseButton::mbLeft, 70, 40}}));
}

TEST_F(MouseRoutingTest, otherButtonsReleaseToTheControlUnderThePointer)
{
    for (TMouseButton Button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        Events.clear();
        // This release lands on the front image at 60 - 50 = 10, 30 - 20 = 10. The next one lands
        // on the back image at 10, 10, so both record the same position under different names.
        PressRelease(Button, 10, 10, 60, 30);
        PressRelease(Button, 55, 25, 10, 10);
        PressRelease(Button, 10, 10, 300, 30); // nothing is under the pointer
        EXPECT_EQ(Events, (std::vector<TEvent>{{"front", "up", Button, 10, 10},
                                               {"back", "up", Button, 10, 10}}));
    }
}

TEST_F(MouseRoutingTest, controlWithoutParentGetsNoMouse)
{
    // The form still owns the image, but without a parent it no longer covers the back one, which
    // now takes the click at 55, 25.
    Front->SetParent(nullptr);
    PressRelease(TMouseButton::mbLeft, 55, 25, 55, 25);
    EXPECT_EQ(Events, (std::vector<TEvent>{{"back", "click"},
                                           {"back", "up", TMouseButton::mbLeft, 55, 25}}));
}

TEST_F(MouseRoutingTest, controlDestroyedWhileItsButtonIsDownGetsNothing)
{
    TestDriver::SendPress(*Form, TMouseButton::mbLeft, 55, 25);
    // The back image lies under the same point, yet the release must not pass to it either.
    delete Front;
    TestDriver::SendRelease(*Form, TMouseButton::mbLeft, 55, 25);
    EXPECT_TRUE(Events.empty());
}

TEST_F(MouseRoutingTest, clickHandlerThatDestroysItsControlEndsTheEventSafely)
{
    Front->OnClick = [this](TObject* Sender) {
        // Recorded before the delete, since the image whose handler is running is gone afterwards.
        // The release event that otherwise follows a click must then be missing from the list.
        Events.push_back({"front", "click"});
        delete static_cast<TImage*>(Sender);
    };
    PressRelease(TMouseButton::mbLeft, 55, 25, 55, 25);
    EXPECT_EQ(Events, (std::vector<TEvent>{{"front", "click"}}));
}

TEST_F(MouseRoutingTest, errorInAHandlerIsReportedAndTheNextEventStillArrives)
{
    std::vector<std::string> Reports;
    TestHooks::SetMessageHandler(
        [&](TestHooks::TMessageKind Kind, const std::string&, const std::string& Text) {
            EXPECT_EQ(Kind, TestHooks::TMessageKind::Error);
            Reports.push_back(Text);
        });
    // Replaces the recording handler, so no click is logged. The release that follows must still
    // arrive, at 55 - 50 = 5, 25 - 20 = 5.
    Front->OnClick = [](TObject*) { throw std::runtime_error("сбой"); };
    PressRelease(TMouseButton::mbLeft, 55, 25, 55, 25);
    // The handler refers to the local Reports, so it is removed before the test returns.
    TestHooks::SetMessageHandler(nullptr);
    EXPECT_EQ(Reports, (std::vector<std::string>{"сбой"}));
    EXPECT_EQ(Events, (std::vector<TEvent>{{"front", "up", TMouseButton::mbLeft, 5, 5}}));
}

} // namespace
