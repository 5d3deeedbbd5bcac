// The lines sent from an input line, for Up and Down to walk: Up shows the
// one sent before, Down the one after, and past the newest the line as the
// operator left it. Walking only changes the line's text; nothing is sent.
// The newest kLimit lines are kept in the program's settings under a key of
// their own, for the next run. UI thread only.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace vcl {

class InputHistory : public QObject {
public:
    static constexpr int kLimit = 100;

    // Attaches to edit as its child; settingsKey names where the lines live.
    InputHistory(QLineEdit* edit, QString settingsKey);

    // A line was sent: it becomes the newest (an empty line or a repeat of
    // the newest adds nothing), and the walk starts again from the end.
    void Add(const QString& line);
    const QStringList& Lines() const { return lines_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(int index);

    QLineEdit* edit_;
    QString key_;
    QStringList lines_;
    int at_;        // lines_.size(): not walking
    QString draft_; // the text before the walk began
};

} // namespace vcl
