#pragma once

#include "engine/StampOptions.h"

#include <QString>
#include <QStringList>

namespace orvelle {

// What orvelle-cli was asked to do.
struct CliOptions {
    StampOptions stamp;
    QStringList files;
    bool dryRun = false;
    // How many files are stamped at once.
    int jobs = 1;
    bool help = false;
    bool version = false;
    // Set when the arguments are wrong: what is wrong, for the user.
    QString error;
};

// Reads the arguments (without the program name) over `defaults`.
CliOptions ParseCliArguments(const QStringList& arguments, const StampOptions& defaults);

QString cliUsageText();

} // namespace orvelle
