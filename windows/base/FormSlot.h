// A window's global, used as the window itself (Form1->Edit1, Form1 passed
// where the window is wanted), but made on first use instead of at start-up:
// most runs open few of the dialogs, and each made window costs start-up
// time and memory (its pictures, a bold font for a table's header).
//
// The application offers each slot a maker when it makes the main window and
// withdraws it before the windows go; a slot not offered, or withdrawn,
// reads as null, as the plain global did before and after. UI thread only.
#pragma once

#include <functional>
#include <utility>

namespace vcl {

template <class Form> class FormSlot {
public:
    using Maker = std::function<Form*()>;

    // The window, made now if this is its first use; null when no maker is
    // offered.
    Form* get() {
        if (!form_ && maker_) {
            form_ = maker_();
        }
        return form_;
    }
    Form* operator->() { return get(); }
    operator Form*() { return get(); }

    // The window if it has been made; never makes it.
    Form* made() const { return form_; }

    void Offer(Maker maker) { maker_ = std::move(maker); }
    // No window is made any more; one already made stays until Destroy.
    void Withdraw() { maker_ = {}; }
    // Destroys the made window, if any. Form must be complete here.
    void Destroy() {
        delete form_;
        form_ = nullptr;
    }

private:
    Form* form_ = nullptr;
    Maker maker_;
};

} // namespace vcl
