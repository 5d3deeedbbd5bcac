// A window that writes to the drive: it is handed the line's link once at
// start-up and writes through nothing else. UI thread only.
#pragma once

#include "commands/Writes.h"
#include "windows/base/ModalForm.h"

namespace session {
class LineLink;
}

namespace vcl {

class LinkedForm : public ModalForm {
    Q_OBJECT
public:
    using ModalForm::ModalForm;

    // The link must outlive the window; null takes it away.
    void SetLink(session::LineLink* link) { link_ = link; }

protected:
    // The link handed in, or null before SetLink.
    session::LineLink* Link() const { return link_; }
    // Whether the link is there and its port open.
    bool LineOpen() const;
    // Each text of writes as one write, in order (LineLink::Send): queued at
    // once; a write that fails on the line is shown by the main window and
    // the later texts are not written. Raises what Send raises, and
    // std::logic_error when no link was handed in.
    void SendToDrive(const commands::Writes& writes);

private:
    session::LineLink* link_ = nullptr;
};

} // namespace vcl
