// The port box's list: the machine's serial ports and those given by path,
// each described in the drop-down and the tool tip, read again whenever the
// event source says that devices came or went, a moment after the first
// event. An entry's text is the name the port opens by, shown on one line
// (serial/PortText.h: ShownName); PortName gives its exact name back. The
// description lives in the item's data and a delegate shows it in the
// drop-down only, cut in the middle where it is too long, whole in the tool
// tip. The simulated drive's entry says so ("模拟驱动器") in the box, the
// drop-down and the tool tip.
//
// The selection follows a device, not a position or a name: the entry whose
// identity (serial/PortInfo.h) is the one last chosen, connected or selected
// at start-up. UI thread only.
#pragma once

#include "app/StartupOptions.h"
#include "serial/DeviceIdentity.h"
#include "serial/PortInfo.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class PortEvents;
class QTimer;

// The box itself: as wide as it was made whatever its entries hold, so that
// a long one never pushes the tool bar's buttons aside. It draws the
// current entry's short text (the entry's name, or what the list says of
// it) cut in the middle to fit; the tool tip has it whole.
class PortCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PortCombo(QWidget* parent);
    // What the closed box draws now.
    QString DrawnText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PortBox : public QObject {
    Q_OBJECT
public:
    // isOpen tells whether the port is open on the current entry.
    PortBox(QComboBox* box, const StartupOptions& options, std::function<bool()> isOpen,
            QObject* parent);

    // Start-up: lists the ports and selects the preferred one (a --port or
    // --simulate port), else the one remembered by its stable name (serial/
    // PortInfo.h: StableName), else the first; a remembered port that is not
    // listed leaves nothing selected rather than another device. Raises no
    // change handler. Raises EComPort when sysfs cannot be read; the box then
    // stays empty.
    void Fill(const QString& remembered = {});

    // Reads the list again now (the event source's changes do it when they
    // have settled, and at most a second after the first of them). While the port is open its entry
    // stays listed and current. While idle the selection stays on the same device; when that device
    // is gone nothing is selected, and a new adapter is selected when no adapter was listed before
    // or the selected device had gone. A failing sysfs leaves the list as it was.
    void Refresh();

    // The operator chose entry index: true when it is another entry than the
    // one shown before. Its device is followed from now on.
    bool Choose(int index);
    // The device the selection follows (the connected one while connected).
    void Follow(const QString& identity);

    // What the entries say about their devices; index as in the box.
    QString Identity(int index) const;
    // How many entries are that device: more than one cannot be told apart.
    int Count(const QString& identity) const;
    // What entry index's device is now, read from sysfs and /dev: taken at
    // connect, and again for the entry found after a loss, to tell whether it
    // is the device that was lost (serial/DeviceIdentity.h). Kind::None for an
    // index the box does not have.
    serial::DeviceIdentity DeviceIdentityAt(int index) const;

    // The name to open entry (an entry's text) by: its exact name, but a
    // listed tty under another device folder than /dev (a fixture) by its
    // full path there. Text that is no entry is taken as a name.
    QString PortName(const QString& entry) const;
    // The device entry index opens: "/dev/ttyUSB0", or the path given.
    QString Device(int index) const;
    // The name entry index is to be known again by in a later run; empty for
    // a port no later run would find (a pseudo-terminal, a link to one).
    QString StableName(int index) const;

signals:
    // After each reading of the list, changed or not.
    void Refreshed();

private:
    // An event came: read the list once events pause, or a second after the
    // first of them.
    void Settle();
    // The machine's ports, the ports given by path, then open unless listed
    // already. Raises EComPort when sysfs cannot be read.
    std::vector<std::string> Names(const std::string& open) const;
    std::vector<serial::PortInfo> Read(const std::vector<std::string>& names) const;
    void Show(std::vector<serial::PortInfo> infos, int current);
    int SelectionAfter(const std::vector<serial::PortInfo>& infos) const;
    bool IsSimulated(const serial::PortInfo& info) const;
    // Entry index's facts; null for an index the box does not have.
    const serial::PortInfo* At(int index) const;

    QComboBox* box_;
    StartupOptions options_;
    std::function<bool()> isOpen_;
    PortEvents* events_;
    QTimer* settle_;
    QElapsedTimer firstEvent_;            // of those the settle timer waits out
    std::vector<serial::PortInfo> infos_; // one per entry of the box
    QString following_;                   // identity the selection follows
    QString shown_;                       // the entry shown, for Choose
};
