#include "windows/base/FitTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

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
        return {std::max(0, button->sizeHint().width() - button->width()), w->x() + w->width()};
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

} // namespace

bool TextsTranslated() {
    // Any complete translation translates the message box's one button.
    const char* probe = "确定";
    return QCoreApplication::translate("vcl", probe) != QString::fromUtf8(probe);
}

int FitTexts(QWidget* form) {
    int grown = 0;
    for (const Band& band : Fit(form)) {
        grown += band.width;
    }
    return grown;
}

} // namespace vcl
