// One command script run from the main window: its link over the session
// and its run. UI thread.
#pragma once

#include "app/TMainForm.h"
#include "script/ScriptRun.h"
#include "session/ScriptSessionLink.h"

#include <QString>

#include <atomic>
#include <memory>

struct TMainForm::ScriptJob {
    // The link's received bytes reach the run once it exists; the link goes
    // last: the run calls it until it has ended.
    std::atomic<script::ScriptRun*> receiver{nullptr};
    std::unique_ptr<session::ScriptSessionLink> link;
    std::unique_ptr<script::ScriptRun> run;
    QString name;
    bool active = true;    // until it ended or was cut
    bool finished = false; // its thread has ended

    ~ScriptJob() {
        link->StopReceiving();
        run.reset();
        link.reset();
    }
};
