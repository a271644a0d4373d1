// The application object: creating the main form, the event boundary, posted calls, and the
// random generator.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/System.h"
#include "platform/TestHooks.h"
#include "platform/testing/TestDriver.h"

namespace {

// Declared ahead because Probe needs the type, while the constructor of the class needs Probe to
// compare it with this.
class TProbeForm;
TProbeForm* Probe = nullptr;
bool ProbeSetBeforeConstruction = false;

class TProbeForm : public TForm
{
public:
    explicit TProbeForm(TComponent* Owner) : TForm(Owner)
    {
        // True only when CreateForm stores the new form's address in Probe before the constructor
        // body runs. With a plain assignment from new, Probe would still be null here and the flag
        // would stay false.
        ProbeSetBeforeConstruction = Probe == this;
        // Created can turn true only through the event, so the test also proves that OnCreate is
        // fired after this line has set it.
        OnCreate = [this](TObject*) { Created = true; };
    }
    bool Created = false;
};

TEST(ApplicationTest, createFormSetsTheReferenceBeforeConstructionAndRunsOnCreate)
{
    Application->CreateForm(Probe);
    EXPECT_TRUE(ProbeSetBeforeConstruction);
    EXPECT_TRUE(Probe->Created);
    EXPECT_EQ(Application->MainForm(), Probe);
    delete Probe;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(ApplicationTest, postedCallRunsAfterTheOutermostHandler)
{
    std::vector<std::string> Log;
    Application->Dispatch([&] {
        Application->Dispatch([&] {
            // Posted two handlers deep. If the queue ran as soon as the inner Dispatch ended, the
            // log would read inner, posted, outer.
            Application->Post([&] { Log.push_back("posted"); });
            Log.push_back("inner");
        });
        Log.push_back("outer");
    });
    EXPECT_EQ(Log, (std::vector<std::string>{"inner", "outer", "posted"}));
}

TEST(ApplicationTest, callPostedOutsideEveryHandlerRunsFromTheEventLoop)
{
    bool Ran = false;
    // With no Dispatch under way there is no handler end to run the call, so it must wait for the
    // event loop and not run inside Post itself.
    Application->Post([&] { Ran = true; });
    EXPECT_FALSE(Ran);
    TestDriver::ProcessEvents();
    EXPECT_TRUE(Ran);
}

TEST(ApplicationTest, errorInANestedHandlerEndsOnlyThatHandler)
{
    std::vector<std::string> Reports;
    TestHooks::SetMessageHandler(
        [&](TestHooks::TMessageKind, const std::string& Caption, const std::string& Text) {
            Reports.push_back(Caption + ": " + Text);
        });
    bool OuterWentOn = false;
    Application->Dispatch([&] {
        // The inner Dispatch has to catch this. If the exception got through, the next line would
        // be skipped and OuterWentOn would stay false.
        Application->Dispatch([] { throw std::runtime_error("вложенная ошибка"); });
        OuterWentOn = true;
    });
    // The handler holds references to locals of this test, so it is taken off before they go out
    // of scope.
    TestHooks::SetMessageHandler(nullptr);
    EXPECT_TRUE(OuterWentOn);
    EXPECT_EQ(Reports, (std::vector<std::string>{Application->Title() + ": вложенная ошибка"}));
}

// A call that cannot be posted (the memory is full) is not lost without a word: the player is
// told, in his own words, as of a handler that meets a full memory; the calls posted later run.
TEST(ApplicationTest, fullMemoryInAPostOrAHandlerIsReported)
{
    std::vector<std::string> Reports;
    TestHooks::SetMessageHandler(
        [&](TestHooks::TMessageKind Kind, const std::string& Caption, const std::string& Text) {
            Reports.push_back((Kind == TestHooks::TMessageKind::Error ? "error " : "message ") +
                              Caption + ": " + Text);
        });
    std::vector<std::string> Log;
    // The observer makes Post itself fail as if memory had run out. Both calls posted while it is
    // set are dropped, one from inside a handler and one from outside.
    TestHooks::SetPostObserver([] { throw std::bad_alloc(); });
    Application->Dispatch([&] { Application->Post([&] { Log.push_back("in a handler"); }); });
    Application->Post([&] { Log.push_back("outside every handler"); });
    TestHooks::SetPostObserver(nullptr);
    // The observer is gone by now, so this is the third failure: a handler that itself runs out of
    // memory.
    Application->Dispatch([] { throw std::bad_alloc(); });
    Application->Dispatch([&] { Application->Post([&] { Log.push_back("posted later"); }); });
    TestDriver::ProcessEvents();
    TestHooks::SetMessageHandler(nullptr);
    EXPECT_EQ(Log, std::vector<std::string>{"posted later"});
    const std::string Report = "error " + Application->Title() + ": Недостаточно памяти.";
    EXPECT_EQ(Reports, (std::vector<std::string>{Report, Report, Report}));
}

TEST(ApplicationTest, randomDrawsCoverTheRangeAndNothingElse)
{
    Randomize();
    std::set<int> Seen;
    // Nine distinct values within 0 to 8 mean that each was drawn. In 2000 fair draws the chance
    // of missing one is negligible.
    for (int I = 0; I < 2000; ++I) {
        const int Draw = Random(9);
        ASSERT_GE(Draw, 0);
        ASSERT_LT(Draw, 9);
        Seen.insert(Draw);
    }
    EXPECT_EQ(Seen.size(), 9u);
}

TEST(ApplicationTest, scriptedRandomSourceAndSleepTakeThePlaceOfTheRealOnes)
{
    TestHooks::SetRandomSource([](int Range) { return Range - 1; });
    std::vector<int> Slept;
    TestHooks::SetSleep([&](int Milliseconds) { Slept.push_back(Milliseconds); });
    // Called after the script is set, to show that seeding does not bring the real generator back:
    // Random(7) must still give 7 - 1 = 6.
    Randomize();
    EXPECT_EQ(Random(7), 6);
    Sleep(50);
    TestHooks::SetRandomSource(nullptr);
    TestHooks::SetSleep(nullptr);
    EXPECT_EQ(Slept, std::vector<int>{50});
}

} // namespace
