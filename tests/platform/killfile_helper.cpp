// Runs KillFile on one path, so a test can run it as another user.
// Usage: killfile_helper PATH
#include "platform/FileOps.h"

#include <QFile>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    orvelle::KillFile(QFile::decodeName(argv[1]));
    return 0;
}
