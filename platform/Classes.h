// Objects and components: the owner, the name and the ordered list of owned components.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TObject
{
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// The handler of a plain event; Sender is the object whose event it is.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component belongs to its owner, which destroys it with itself. The owner keeps its
// components in one list, in the order of their creation; a destroyed component leaves it and
// the others keep their order.
class TComponent : public TObject
{
public:
    // AOwner may be null: the component then belongs to whoever created it.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Index is 0 .. ComponentCount() - 1.
    TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }

protected:
    // Destroys every owned component, the last created first. A derived class whose own members
    // the components rely on calls this from its destructor.
    void DestroyComponents() noexcept;

private:
    TComponent* FOwner;
    std::string FName;
    std::vector<TComponent*> FComponents;
};
