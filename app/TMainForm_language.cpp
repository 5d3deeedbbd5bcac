// The menu's language choice. It counts from the next start: the windows
// set their texts and the main window its fixed size as they are made, and
// the texts already shown (status line, console notes) would stay in the old
// language anyway.
#include "app/Language.h"
#include "app/TMainForm.h"
#include "windows/base/Vcl.h"

#include <QAction>

void TMainForm::CheckLanguage(const QString& code) {
    LanguageZh->setChecked(code == QLatin1String("zh"));
    LanguageEn->setChecked(code == QLatin1String("en"));
    LanguageRu->setChecked(code == QLatin1String("ru"));
}

void TMainForm::ChooseLanguage(const QString& code) {
    language::Remember(code);
    CheckLanguage(code);
    if (code == language::Current()) {
        return; // back to the language in force: nothing to wait for
    }
    vcl::ShowMessage(
        language::TranslateIn(code, "TMainForm", QT_TR_NOOP("界面语言将在下次启动程序时更改。")));
}
