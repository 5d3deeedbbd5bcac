#include "app/StatusLine.h"

#include <QLabel>

namespace {

// Control characters draw as nothing (a download's closing text ends in BEL);
// the text itself keeps them.
QString Drawn(const QString& text) {
    QString drawn;
    drawn.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            drawn += c;
        }
    }
    return drawn;
}

// Shows as much of its text as fits, cut in the middle, with the whole text
// as its tool tip: a long text (a log's name, a long device path) never
// pushes the lamps out of the fixed window.
class FittedLabel : public QLabel {
public:
    explicit FittedLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    const QString& FullText() const { return full_; }
    void SetFullText(const QString& text) {
        full_ = text;
        Fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        Fit();
    }

private:
    void Fit() {
        const QString drawn = Drawn(full_);
        setText(fontMetrics().elidedText(drawn, Qt::ElideMiddle, contentsRect().width()));
        setToolTip(text() == drawn ? QString() : drawn);
    }
    QString full_;
};

} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent), text_(new FittedLabel(this)) {
    setSizeGripEnabled(false);
    addWidget(text_, 1);
}

QString TStatusBar::SimpleText() const {
    return static_cast<FittedLabel*>(text_)->FullText();
}

void TStatusBar::SetSimpleText(const QString& text) {
    static_cast<FittedLabel*>(text_)->SetFullText(text);
}
