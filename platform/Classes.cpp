// Components and their owner lists.
#include "Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner) {
        auto& List = FOwner->FComponents;
        List.erase(std::remove(List.begin(), List.end(), this), List.end());
    }
}

void TComponent::DestroyComponents() noexcept
{
    // Each component leaves the list as it is destroyed.
    while (!FComponents.empty())
        delete FComponents.back();
}
