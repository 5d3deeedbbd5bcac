#include "windows/base/FitTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

// Room kept between a label and the control to its right, and between a
// control and its container's right edge.
constexpr int kGap = 4;

struct Band {
    int x;
    int width;
};

// The children placed by hand: visible, not windows, not in a layout.
std::vector<QWidget*> PlacedChildren(QWidget* container) {
    std::vector<QWidget*> placed;
    for (QObject* object : container->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isWindow() || w->isHidden()) {
            continue;
        }
        if (container->layout() && container->layout()->indexOf(w) >= 0) {
            continue;
        }
        placed.push_back(w);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return placed;
}

bool HoldsPlacedChildren(QWidget* w) {
    return !PlacedChildren(w).empty();
}

// A plain frame drawn behind other controls (a bevel, a group box): it grows
// with a column inserted across it.
bool IsFrame(QWidget* w) {
    return qobject_cast<QGroupBox*>(w) || w->metaObject()->className() == QLatin1String("QFrame");
}

// Inserts a column of width at x into container: what starts at or right of
// x moves right, frames across x grow (and the column goes through their
// contents too), other controls across x move right whole. skip has been
// made room for already.
void Insert(QWidget* container, Band band, const QWidget* skip = nullptr) {
    for (QWidget* w : PlacedChildren(container)) {
        if (w == skip) {
            continue;
        }
        const QRect g = w->geometry();
        if (g.left() >= band.x) {
            w->move(g.x() + band.width, g.y());
        } else if (g.right() >= band.x) {
            if (IsFrame(w)) {
                w->resize(g.width() + band.width, g.height());
                Insert(w, {band.x - g.x(), band.width});
            } else if (g.center().x() >= band.x) {
                // Mostly right of the column, as a right-aligned button.
                w->move(g.x() + band.width, g.y());
            }
        }
    }
}

bool Overlap(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// How far a label may reach: up to the nearest control right of it on its
// row, or else to its container's edge (width, as grown so far).
int LabelLimit(QWidget* container, int width, QLabel* label) {
    int limit = width - kGap;
    for (QWidget* w : PlacedChildren(container)) {
        if (w != label && w->x() > label->x() && Overlap(w->geometry(), label->geometry()) &&
            !IsFrame(w)) {
            limit = std::min(limit, w->x() - kGap);
        }
    }
    return limit;
}

// The width a group box needs for its title and the frame around it.
int TitleWidth(QGroupBox* box) {
    return box->title().isEmpty() ? 0 : box->minimumSizeHint().width();
}

// The growth one control needs, and the column that makes room for it.
struct Need {
    int width = 0;
    int at = 0;
};

Need NeedOf(QWidget* container, int width, QWidget* w) {
    w->ensurePolished();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap()) {
            return {};
        }
        const int hint = label->sizeHint().width();
        if (label->width() < hint) {
            label->resize(hint, label->height());
        }
        const int limit = LabelLimit(container, width, label);
        return {std::max(0, label->x() + hint - limit), limit};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text().isEmpty()) {
            return {};
        }
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        return {std::max(0, text - TextRoom(button)), w->x() + w->width()};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        return {std::max(0, TitleWidth(box) - box->width()), w->x() + w->width()};
    }
    return {};
}

// Fits the contents of container, which may only grow wider; returns the
// columns inserted into it, in its own coordinates.
std::vector<Band> Fit(QWidget* container) {
    std::vector<Band> bands;
    int width = container->width();
    for (bool changed = true; changed;) {
        changed = false;
        for (QWidget* w : PlacedChildren(container)) {
            if (HoldsPlacedChildren(w)) {
                for (const Band& inner : Fit(w)) {
                    const Band outer{w->x() + inner.x, inner.width};
                    Insert(container, outer, w);
                    w->resize(w->width() + inner.width, w->height());
                    bands.push_back(outer);
                    width += inner.width;
                    changed = true;
                }
            }
            const Need need = NeedOf(container, width, w);
            if (need.width > 0) {
                const Band band{need.at, need.width};
                Insert(container, band, w);
                if (!qobject_cast<QLabel*>(w)) {
                    w->resize(w->width() + need.width, w->height());
                }
                bands.push_back(band);
                width += band.width;
                changed = true;
                break;
            }
        }
    }
    return bands;
}

// The form's buttons that end at its right margin, with the buttons next to
// them on their row (OK beside Cancel): they keep to the right edge.
std::vector<std::pair<QWidget*, QRect>> RightAlignedButtons(QWidget* form) {
    constexpr int kMargin = 12;
    constexpr int kNextTo = 8;
    std::vector<QWidget*> buttons;
    for (QWidget* w : PlacedChildren(form)) {
        if (qobject_cast<QAbstractButton*>(w)) {
            buttons.push_back(w);
        }
    }
    std::vector<QWidget*> aligned;
    for (QWidget* b : buttons) {
        if (b->geometry().right() + 1 >= form->width() - kMargin) {
            aligned.push_back(b);
        }
    }
    for (std::size_t i = 0; i < aligned.size(); ++i) {
        for (QWidget* b : buttons) {
            const QRect next = aligned[i]->geometry();
            const int gap = next.left() - b->geometry().right() - 1;
            if (gap >= 0 && gap <= kNextTo && Overlap(b->geometry(), next) &&
                std::find(aligned.begin(), aligned.end(), b) == aligned.end()) {
                aligned.push_back(b);
            }
        }
    }
    std::vector<std::pair<QWidget*, QRect>> places;
    for (QWidget* b : aligned) {
        places.emplace_back(b, b->geometry());
    }
    return places;
}

} // namespace

// The width the style leaves a button's text: what its contents rectangle
// holds, or inside a tool button's frame.
int TextRoom(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle* style = button->style();
    if (qobject_cast<QCheckBox*>(button)) {
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    }
    if (qobject_cast<QRadioButton*>(button)) {
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    }
    if (qobject_cast<QPushButton*>(button)) {
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    return button->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

bool TextsTranslated() {
    // Any complete translation translates the message box's one button.
    const char* probe = "确定";
    return QCoreApplication::translate("vcl", probe) != QString::fromUtf8(probe);
}

int FitTexts(QWidget* form) {
    const auto rightAligned = RightAlignedButtons(form);
    int grown = 0;
    for (const Band& band : Fit(form)) {
        grown += band.width;
    }
    // The buttons at the right edge follow it as one, wherever the columns
    // put them; a button that grew itself leaves them where they are.
    for (const auto& [button, place] : rightAligned) {
        if (button->size() != place.size()) {
            return grown;
        }
    }
    for (const auto& [button, place] : rightAligned) {
        button->move(place.x() + grown, place.y());
    }
    return grown;
}

} // namespace vcl
