// Prints what a folder scan adds, one path a line, so a test can run the scan as another
// user. Usage: scan_helper FOLDER EXTENSION
#include "filelist/FolderScan.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    orvelle::ScanFolderForFiles(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                                [](const QStringList& batch) {
                                    for (const QString& path : batch)
                                        std::printf("%s\n", path.toLocal8Bit().constData());
                                });
    return 0;
}
