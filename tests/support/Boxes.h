// Records the program's message and error boxes instead of running them, so
// that a test sees what the operator would have seen.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

struct RecordedBox {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    QStringList buttons;
};

class BoxRecorder {
public:
    // While it lives, boxes are recorded; whileOpen runs as if the operator
    // took that long to close the box.
    explicit BoxRecorder(std::function<void(const RecordedBox&)> whileOpen = {});
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    // Replaces whileOpen for the boxes still to come (empty: none).
    void SetWhileOpen(std::function<void(const RecordedBox&)> whileOpen) {
        whileOpen_ = std::move(whileOpen);
    }

    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    QStringList Texts() const;
    void Clear() { boxes_.clear(); }

private:
    std::vector<RecordedBox> boxes_;
    std::function<void(const RecordedBox&)> whileOpen_;
};
