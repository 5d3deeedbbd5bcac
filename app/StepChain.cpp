#include "app/StepChain.h"

#include "session/DriveSession.h"
#include "windows/base/Vcl.h"

#include <iterator>
#include <utility>

void RunChain(session::DriveSession& session, std::vector<ChainStep> steps) {
    bool wrote = false;
    for (auto step = steps.begin(); step != steps.end(); ++step) {
        if (wrote && !step->write) {
            std::vector<ChainStep> rest(std::make_move_iterator(step),
                                        std::make_move_iterator(steps.end()));
            session.AfterWrites([&session, rest = std::move(rest)]() mutable {
                vcl::Guard([&] { RunChain(session, std::move(rest)); });
            });
            return;
        }
        step->run();
        wrote = wrote || step->write;
    }
}
