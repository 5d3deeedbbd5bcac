// Every window in each interface language: no label, button, check box,
// radio button or group title cuts its text or reaches out of its parent,
// no two controls overlap, and in Chinese, the language the layout was
// drawn for, every control stands exactly where the layout puts it.
//
// VORNIK_WINDOW_SHOTS=<folder> saves a picture of every window in every
// language there, to look at by eye.
#include "version/Version.h"
#include "windows/TAboutBox.h"
#include "windows/TForm1.h"
#include "windows/TForm15.h"
#include "windows/TForm16.h"
#include "windows/TForm17.h"
#include "windows/TForm7.h"
#include "windows/TGolovka.h"
#include "windows/Tadaptiv_nastr.h"
#include "windows/Tadaptiv_sbros.h"
#include "windows/Tadaptiv_smechenie.h"
#include "windows/Tcommand.h"
#include "windows/Tcommand2.h"
#include "windows/Tgolovka2.h"
#include "windows/Tgolovki.h"
#include "windows/Tsector.h"
#include "windows/Tterminal_window.h"
#include "windows/Tuserlevel.h"
#include "windows/base/FitTexts.h"
#include "windows/base/PlacedControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// The windows keep their settings (the terminal's place) away from the
// user's own.
struct OwnConfigFolder {
    QTemporaryDir folder;
    OwnConfigFolder() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path())); }
};
// A namespace-scope object, so the variable is set before QTEST_MAIN builds the application and
// the folder lives until the process ends.
const OwnConfigFolder ownConfigFolder;

using Factory = std::function<QWidget*()>;

// These names must match the window field of kPlaces and form the row names of the data test; each
// factory returns a new window whose owner is the caller, which wraps it in a unique_ptr.
const std::vector<std::pair<const char*, Factory>>& Windows() {
    static const std::vector<std::pair<const char*, Factory>> windows = {
        {"AboutBox", [] { return new TAboutBox; }},
        {"Form1", [] { return new TForm1; }},
        {"Form15", [] { return new TForm15; }},
        {"Form16", [] { return new TForm16; }},
        {"Form17", [] { return new TForm17; }},
        {"Form7", [] { return new TForm7; }},
        {"Golovka", [] { return new TGolovka; }},
        {"adaptiv_nastr", [] { return new Tadaptiv_nastr; }},
        {"adaptiv_sbros", [] { return new Tadaptiv_sbros; }},
        {"adaptiv_smechenie", [] { return new Tadaptiv_smechenie; }},
        {"command", [] { return new Tcommand; }},
        {"command2", [] { return new Tcommand2; }},
        {"golovka2", [] { return new Tgolovka2; }},
        {"golovki", [] { return new Tgolovki; }},
        {"sector", [] { return new Tsector; }},
        {"terminal_window", [] { return new Tterminal_window; }},
        {"userlevel", [] { return new Tuserlevel; }},
    };
    return windows;
}

// The layout's places: the client size (no control name), the whole
// rectangle of a control, or only the top-left corner of a label (width 0),
// whose size follows its text.
struct Place {
    const char* window;
    const char* control;
    QRect rect;
};

// Coordinates are as geometry() gives them, relative to the parent widget. A window's size row has
// an empty control name, and windows such as command2 have only that row.
const Place kPlaces[] = {
    {"AboutBox", "", QRect(0, 0, 575, 169)},
    {"AboutBox", "Label1", QRect(104, 80, 0, 0)},
    {"AboutBox", "Label2", QRect(104, 104, 0, 0)},
    {"AboutBox", "Image1", QRect(0, 0, 576, 89)},
    {"AboutBox", "OKButton", QRect(495, 140, 75, 25)},
    {"Form1", "", QRect(0, 0, 225, 117)},
    {"Form1", "Label1", QRect(16, 16, 0, 0)},
    {"Form1", "Button1", QRect(16, 76, 90, 27)},
    {"Form1", "Button2", QRect(119, 76, 90, 27)},
    {"Form1", "Edit1", QRect(16, 38, 193, 24)},
    {"Form15", "", QRect(0, 0, 265, 203)},
    {"Form15", "GroupBox1", QRect(8, 8, 249, 81)},
    {"Form15", "Label1", QRect(16, 26, 0, 0)},
    {"Form15", "Edit1", QRect(80, 22, 153, 21)},
    {"Form15", "Label2", QRect(16, 54, 0, 0)},
    {"Form15", "Edit2", QRect(80, 50, 153, 21)},
    {"Form15", "GroupBox2", QRect(8, 96, 121, 65)},
    {"Form15", "RadioButton1", QRect(16, 20, 97, 19)},
    {"Form15", "RadioButton2", QRect(16, 40, 97, 19)},
    {"Form15", "GroupBox3", QRect(136, 96, 121, 65)},
    {"Form15", "CheckBox2", QRect(12, 28, 105, 19)},
    {"Form15", "SpeedButton1", QRect(8, 170, 75, 25)},
    {"Form15", "SpeedButton3", QRect(95, 170, 75, 25)},
    {"Form15", "SpeedButton2", QRect(182, 170, 75, 25)},
    {"Form16", "", QRect(0, 0, 265, 131)},
    {"Form16", "GroupBox1", QRect(8, 8, 249, 81)},
    {"Form16", "Label1", QRect(16, 18, 0, 0)},
    {"Form16", "Edit1", QRect(80, 14, 153, 21)},
    {"Form16", "RadioButton1", QRect(80, 46, 65, 19)},
    {"Form16", "RadioButton2", QRect(152, 46, 81, 19)},
    {"Form16", "SpeedButton1", QRect(8, 98, 75, 25)},
    {"Form16", "SpeedButton3", QRect(95, 98, 75, 25)},
    {"Form16", "SpeedButton2", QRect(182, 98, 75, 25)},
    {"Form17", "", QRect(0, 0, 596, 174)},
    {"Form7", "", QRect(0, 0, 587, 345)},
    {"Form7", "SpeedButton1", QRect(512, 320, 71, 22)},
    {"Golovka", "", QRect(0, 0, 281, 137)},
    {"Golovka", "RadioButton1", QRect(24, 20, 110, 22)},
    {"Golovka", "RadioButton2", QRect(148, 20, 110, 22)},
    {"Golovka", "RadioButton3", QRect(24, 54, 110, 22)},
    {"Golovka", "RadioButton4", QRect(148, 54, 110, 22)},
    {"Golovka", "OKBtn", QRect(62, 100, 100, 27)},
    {"Golovka", "CancelBtn", QRect(173, 100, 100, 27)},
    {"Golovka", "Bevel1", QRect(8, 8, 265, 81)},
    {"adaptiv_nastr", "", QRect(0, 0, 265, 189)},
    {"adaptiv_nastr", "GroupBox1", QRect(8, 8, 249, 137)},
    {"adaptiv_nastr", "Label1", QRect(16, 20, 0, 0)},
    {"adaptiv_nastr", "ComboBox1", QRect(112, 16, 121, 21)},
    {"adaptiv_nastr", "Label2", QRect(16, 50, 0, 0)},
    {"adaptiv_nastr", "Edit1", QRect(112, 46, 121, 21)},
    {"adaptiv_nastr", "Label3", QRect(16, 80, 0, 0)},
    {"adaptiv_nastr", "Edit2", QRect(112, 76, 121, 21)},
    {"adaptiv_nastr", "Label4", QRect(16, 110, 0, 0)},
    {"adaptiv_nastr", "Edit3", QRect(112, 106, 121, 21)},
    {"adaptiv_nastr", "OKBtn", QRect(101, 156, 75, 25)},
    {"adaptiv_nastr", "CancelBtn", QRect(182, 156, 75, 25)},
    {"adaptiv_sbros", "", QRect(0, 0, 281, 209)},
    {"adaptiv_sbros", "RadioGroup1", QRect(8, 8, 265, 69)},
    {"adaptiv_sbros", "RadioButton1", QRect(20, 28, 240, 19)},
    {"adaptiv_sbros", "RadioButton2", QRect(20, 50, 240, 19)},
    {"adaptiv_sbros", "GroupBox1", QRect(8, 84, 265, 81)},
    {"adaptiv_sbros", "label1", QRect(16, 27, 0, 0)},
    {"adaptiv_sbros", "Edit1", QRect(96, 23, 121, 21)},
    {"adaptiv_sbros", "Label2", QRect(16, 53, 0, 0)},
    {"adaptiv_sbros", "Edit2", QRect(96, 49, 121, 21)},
    {"adaptiv_sbros", "OKBtn", QRect(117, 176, 75, 25)},
    {"adaptiv_sbros", "CancelBtn", QRect(198, 176, 75, 25)},
    {"adaptiv_smechenie", "", QRect(0, 0, 321, 213)},
    {"adaptiv_smechenie", "GroupBox1", QRect(8, 8, 305, 161)},
    {"adaptiv_smechenie", "Label1", QRect(16, 20, 0, 0)},
    {"adaptiv_smechenie", "Edit1", QRect(96, 16, 121, 21)},
    {"adaptiv_smechenie", "Label2", QRect(16, 48, 0, 0)},
    {"adaptiv_smechenie", "Edit2", QRect(96, 44, 121, 21)},
    {"adaptiv_smechenie", "RadioButton1", QRect(16, 76, 280, 19)},
    {"adaptiv_smechenie", "RadioButton2", QRect(16, 100, 280, 19)},
    {"adaptiv_smechenie", "Label3", QRect(16, 132, 0, 0)},
    {"adaptiv_smechenie", "OKBtn", QRect(157, 180, 75, 25)},
    {"adaptiv_smechenie", "CancelBtn", QRect(238, 180, 75, 25)},
    {"command", "", QRect(0, 0, 313, 164)},
    {"command", "DBEdit1", QRect(104, 52, 185, 21)},
    {"command", "DBEdit2", QRect(104, 84, 49, 21)},
    {"command", "Label1", QRect(20, 24, 0, 0)},
    {"command", "Label2", QRect(20, 56, 0, 0)},
    {"command", "Label3", QRect(20, 88, 0, 0)},
    {"command", "OKBtn", QRect(150, 131, 75, 25)},
    {"command", "CancelBtn", QRect(230, 131, 75, 25)},
    {"command", "Bevel1", QRect(8, 8, 297, 113)},
    {"command", "DBText1", QRect(104, 24, 185, 17)},
    {"golovka2", "", QRect(0, 0, 265, 163)},
    {"golovka2", "Label1", QRect(16, 10, 0, 0)},
    {"golovka2", "Label2", QRect(16, 32, 0, 0)},
    {"golovka2", "Label3", QRect(16, 62, 0, 0)},
    {"golovka2", "ComboBox1", QRect(16, 84, 97, 24)},
    {"golovka2", "Label4", QRect(128, 62, 0, 0)},
    {"golovka2", "Edit1", QRect(128, 84, 121, 24)},
    {"golovka2", "OKBtn", QRect(38, 124, 100, 27)},
    {"golovka2", "CancelBtn", QRect(149, 124, 100, 27)},
    {"golovki", "", QRect(0, 0, 249, 145)},
    {"golovki", "RadioButton1", QRect(16, 26, 90, 22)},
    {"golovki", "RadioButton2", QRect(16, 56, 90, 22)},
    {"golovki", "RadioButton3", QRect(128, 26, 90, 22)},
    {"golovki", "RadioButton4", QRect(128, 56, 90, 22)},
    {"golovki", "OKBtn", QRect(30, 108, 100, 27)},
    {"golovki", "CancelBtn", QRect(141, 108, 100, 27)},
    {"golovki", "GroupBox1", QRect(8, 8, 233, 89)},
    {"sector", "", QRect(0, 0, 313, 269)},
    {"sector", "GroupBox2", QRect(8, 8, 297, 53)},
    {"sector", "Label2", QRect(16, 26, 0, 0)},
    {"sector", "Edit1", QRect(120, 22, 161, 21)},
    {"sector", "GroupBox1", QRect(8, 68, 297, 97)},
    {"sector", "RadioButton1", QRect(16, 22, 270, 19)},
    {"sector", "RadioButton2", QRect(16, 46, 270, 19)},
    {"sector", "RadioButton3", QRect(16, 70, 270, 19)},
    {"sector", "Button1", QRect(149, 172, 75, 25)},
    {"sector", "Button3", QRect(230, 172, 75, 25)},
    {"sector", "GroupBox3", QRect(8, 204, 297, 57)},
    {"sector", "Button4", QRect(16, 22, 127, 25)},
    {"sector", "Button2", QRect(154, 22, 127, 25)},
    {"userlevel", "", QRect(0, 0, 249, 135)},
    {"userlevel", "Label1", QRect(16, 12, 0, 0)},
    {"userlevel", "Label2", QRect(16, 34, 0, 0)},
    {"userlevel", "Edit1", QRect(16, 58, 217, 24)},
    {"userlevel", "OKBtn", QRect(22, 96, 100, 27)},
    {"userlevel", "CancelBtn", QRect(133, 96, 100, 27)},
    {"Form17", "Image1", QRect(8, 0, 576, 171)},
    {"Form7", "Image1", QRect(0, 0, 581, 312)},
    {"command2", "", QRect(0, 0, 400, 270)},
    {"terminal_window", "", QRect(0, 0, 313, 256)},
    {"terminal_window", "Bevel1", QRect(8, 8, 297, 209)},
    {"terminal_window", "Edit1", QRect(16, 16, 209, 21)},
    {"terminal_window", "SpeedButton1", QRect(232, 15, 65, 23)},
    {"terminal_window", "Memo1", QRect(16, 44, 281, 169)},
    {"terminal_window", "SpeedButton2", QRect(160, 225, 70, 25)},
    {"terminal_window", "SpeedButton3", QRect(235, 225, 70, 25)},
    {"terminal_window", "FindEdit", QRect(8, 227, 146, 21)},
};

// Asks the style where a group box would draw its title, from an option filled as for painting it,
// so the rectangle follows the current title and font.
QRect TitleRect(QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box->alignment();
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
}

// Frames and pictures lie behind other controls by design.
bool LiesBehind(QWidget* w) {
    // The class name is compared exactly, so only plain QFrame widgets count, not subclasses such
    // as QLabel.
    if (qobject_cast<QGroupBox*>(w) || w->metaObject()->className() == QLatin1String("QFrame")) {
        return true;
    }
    auto* label = qobject_cast<QLabel*>(w);
    // A label counts only while it shows a pixmap; text labels stay in the overlap check.
    return label && !label->pixmap().isNull();
}

// Returns one line per problem, an empty list when the window passes.
QStringList Faults(QWidget* window) {
    QStringList faults;
    // findChildren is recursive, so controls inside group boxes are checked too, each against its
    // own parent.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // A section must be at least the title's width plus the header margin on both sides:
            // 60 px of text with a margin of 4 needs 68.
            const int margins =
                2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                const QString title =
                    header->model()->headerData(i, header->orientation()).toString();
                if (header->fontMetrics().horizontalAdvance(title) + margins >
                    header->sectionSize(i)) {
                    faults << QStringLiteral("%1 cuts column title \"%2\"")
                                  .arg(w->parentWidget()->objectName(), title);
                }
            }
        }
        // Header views were checked above, before this filter, so headers without an object name
        // are not passed over.
        if (w->isWindow() || !w->isVisibleTo(window) || w->objectName().isEmpty()) {
            continue;
        }
        const QString name = w->objectName();
        // The text property is read generically; a widget without one gives an empty string and an
        // advance of 0.
        const int advance = w->fontMetrics().horizontalAdvance(w->property("text").toString());
        // Labels are measured against contentsRect, inside their frame and margins.
        if (auto* label = qobject_cast<QLabel*>(w);
            label && advance > label->contentsRect().width()) {
            faults << QStringLiteral("%1 cuts \"%2\"").arg(name, label->text());
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w);
            button && advance > vcl::TextRoom(button)) {
            faults << QStringLiteral("%1 cuts \"%2\"").arg(name, button->text());
        }
        if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
            const QRect title = TitleRect(box);
            // A title fails by being wider than the style's label rectangle or by that rectangle
            // leaving the box.
            if (box->fontMetrics().horizontalAdvance(box->title()) > title.width() ||
                !box->rect().contains(title)) {
                faults << QStringLiteral("%1 cuts its title \"%2\"").arg(name, box->title());
            }
        }
        // A picture may be cut by the frame on purpose.
        const bool picture =
            qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->pixmap().isNull();
        // geometry() is in parent coordinates, so it is compared with the parent's own rect().
        if (!picture && !w->parentWidget()->rect().contains(w->geometry())) {
            faults << QStringLiteral("%1 reaches out of %2")
                          .arg(name, w->parentWidget()->objectName());
        }
        // Frames, group boxes and pictures are skipped as overlap candidates on both sides.
        if (LiesBehind(w)) {
            continue;
        }
        // Only siblings under the same parent are compared. The name order reports each pair once,
        // e.g. "Edit1 overlaps Label1" and never the reverse; a sibling with an empty name never
        // sorts above a named control, so it is never reported.
        for (QObject* other : w->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(other);
            if (sibling && sibling != w && sibling->isVisibleTo(window) && !LiesBehind(sibling) &&
                !sibling->isWindow() && name < sibling->objectName() &&
                w->geometry().intersects(sibling->geometry())) {
                faults << QStringLiteral("%1 overlaps %2").arg(name, sibling->objectName());
            }
        }
    }
    return faults;
}

} // namespace

// The translator member is the only state kept between test functions; cleanup resets it to
// Chinese after each one.
class TestWindowTexts : public QObject {
    Q_OBJECT

    std::unique_ptr<QTranslator> translator;

    // zh is the untranslated text, so it only removes any installed translator; other languages
    // load vornik_<language>.qm from the test's qm folder.
    void UseLanguage(const QString& language) {
        if (translator) {
            // The old translator is removed before the next is loaded, so two never stack.
            QCoreApplication::removeTranslator(translator.get());
            translator.reset();
        }
        if (language == QLatin1String("zh")) {
            return;
        }
        translator = std::make_unique<QTranslator>();
        const QString file = QStringLiteral(VORNIK_TEST_QM_DIR "/vornik_%1.qm").arg(language);
        // On a failed load QVERIFY2 records the failure and returns from this helper only; the
        // calling test carries on without a translator.
        QVERIFY2(translator->load(file), qPrintable(file));
        QVERIFY(QCoreApplication::installTranslator(translator.get()));
    }

private slots:
    // cleanup runs after every test function and data row, so each starts in Chinese.
    void cleanup() { UseLanguage(QStringLiteral("zh")); }

    void everyTextShowsWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("window");
        // Rows are language then window, e.g. "en Form15": 3 languages by 17 windows give 51 rows.
        for (const char* language : {"zh", "en", "ru"}) {
            for (const auto& [name, make] : Windows()) {
                QTest::addRow("%s %s", language, name) << language << name;
            }
        }
    }

    void everyTextShowsWhole() {
        QFETCH(QString, language);
        QFETCH(QString, window);
        UseLanguage(language);
        // Only the factory whose name matches the row runs; a name not in Windows() runs nothing.
        for (const auto& [name, make] : Windows()) {
            if (window != QLatin1String(name)) {
                continue;
            }
            std::unique_ptr<QWidget> w(make());
            // The find field shows only on demand, over the bottom row.
            if (auto* terminal = qobject_cast<Tterminal_window*>(w.get())) {
                terminal->FindEdit->show();
            }
            w->show();
            // Measuring waits until the window is exposed on screen.
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            const QStringList faults = Faults(w.get());
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
            const QString shots = qEnvironmentVariable("VORNIK_WINDOW_SHOTS");
            if (!shots.isEmpty()) {
                // mkpath makes the folder and its parents; pictures are named
                // <window>_<language>.png.
                QDir().mkpath(shots);
                w->grab().save(QStringLiteral("%1/%2_%3.png").arg(shots, window, language));
            }
        }
    }

    // The translations are in use: a caption changes with the language, the
    // texts that are not words stay.
    void translationsReachTheWindows() {
        for (const char* language : {"en", "ru"}) {
            UseLanguage(QLatin1String(language));
            TForm15 readWrite;
            // The Chinese caption must be gone, which shows that the translator reached the
            // window; the edit's "0" has no translation and stays.
            QVERIFY(readWrite.windowTitle() != QStringLiteral("实际读/写"));
            QCOMPARE(readWrite.Edit1->text(), QStringLiteral("0"));
            TAboutBox about;
            // The version line keeps its number in every language.
            QVERIFY(about.Label1->text().contains(QStringLiteral(VORNIK_VERSION " rev 8")));
        }
    }

    // The fitting on a small form of every kind of control: a label before
    // an edit, a check box in a group, a group title, right-aligned buttons.
    void fitMakesRoomWithoutOverlap_data() {
        QTest::addColumn<QString>("longer");
        // The empty row changes nothing; every other row widens the text of the control it names.
        QTest::newRow("nothing") << QString();
        for (const char* control : {"Label", "Check", "Group", "Ok", "Cancel"}) {
            QTest::newRow(control) << control;
        }
    }

    void fitMakesRoomWithoutOverlap() {
        QFETCH(QString, longer);
        const QString wide = QStringLiteral("A text much longer than the layout allows for");
        // Gives the wide text only to the control this row names, the short one to all others.
        auto text = [&](const char* name, const char* shortText) {
            return longer == QLatin1String(name) ? wide : QLatin1String(shortText);
        };
        QWidget form;
        form.setObjectName(QStringLiteral("form"));
        form.setFixedSize(200, 120);
        vcl::NewLabel(&form, "Label", text("Label", "Go"), QPoint(8, 8));
        vcl::NewEdit(&form, "Edit", QString(), QRect(60, 4, 100, 21));
        QGroupBox* group =
            vcl::NewGroupBox(&form, "Group", text("Group", "G"), QRect(4, 32, 192, 44));
        vcl::NewCheckBox(group, "Check", text("Check", "On"), QRect(8, 18, 80, 19));
        vcl::NewButton(&form, "Ok", text("Ok", "OK"), QRect(60, 86, 64, 24));
        vcl::NewButton(&form, "Cancel", text("Cancel", "No"), QRect(128, 86, 64, 24));
        // Keyed by object name, so every control of the form needs a name of its own.
        std::map<QString, QRect> before;
        for (QWidget* w : form.findChildren<QWidget*>()) {
            before[w->objectName()] = w->geometry();
        }

        const int grown = vcl::FitTexts(&form);
        // The returned width is added to the form, so controls that moved still lie inside it when
        // Faults checks containment.
        form.setFixedSize(200 + grown, 120);

        // The form grows exactly when some text is too long: the "nothing" row expects 0.
        QCOMPARE(grown > 0, !longer.isEmpty());
        const QStringList faults = Faults(&form);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        for (QWidget* w : form.findChildren<QWidget*>()) {
            const QRect was = before[w->objectName()];
            if (longer.isEmpty()) {
                QCOMPARE(w->geometry(), was);
            }
            // Only sideways: the rows and heights stay.
            QCOMPARE(w->y(), was.y());
            QCOMPARE(w->height(), was.height());
        }
        // The buttons keep to the right edge, side by side.
        auto* ok = form.findChild<QWidget*>(QStringLiteral("Ok"));
        auto* cancel = form.findChild<QWidget*>(QStringLiteral("Cancel"));
        // The right gap stays as drawn: Cancel ends at x 191 (128 + 64 - 1, QRect::right being
        // inclusive), 9 px from the 200 px edge, whatever the form's new width.
        QCOMPARE(form.width() - cancel->geometry().right(), 200 - 191);
        // The gap between the buttons stays 5 px: Ok ends at 123 (60 + 64 - 1) and Cancel starts
        // at 128.
        QCOMPARE(cancel->x() - ok->geometry().right(), 128 - 123);
    }

    void chineseLayoutStaysAsDrawn() {
        // No translator is installed here, since cleanup leaves zh, so every window shows the
        // texts its layout was drawn for.
        for (const auto& [name, make] : Windows()) {
            std::unique_ptr<QWidget> w(make());
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            for (const Place& place : kPlaces) {
                if (QLatin1String(place.window) != QLatin1String(name)) {
                    continue;
                }
                const QString where = QStringLiteral("%1.%2").arg(name, place.control);
                // An empty control name means the row holds the window's size.
                if (*place.control == '\0') {
                    QCOMPARE(w->size(), place.rect.size());
                    continue;
                }
                auto* control = w->findChild<QWidget*>(QLatin1String(place.control));
                QVERIFY2(control, qPrintable(where));
                const QRect actual = control->geometry();
                // On failure the message gives the actual rectangle as x,y then width x height,
                // ready to compare with the row.
                QVERIFY2(place.rect.width() == 0 ? actual.topLeft() == place.rect.topLeft()
                                                 : actual == place.rect,
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                        .arg(where)
                                        .arg(actual.x())
                                        .arg(actual.y())
                                        .arg(actual.width())
                                        .arg(actual.height())));
            }
        }
    }
};

// QTEST_MAIN creates the application object the windows need and runs each private slot in turn.
QTEST_MAIN(TestWindowTexts)
#include "test_window_texts.moc"
