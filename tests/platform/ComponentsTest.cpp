// Components: the owner's ordered list, and destruction with the owner.
#include <gtest/gtest.h>

#include "platform/Classes.h"

namespace {

// Follows components through creation and destruction: each TTracked appends its name to a log as
// it dies, and Names reads an owner's list in order through ComponentCount and Components. One
// test deletes a component from the middle of the list, the other lets a small tree go with its
// owner. The log is held by reference, so the tests declare it before the owner, and it outlives
// the components that write to it.
struct TTracked : TComponent
{
    TTracked(TComponent* Owner, std::vector<std::string>& Log, std::string Name)
        : TComponent(Owner), FLog(Log)
    {
        SetName(std::move(Name));
    }
    ~TTracked() override { FLog.push_back(Name()); }
    std::vector<std::string>& FLog;
};

std::vector<std::string> Names(const TComponent& Owner)
{
    std::vector<std::string> Result;
    for (int I = 0; I < Owner.ComponentCount(); ++I)
        Result.push_back(Owner.Components(I)->Name());
    return Result;
}

TEST(ComponentsTest, ownerListsItsComponentsInCreationOrderAndKeepsItWhenOneGoes)
{
    std::vector<std::string> Log;
    TComponent Owner(nullptr);
    new TTracked(&Owner, Log, "a");
    auto* B = new TTracked(&Owner, Log, "b");
    new TTracked(&Owner, Log, "c");
    EXPECT_EQ(Names(Owner), (std::vector<std::string>{"a", "b", "c"}));
    delete B;
    EXPECT_EQ(Names(Owner), (std::vector<std::string>{"a", "c"}));
    // The list has closed up over b, and d joins at the end, not in the freed place.
    new TTracked(&Owner, Log, "d");
    EXPECT_EQ(Names(Owner), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(ComponentsTest, ownerDestroysItsComponentsTheLastCreatedFirst)
{
    std::vector<std::string> Log;
    {
        TComponent Owner(nullptr);
        auto* A = new TTracked(&Owner, Log, "a");
        // Owned by a and not by Owner, so it goes only as part of destroying a.
        new TTracked(A, Log, "a1");
        new TTracked(&Owner, Log, "b");
    }
    // Each component's own destructor runs before it destroys what it owns.
    EXPECT_EQ(Log, (std::vector<std::string>{"b", "a", "a1"}));
}

} // namespace
