#pragma once
#include <string_view>

namespace engine {

// A component a player can press (a button, a toggle). QA scripts and taps reach it the same way.
class IPressable {
public:
    virtual ~IPressable() = default;
    // Returns false when the press was refused (not interactable, behind a blocking panel).
    virtual bool Press() = 0;
};

// A component that shows text on screen.
class ITextContent {
public:
    virtual ~ITextContent() = default;
    virtual std::string_view GetText() const = 0;
};

} // namespace engine
