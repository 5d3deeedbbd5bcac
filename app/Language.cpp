/*
 * Keeps the installed translators in one function-local static, so they outlive every caller, and
 * the chosen code in QSettings under the user scope. Install loads the program's translation
 * before touching anything, so a failed switch leaves the old translators in force; only then does
 * it remove the old pair and install the new one.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>

#include <memory>

namespace language {

namespace {

const QString kSettingsKey = QStringLiteral("language");

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vornik"),
                     QStringLiteral("vornik"));
}

// Qt's own translation of its standard texts for the language, built into
// the program from Debian's qtbase translations; English needs none.
QString QtBaseFile(const QString& code) {
    if (code == QLatin1String("zh")) {
        return QStringLiteral(":/i18n/qtbase_zh_CN.qm");
    }
    if (code == QLatin1String("ru")) {
        return QStringLiteral(":/i18n/qtbase_ru.qm");
    }
    return {};
}

// The program's own translation; the source texts are the Chinese one.
QString ProgramFile(const QString& code) {
    return code == QLatin1String("zh") ? QString()
                                       : QStringLiteral(":/i18n/vornik_%1.qm").arg(code);
}

struct Installed {
    QString code = QStringLiteral("zh");
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qtBase;
};

Installed& State() {
    static Installed state;
    return state;
}

// Null both for an empty name, meaning no file is needed, and for a file that does not load;
// callers tell these apart by the name.
std::unique_ptr<QTranslator> Load(const QString& file) {
    if (file.isEmpty()) {
        return nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    return translator->load(file) ? std::move(translator) : nullptr;
}

} // namespace

QStringList Codes() {
    return {QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ru")};
}

bool IsKnown(const QString& code) {
    return Codes().contains(code);
}

QString Remembered() {
    const QString code = ProgramSettings().value(kSettingsKey).toString();
    return IsKnown(code) ? code : QStringLiteral("zh");
}

void Remember(const QString& code) {
    ProgramSettings().setValue(kSettingsKey, code);
}

bool Install(const QString& code) {
    if (!IsKnown(code)) {
        return false;
    }
    std::unique_ptr<QTranslator> program = Load(ProgramFile(code));
    // An empty ProgramFile is zh, which needs no translator; otherwise a null translator means the
    // translation is missing.
    if (!ProgramFile(code).isEmpty() && !program) {
        return false;
    }
    Installed& state = State();
    for (QTranslator* old : {state.program.get(), state.qtBase.get()}) {
        if (old) {
            QCoreApplication::removeTranslator(old);
        }
    }
    state.program = std::move(program);
    // A qtbase file that does not load does not fail the switch; Qt's texts then stay
    // untranslated.
    state.qtBase = Load(QtBaseFile(code));
    // Qt searches the most recently installed translator first, so the program's own texts win
    // over qtbase's.
    for (QTranslator* now : {state.qtBase.get(), state.program.get()}) {
        if (now) {
            QCoreApplication::installTranslator(now);
        }
    }
    state.code = code;
    return true;
}

QString Current() {
    return State().code;
}

QString TranslateIn(const QString& code, const char* context, const char* source) {
    // A throwaway translator, not the installed one: for zh, or a code whose file does not load,
    // the source text comes back.
    const std::unique_ptr<QTranslator> translator = Load(ProgramFile(code));
    const QString text = translator ? translator->translate(context, source) : QString();
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

} // namespace language
