#pragma once

#include <QString>

namespace orvelle {

// A progress bar with a caption, as the runner and the batch run drive it.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual int value() const = 0;
    virtual void setValue(int value) = 0;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
};

} // namespace orvelle
