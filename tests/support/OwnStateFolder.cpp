// Built into every test program and into the benchmarks that connect: from
// the start of the process XDG_STATE_HOME names a temporary folder, so that
// session logs of connections made there (and of programs started from
// there) never land in the user's own state folder.
#include <QFile>
#include <QTemporaryDir>

namespace {

struct OwnStateFolder {
    QTemporaryDir folder;
    OwnStateFolder() { qputenv("XDG_STATE_HOME", QFile::encodeName(folder.path())); }
};
const OwnStateFolder ownStateFolder;

} // namespace
