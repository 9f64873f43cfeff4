// Prints a kept queue, one entry a line: its status as the list shows it ("-" for none), a
// tab, its path. Usage: queue_dump FILE
#include "filelist/QueueStore.h"
#include "filelist/StatusText.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const auto queue = orvelle::readQueue(QString::fromLocal8Bit(argv[1]));
    if (!queue)
        return 1;
    for (const orvelle::QueuedEntry& entry : *queue)
        std::printf("%s\t%s\n",
                    entry.status ? qPrintable(orvelle::fileStatusText(*entry.status)) : "-",
                    entry.path.toLocal8Bit().constData());
    return 0;
}
