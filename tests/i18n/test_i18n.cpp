// The interface languages through the real windows: what --lang and the
// menu's choice put in force and remember, the line's bytes in each language,
// the texts other rooms hand up, and the main window's texts shown whole.
#include "app/Language.h"
#include "app/StatusLine.h"
#include "app/TMainForm.h"
#include "commands/MenuCommands.h"
#include "download/DownloadMembers.h"
#include "serial/ClaimTexts.h"
#include "serial/EComPort.h"
#include "tests/support/Session.h"
#include "windows/base/Vcl.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <map>

namespace {

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "vornik", "vornik");
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Where a button lays out its caption.
int CaptionRoom(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (qobject_cast<QCheckBox*>(button)) {
        return button->style()
            ->subElementRect(QStyle::SE_CheckBoxContents, &option, button)
            .width();
    }
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// The shown labels and buttons of the window whose caption does not fit,
// with what they show and the room they have.
QStringList CutTexts(QWidget* window) {
    QStringList cut;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // The status text cuts itself in the middle, whole in its tool tip.
        if (!label->isVisible() || label->text().isEmpty() ||
            label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored) {
            continue;
        }
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (needed > label->contentsRect().width()) {
            cut << QStringLiteral("%1 \"%2\" %3>%4")
                       .arg(label->objectName(), label->text())
                       .arg(needed)
                       .arg(label->contentsRect().width());
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty()) {
            continue;
        }
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        const int room = qobject_cast<QToolButton*>(button)
                             ? button->width() - (button->sizeHint().width() - needed)
                             : CaptionRoom(button);
        if (needed > room) {
            cut << QStringLiteral("%1 \"%2\" %3>%4")
                       .arg(button->objectName(), button->text())
                       .arg(needed)
                       .arg(room);
        }
    }
    return cut;
}

// Every write the main window's menu commands make, in table order, with
// boxes closed as they come.
QByteArray MenuCommandBytes(Session& session) {
    session.Connect();
    QByteArray all;
    for (const commands::MenuCommand& command : commands::menuCommands()) {
        const QString handler = Utf8(command.handler);
        if (handler == QLatin1String("test1Click")) {
            vcl::Guard([] { MainForm->test1Click(); }); // bound to no item
        } else {
            QAction* item = MainForm->findChild<QAction*>(handler.chopped(5));
            if (!item) {
                qWarning("no item for %s", qPrintable(handler));
                return {};
            }
            item->trigger();
        }
        all += "[" + handler.toUtf8() + "]" + session.Drive().ReadUntilQuiet(100);
    }
    return all;
}

} // namespace

class TestLanguages : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        language::Install(QStringLiteral("zh"));
        ProgramSettings().remove("language");
    }

    void remembered_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("remembered");
        QTest::newRow("nothing stored") << QVariant() << "zh";
        QTest::newRow("en") << QVariant("en") << "en";
        QTest::newRow("ru") << QVariant("ru") << "ru";
        QTest::newRow("zh") << QVariant("zh") << "zh";
        QTest::newRow("unknown code") << QVariant("de") << "zh";
        QTest::newRow("empty") << QVariant("") << "zh";
        QTest::newRow("case differs") << QVariant("EN") << "zh";
    }

    void remembered() {
        QFETCH(QVariant, stored);
        if (stored.isValid()) {
            ProgramSettings().setValue("language", stored);
        }
        QTEST(language::Remembered(), "remembered");
    }

    // Each language's own words and Qt's standard ones; the source texts
    // (Chinese captions, Russian errors) are zh's.
    void install_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("writeError");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("zh") << "zh"
                            << "连接"
                            << "Ошибка записи в порт"
                            << "取消";
        QTest::newRow("en") << "en"
                            << "Connect"
                            << "Error writing to the port"
                            << "Cancel";
        QTest::newRow("ru") << "ru"
                            << "Подключить"
                            << "Ошибка записи в порт"
                            << "Отмена";
    }

    void install() {
        QFETCH(QString, code);
        QVERIFY(language::Install(QStringLiteral("en")));
        QVERIFY(language::Install(code)); // replaces the one before
        QCOMPARE(language::Current(), code);
        QTEST(QCoreApplication::translate("TMainForm", "连接"), "connect");
        QTEST(vcl::TranslatedError(QString::fromUtf8(serial::texts::kWriteFailed)), "writeError");
        QTEST(QCoreApplication::translate("QPlatformTheme", "Cancel"), "cancel");
    }

    void unknownLanguageKeepsTheOneInForce() {
        QVERIFY(language::Install(QStringLiteral("ru")));
        QVERIFY(!language::Install(QStringLiteral("de")));
        QVERIFY(!language::Install(QString()));
        QCOMPARE(language::Current(), QStringLiteral("ru"));
        QCOMPARE(QCoreApplication::translate("TMainForm", "连接"), QStringLiteral("Подключить"));
    }

    // A fixed error text at the start of a longer one is translated, the
    // rest (a device, the system's reason) stays; other texts pass as they are.
    void errorTexts() {
        QVERIFY(language::Install(QStringLiteral("en")));
        const QString lost = QString::fromUtf8(serial::texts::kReadFailed) + ": /dev/ttyUSB0: EIO";
        QCOMPARE(vcl::TranslatedError(lost),
                 QStringLiteral("Error reading from the port: /dev/ttyUSB0: EIO"));
        QCOMPARE(vcl::TranslatedError(Utf8(serial::DeviceLostText("/dev/ttyUSB0"))),
                 QStringLiteral("Device /dev/ttyUSB0 was unplugged; the connection is lost"));
        QCOMPARE(vcl::TranslatedError(Utf8(serial::WorkerFailedText("/dev/%2", "FIONREAD: %1"))),
                 QStringLiteral("Serving the port /dev/%2 stopped on an error: FIONREAD: %1"));
        QVERIFY(vcl::TranslatedError(Utf8(serial::AccessDeniedText("/dev/ttyS0")))
                    .startsWith(QStringLiteral("No access to the device /dev/ttyS0: ")));
        QVERIFY(vcl::TranslatedError(
                    Utf8(serial::HolderScanUnfinishedText("/proc", std::chrono::milliseconds(900))))
                    .startsWith(QStringLiteral("The port was not opened: in 900 ms ")));
        QCOMPARE(vcl::TranslatedError(QStringLiteral("something else")),
                 QStringLiteral("something else"));
        for (const char* text :
             {serial::texts::kNoSuchPort, serial::texts::kPortBusy, serial::texts::kSetupComm,
              serial::texts::kSetCommState, serial::texts::kSetCommTimeouts,
              serial::texts::kWriteFailed, serial::texts::kModemStatus, serial::texts::kEscapeComm,
              serial::texts::kPurgeComm, serial::texts::kPropertyWhileOpen,
              serial::texts::kRegistry, serial::texts::kReadFailed}) {
            const QString source = QString::fromUtf8(text);
            QVERIFY2(vcl::TranslatedError(source) != source, text);
        }
    }

    // The commands' message and status texts and the downloads' status texts
    // reach the window untranslated; each has its translation.
    void handedTextsHaveTranslations_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("en") << "en";
        QTest::newRow("ru") << "ru";
    }

    void handedTextsHaveTranslations() {
        QFETCH(QString, code);
        QVERIFY(language::Install(code));
        std::vector<std::pair<const char*, std::string>> texts;
        for (const commands::MenuCommand& command : commands::menuCommands()) {
            for (const commands::Step& step : command.steps) {
                if (step.kind == commands::StepKind::Message ||
                    step.kind == commands::StepKind::Status) {
                    texts.emplace_back("MenuCommands", std::string(step.text));
                }
            }
        }
        for (const download::DownloadMember* member :
             {&download::kOverlayMember, &download::kCertTableMember}) {
            texts.emplace_back("TMainForm", std::string(member->startText));
            texts.emplace_back("TMainForm", std::string(member->endText));
        }
        QVERIFY(texts.size() >= 10);
        for (const auto& [context, text] : texts) {
            const QString shown = QCoreApplication::translate(context, text.c_str());
            QVERIFY2(shown != QString::fromStdString(text), text.c_str());
        }
        // The overlay's BEL stays in its end text.
        QVERIFY(QCoreApplication::translate("TMainForm", download::kOverlayMember.endText.data())
                    .contains(QChar('\a')));
    }

    // The bytes every menu command puts on the line, with the windows made
    // in each language, are zh's.
    void menuCommandBytesSameInEveryLanguage() {
        std::map<QString, QByteArray> bytes;
        for (const QString& code : language::Codes()) {
            QVERIFY(language::Install(code));
            Session session;
            bytes[code] = MenuCommandBytes(session);
            QVERIFY2(!bytes[code].isEmpty(), qPrintable(code));
        }
        QVERIFY(bytes["zh"].contains("[N1Click]/T\r"));
        QCOMPARE(bytes["en"], bytes["zh"]);
        QCOMPARE(bytes["ru"], bytes["zh"]);
    }

    // The menu's choice counts from the next start: it is remembered, the
    // item checked, and the operator told so in the language chosen.
    void menuChoice() {
        Session session;
        QCOMPARE(language::Current(), QStringLiteral("zh"));
        QVERIFY(MainForm->LanguageZh->isChecked());
        QCOMPARE(MainForm->LanguageMenu->title(), QStringLiteral("语言 / Language"));
        QVERIFY(MainForm->Help1->actions().contains(MainForm->LanguageMenu->menuAction()));

        MainForm->LanguageRu->trigger();
        QCOMPARE(language::Remembered(), QStringLiteral("ru"));
        QCOMPARE(session.Boxes().Texts(),
                 QStringList{"Язык интерфейса сменится при следующем запуске программы."});
        QVERIFY(MainForm->LanguageRu->isChecked());
        QVERIFY(!MainForm->LanguageZh->isChecked() && !MainForm->LanguageEn->isChecked());
        QCOMPARE(language::Current(), QStringLiteral("zh")); // this run keeps its language
        QCOMPARE(MainForm->btnConnect->text(), QStringLiteral("连接"));

        session.Boxes().Clear();
        MainForm->LanguageEn->trigger();
        QCOMPARE(language::Remembered(), QStringLiteral("en"));
        QCOMPARE(session.Boxes().Texts(),
                 QStringList{"The interface language changes at the next start of the program."});

        // Back to the language in force: nothing to wait for, nothing said.
        session.Boxes().Clear();
        MainForm->LanguageZh->trigger();
        QCOMPARE(language::Remembered(), QStringLiteral("zh"));
        QVERIFY(session.Boxes().Boxes().empty());
    }

    void mainWindowTextsWhole_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("connect");
        QTest::newRow("zh") << "zh"
                            << "连接";
        QTest::newRow("en") << "en"
                            << "Connect";
        QTest::newRow("ru") << "ru"
                            << "Подключить";
    }

    // Idle and during a download (stop button and progress bar shown), every
    // caption of the main window fits its widget, and every menu its bar.
    void mainWindowTextsWhole() {
        QFETCH(QString, code);
        QVERIFY(language::Install(code));
        Session session;
        QTEST(MainForm->btnConnect->text(), "connect");
        QVERIFY2(CutTexts(MainForm).isEmpty(), qPrintable(CutTexts(MainForm).join("; ")));
        MainForm->ProgressBar1->show();
        MainForm->btnStop->show();
        QVERIFY2(CutTexts(MainForm).isEmpty(), qPrintable(CutTexts(MainForm).join("; ")));
        QMenuBar* bar = MainForm->MainMenu1;
        for (QAction* menu : bar->actions()) {
            if (menu->isVisible()) {
                const QRect place = bar->actionGeometry(menu);
                QVERIFY2(!place.isEmpty() && bar->rect().contains(place), qPrintable(menu->text()));
            }
        }
    }

    // The Chinese layout keeps its places: "连接" and "终端" where a click
    // by position finds them.
    void chineseLayoutKeepsItsPlaces() {
        Session session;
        QWidget* connect = MainForm->childAt(231, 39);
        QWidget* terminal = MainForm->childAt(591, 74);
        QVERIFY(connect == MainForm->btnConnect || MainForm->btnConnect->isAncestorOf(connect));
        QVERIFY(terminal == MainForm->SpeedButton1 ||
                MainForm->SpeedButton1->isAncestorOf(terminal));
    }
};

QTEST_MAIN(TestLanguages)
#include "test_i18n.moc"
