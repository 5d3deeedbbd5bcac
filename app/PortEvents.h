// How the port list learns that serial devices came or went, without looking
// again and again: an event source the port box listens to. The program's
// own source watches the device folders through inotify; tests put in their
// own to drive the list with fixture trees.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace serial {
class DirWatch;
}
class QSocketNotifier;

class PortEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Something may have changed: read the list again.
    void changed();
};

// Watches devFolder (where the kernel creates and removes the nodes), its
// serial/by-id and serial/by-path (udev's links) and the folders of ports
// given by path, such as a --port link. Wakes only when an entry there
// changes.
class FolderEvents : public PortEvents {
    Q_OBJECT
public:
    FolderEvents(const QString& devFolder, const QStringList& portPaths, QObject* parent);
    ~FolderEvents() override;

private:
    std::unique_ptr<serial::DirWatch> watch_;
    QSocketNotifier* notifier_ = nullptr;
};
