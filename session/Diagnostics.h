// The session's diagnostic messages: connect, loss, reconnect attempts, gate
// refusals, download blocks. Off by default; turn them on with
// QT_LOGGING_RULES="vornik.session.debug=true".
#pragma once

#include <QLoggingCategory>

namespace session {
Q_DECLARE_LOGGING_CATEGORY(lcSession)
}
