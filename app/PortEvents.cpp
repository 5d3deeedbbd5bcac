/*
 * Builds the list of folders to watch and hands it to a DirWatch. A QSocketNotifier turns its
 * descriptor becoming readable into the changed signal, emitted only when ReadEvents reports
 * something.
 */
#include "app/PortEvents.h"

#include "serial/DirWatch.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <string>
#include <vector>

FolderEvents::FolderEvents(const QString& devFolder, const QStringList& portPaths, QObject* parent)
    : PortEvents(parent) {
    std::vector<std::string> folders{devFolder.toStdString(),
                                     (devFolder + "/serial/by-id").toStdString(),
                                     (devFolder + "/serial/by-path").toStdString()};
    for (const QString& path : portPaths) {
        // Only a port given by absolute path adds its folder; a bare name lies under devFolder,
        // which is watched already.
        if (path.startsWith(QLatin1Char('/'))) {
            folders.push_back(QFileInfo(path).path().toStdString());
        }
    }
    watch_ = std::make_unique<serial::DirWatch>(std::move(folders));
    if (watch_->Fd() < 0) {
        return; // no inotify: the list stays as read at start-up
    }
    notifier_ = new QSocketNotifier(watch_->Fd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (watch_->ReadEvents()) {
            emit changed();
        }
    });
}

FolderEvents::~FolderEvents() {
    delete notifier_; // before the descriptor it watches is closed
}
