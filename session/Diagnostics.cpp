/*
 * Defines the session's logging category; messages below warning are off by default.
 */
#include "session/Diagnostics.h"

namespace session {
Q_LOGGING_CATEGORY(lcSession, "vornik.session", QtWarningMsg)
}
