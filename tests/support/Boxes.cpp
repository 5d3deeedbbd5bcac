/*
 * While a recorder lives, boxes passed to vcl's box runner are recorded instead of run: icon,
 * caption, text and button captions are kept in order, then whileOpen_, read at that moment, runs.
 */
#include "tests/support/Boxes.h"

#include "windows/base/Vcl.h"

#include <QAbstractButton>

BoxRecorder::BoxRecorder(std::function<void(const RecordedBox&)> whileOpen)
    : whileOpen_(std::move(whileOpen)) {
    vcl::SetBoxRunner([this](QMessageBox& box) {
        RecordedBox seen{box.icon(), box.windowTitle(), box.text(), {}};
        for (QAbstractButton* b : box.buttons()) {
            seen.buttons << b->text();
        }
        boxes_.push_back(seen);
        if (whileOpen_) {
            whileOpen_(seen);
        }
    });
}

BoxRecorder::~BoxRecorder() {
    // The runner captures this, so it has to go with the recorder.
    vcl::SetBoxRunner({});
}

QStringList BoxRecorder::Texts() const {
    QStringList texts;
    for (const RecordedBox& b : boxes_) {
        texts << b.text;
    }
    return texts;
}
