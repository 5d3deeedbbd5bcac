/*
 * Checks and writes through the link SetLink handed in: without one, LineOpen is false and
 * SendToDrive throws.
 */
#include "windows/base/LinkedForm.h"

#include "session/LineLink.h"

#include <stdexcept>

namespace vcl {

bool LinkedForm::LineOpen() const {
    return link_ && link_->IsOpen();
}

void LinkedForm::SendToDrive(const commands::Writes& writes) {
    if (!link_) {
        throw std::logic_error("window without a line link");
    }
    link_->Send(writes);
}

} // namespace vcl
