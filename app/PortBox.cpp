#include "app/PortBox.h"

#include "app/PortEvents.h"
#include "serial/EComPort.h"
#include "serial/PortList.h"
#include "serial/PortText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kLabelRole = Qt::UserRole + 1;
constexpr int kBoxTextRole = Qt::UserRole + 2; // what the closed box draws, when not the name

// The box's width in average characters: "/dev/ttyUSB0" and the like fit.
constexpr int kBoxChars = 10;

const char* const kSimulatedDrive = QT_TRANSLATE_NOOP("PortBox", "模拟驱动器");

// udev adds its links and gives the node its group a moment after the
// kernel made it; one reading after the burst of events sees it all. Steady
// churn in a watched folder (other files beside a --port link) is no burst:
// the list is read at the latest this long after the first event.
constexpr int kSettleMs = 200;
constexpr int kMostSettleMs = 1000;

// The widest the drop-down gets, in average characters: a stable by-id name
// with its description fits; a longer entry is cut in the middle, whole in
// its tool tip.
constexpr int kWidestEntryChars = 160;

// Shows an entry's description in the drop-down; the box's own text stays
// the entry's name.
class PortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant label = index.data(kLabelRole);
        if (label.isValid()) {
            option->text = label.toString();
        }
    }
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// What the box shows for an entry: its name on one line.
QString Shown(const serial::PortInfo& info) {
    return Text(serial::ShownName(info.name));
}

bool IsPath(const QString& name) {
    return name.startsWith(QLatin1Char('/'));
}

bool SameEntries(const std::vector<serial::PortInfo>& a, const std::vector<serial::PortInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.name == y.name && serial::PortLabel(x) == serial::PortLabel(y) &&
               serial::PortDetails(x) == serial::PortDetails(y) &&
               serial::PortIdentity(x) == serial::PortIdentity(y);
    });
}

} // namespace

PortCombo::PortCombo(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kBoxChars);
}

QString PortCombo::DrawnText() const {
    const QVariant own = itemData(currentIndex(), kBoxTextRole);
    const QString text = own.isValid() ? own.toString() : currentText();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style draws the label one pixel in from each side of the field.
    return fontMetrics().elidedText(text, Qt::ElideMiddle, field.width() - 2);
}

void PortCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = DrawnText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

PortBox::PortBox(QComboBox* box, const StartupOptions& options, std::function<bool()> isOpen,
                 QObject* parent)
    : QObject(parent), box_(box), options_(options), isOpen_(std::move(isOpen)) {
    box_->setItemDelegate(new PortItemDelegate(box_));
    box_->view()->setTextElideMode(Qt::ElideMiddle);
    connect(box_, &QComboBox::currentIndexChanged, this, [this](int index) {
        box_->setToolTip(box_->itemData(index, Qt::ToolTipRole).toString());
    });
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    connect(settle_, &QTimer::timeout, this, &PortBox::Refresh);
    events_ = options_.portEvents ? options_.portEvents(this)
                                  : new FolderEvents(options_.devRoot, options_.extraPorts, this);
    connect(events_, &PortEvents::changed, this, &PortBox::Settle);
}

void PortBox::Settle() {
    if (!settle_->isActive()) {
        firstEvent_.start();
    }
    const qint64 left = kMostSettleMs - firstEvent_.elapsed();
    settle_->start(static_cast<int>(std::clamp<qint64>(left, 0, kSettleMs)));
}

void PortBox::Fill(const QString& remembered) {
    const std::vector<std::string> names = Names({});
    auto infos = Read(names);
    const auto preferred =
        std::find(names.begin(), names.end(), options_.PreferredPort().toStdString());
    int current = names.empty() ? -1 : 0;
    if (preferred != names.end()) {
        current = static_cast<int>(preferred - names.begin());
    } else if (!remembered.isEmpty()) {
        current = serial::FindByStableName(infos, remembered.toStdString());
    }
    Show(std::move(infos), current);
}

void PortBox::Refresh() {
    const int openIndex = isOpen_() ? box_->currentIndex() : -1;
    const serial::PortInfo* openInfo = At(openIndex);
    const std::string open = openInfo ? openInfo->name : "";
    std::vector<std::string> names;
    try {
        names = Names(open);
    } catch (const serial::EComPort&) {
        emit Refreshed();
        return;
    }
    auto infos = Read(names);
    int current = SelectionAfter(infos);
    if (openIndex >= 0) {
        // The open port stays listed and current, described as when it
        // opened, even once its device has gone.
        current = static_cast<int>(std::find(names.begin(), names.end(), open) - names.begin());
        infos[current] = infos_[openIndex];
    }
    Show(std::move(infos), current);
    emit Refreshed();
}

std::vector<std::string> PortBox::Names(const std::string& open) const {
    std::vector<std::string> names;
    serial::ListSerialPorts(names, options_.sysfsTtyRoot.toStdString());
    std::vector<std::string> more;
    for (const QString& port : options_.extraPorts) {
        more.push_back(port.toStdString());
    }
    more.push_back(open);
    for (const std::string& name : more) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

std::vector<serial::PortInfo> PortBox::Read(const std::vector<std::string>& names) const {
    return serial::ReadPortInfos(
        names, {options_.sysfsTtyRoot.toStdString(), options_.devRoot.toStdString()});
}

int PortBox::SelectionAfter(const std::vector<serial::PortInfo>& infos) const {
    int followed = -1;
    int newAdapter = -1;
    for (int i = 0; i < static_cast<int>(infos.size()); ++i) {
        const QString identity = Text(serial::PortIdentity(infos[i]));
        // Of two entries that are the same device, the one shown before.
        if (identity == following_ && (followed < 0 || Shown(infos[i]) == shown_)) {
            followed = i;
        }
        if (newAdapter < 0 && infos[i].usb && Count(identity) == 0) {
            newAdapter = i;
        }
    }
    const bool hadAdapter =
        std::any_of(infos_.begin(), infos_.end(), [](const auto& info) { return info.usb; });
    if (newAdapter >= 0 && (followed < 0 || !hadAdapter)) {
        return newAdapter;
    }
    return followed;
}

void PortBox::Show(std::vector<serial::PortInfo> infos, int current) {
    const QSignalBlocker quiet(box_);
    if (!SameEntries(infos, infos_)) {
        box_->clear();
        for (int i = 0; i < static_cast<int>(infos.size()); ++i) {
            QString label = Text(serial::PortLabel(infos[i]));
            box_->addItem(Shown(infos[i]));
            if (IsSimulated(infos[i])) {
                const QString simulated = tr(kSimulatedDrive);
                label = Shown(infos[i]) + QStringLiteral(" — ") + simulated;
                box_->setItemData(i, simulated, kBoxTextRole);
            }
            box_->setItemData(i, label, kLabelRole);
            box_->setItemData(i, label + "\n" + Text(serial::PortDetails(infos[i])),
                              Qt::ToolTipRole);
        }
        // The drop-down is as wide as its descriptions, within reason; the
        // box stays narrow.
        QAbstractItemView* view = box_->view();
        const int widest = view->fontMetrics().averageCharWidth() * kWidestEntryChars;
        view->setMinimumWidth(std::min(view->sizeHintForColumn(0), widest) +
                              view->verticalScrollBar()->sizeHint().width());
    }
    infos_ = std::move(infos);
    box_->setCurrentIndex(current);
    box_->setToolTip(box_->itemData(current, Qt::ToolTipRole).toString());
    shown_ = box_->currentText();
    if (current >= 0 && !isOpen_()) {
        following_ = Identity(current);
    }
}

bool PortBox::Choose(int index) {
    following_ = Identity(index);
    const QString name = box_->itemText(index);
    if (name == shown_) {
        return false;
    }
    shown_ = name;
    return true;
}

void PortBox::Follow(const QString& identity) {
    following_ = identity;
    for (int i = 0; i < box_->count(); ++i) {
        if (Identity(i) == identity) {
            box_->setCurrentIndex(i);
            shown_ = box_->currentText();
            return;
        }
    }
}

bool PortBox::IsSimulated(const serial::PortInfo& info) const {
    return !options_.simulatedPort.isEmpty() && Text(info.name) == options_.simulatedPort;
}

QString PortBox::StableName(int index) const {
    const serial::PortInfo* info = At(index);
    return info ? Text(serial::StableName(*info)) : QString();
}

const serial::PortInfo* PortBox::At(int index) const {
    return index >= 0 && index < static_cast<int>(infos_.size()) ? &infos_[index] : nullptr;
}

QString PortBox::Identity(int index) const {
    const serial::PortInfo* info = At(index);
    return info ? Text(serial::PortIdentity(*info)) : QString();
}

QString PortBox::Device(int index) const {
    const serial::PortInfo* info = At(index);
    return info ? Text(info->device) : QString();
}

serial::DeviceIdentity PortBox::DeviceIdentityAt(int index) const {
    const serial::PortInfo* info = At(index);
    return info ? serial::TakeDeviceIdentity(info->device, {options_.sysfsTtyRoot.toStdString(),
                                                            options_.devRoot.toStdString()})
                : serial::DeviceIdentity();
}

int PortBox::Count(const QString& identity) const {
    return static_cast<int>(std::count_if(infos_.begin(), infos_.end(), [&](const auto& info) {
        return Text(serial::PortIdentity(info)) == identity;
    }));
}

QString PortBox::PortName(const QString& entry) const {
    // The entry shows the name on one line; the port opens by its bytes.
    const int index = box_->currentText() == entry ? box_->currentIndex() : box_->findText(entry);
    const serial::PortInfo* info = At(index);
    const QString name = info ? Text(info->name) : entry;
    if (name.isEmpty() || IsPath(name) || options_.devRoot == QLatin1String("/dev")) {
        return name;
    }
    return options_.devRoot + QLatin1Char('/') + name;
}
