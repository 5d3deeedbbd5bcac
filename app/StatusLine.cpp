#include "app/StatusLine.h"

#include <QLabel>

namespace {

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
        setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, contentsRect().width()));
        setToolTip(text() == full_ ? QString() : full_);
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
