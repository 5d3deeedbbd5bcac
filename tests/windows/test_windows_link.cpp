// The windows write only through the link they are handed: built here with
// no main window at all, each given a link that records what it is asked to
// send. The bytes on a real line are the menu tests' business; these check
// that the split into writes reaches the link as the builders made it, and
// that nothing is asked of a closed link.
#include "session/LineLink.h"
#include "windows/TForm1.h"
#include "windows/TGolovka.h"
#include "windows/Tgolovka2.h"
#include "windows/Tterminal_window.h"
#include "windows/Tuserlevel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(commands::Writes)

namespace {

class RecordingLink final : public session::LineLink {
public:
    bool open = false;
    std::vector<commands::Writes> sent;

    bool IsOpen() const override { return open; }
    void Send(const commands::Writes& writes) override { sent.push_back(writes); }
};

// A window of the set-up dialogs, filled in and confirmed as the operator
// would, without showing it.
struct Dialog {
    std::unique_ptr<vcl::LinkedForm> window;
    std::function<void()> confirm;
};

Dialog MakeDialog(const QString& name) {
    if (name == "Form1") {
        auto* w = new TForm1;
        w->Edit1->setText(QStringLiteral("5"));
        return {std::unique_ptr<vcl::LinkedForm>(w), [w] { w->Button1Click(); }};
    }
    if (name == "Golovka") {
        auto* w = new TGolovka;
        w->RadioButton2->setChecked(true);
        return {std::unique_ptr<vcl::LinkedForm>(w), [w] { w->OKBtnClick(); }};
    }
    if (name == "golovka2") {
        auto* w = new Tgolovka2;
        w->ComboBox1->setCurrentIndex(2);
        return {std::unique_ptr<vcl::LinkedForm>(w), [w] { w->OKBtnClick(); }};
    }
    auto* w = new Tuserlevel;
    w->Edit1->setText(QStringLiteral("2"));
    return {std::unique_ptr<vcl::LinkedForm>(w), [w] { w->OKBtnClick(); }};
}

} // namespace

class TestWindowsLink : public QObject {
    Q_OBJECT

private slots:
    void setupDialogsSendThroughTheirLink_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("open");
        QTest::addColumn<commands::Writes>("expected");
        QTest::newRow("TForm1 open") << "Form1" << true << commands::Writes{"/T\r", "T5\r"};
        QTest::newRow("TForm1 closed") << "Form1" << false << commands::Writes{};
        QTest::newRow("TGolovka open") << "Golovka" << true << commands::Writes{"/2", "H2"};
        QTest::newRow("TGolovka closed") << "Golovka" << false << commands::Writes{};
        QTest::newRow("Tgolovka2 open") << "golovka2" << true << commands::Writes{"/2", "S0,3"};
        QTest::newRow("Tgolovka2 closed") << "golovka2" << false << commands::Writes{};
        QTest::newRow("Tuserlevel open") << "userlevel" << true << commands::Writes{"/2"};
        QTest::newRow("Tuserlevel closed") << "userlevel" << false << commands::Writes{};
    }
    void setupDialogsSendThroughTheirLink() {
        QFETCH(QString, name);
        QFETCH(bool, open);
        QFETCH(commands::Writes, expected);
        RecordingLink link;
        link.open = open;
        Dialog dialog = MakeDialog(name);
        dialog.window->SetLink(&link);
        dialog.confirm();
        if (open) {
            QCOMPARE(link.sent.size(), std::size_t{1});
            QCOMPARE(link.sent[0], expected);
        } else {
            QVERIFY(link.sent.empty());
        }
    }

    // The input line's send and its control keys go to the link; while the
    // link is closed the keys keep their usual meaning.
    void terminalWindowSendsThroughItsLink() {
        RecordingLink link;
        Tterminal_window window;
        window.SetLink(&link);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClick(window.Edit1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(link.sent.empty());

        link.open = true;
        QTest::keyClick(window.Edit1, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(window.Edit1, Qt::Key_C, Qt::ControlModifier);
        window.Edit1->setText(QStringLiteral("/2"));
        window.SpeedButton1Click();
        const std::vector<commands::Writes> expected{
            {std::string(1, '\x1a')}, {std::string(1, '\x03')}, {"/2\r"}};
        QCOMPARE(link.sent, expected);
        QCOMPARE(window.Edit1->text(), QString());
    }
};

QTEST_MAIN(TestWindowsLink)
#include "test_windows_link.moc"
