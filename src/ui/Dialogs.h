#pragma once

#include <QString>

namespace orvelle {

// Every modal thing the program shows goes through here, so tests can answer in its place.
class Dialogs {
public:
    enum class Icon { None, Warning };

    virtual ~Dialogs() = default;
    // A message with one OK button; returns when it is closed.
    virtual void message(const QString& title, const QString& text, Icon icon) = 0;
};

} // namespace orvelle
