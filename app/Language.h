// The interface language: Chinese captions with the Russian error texts as
// written in the source (zh), or the English (en) or Russian (ru)
// translation compiled into the program, with Qt's own texts (dialog
// buttons, the file dialog) to match. The language is chosen once, before
// the first window is made; a choice in the menu is remembered and counts
// from the next start. Everything here runs on the UI thread.
#pragma once

#include <QString>
#include <QStringList>

namespace language {

// "zh", "en", "ru": the languages the program speaks, the source one first.
QStringList Codes();

// True for one of Codes().
bool IsKnown(const QString& code);

// The language remembered from the menu, or "zh" when none (or an unknown
// one) is remembered.
QString Remembered();
void Remember(const QString& code);

// Installs the translators of code into the application; replaces those of
// an earlier call. False (and the source texts stay) when code is unknown or
// its translation is missing from the program.
bool Install(const QString& code);

// The language Install last put in force ("zh" before any call).
QString Current();

// The text of context/source in code's translation, whatever language is in
// force: the window tells the operator about a switch in the language chosen.
QString TranslateIn(const QString& code, const char* context, const char* source);

} // namespace language
