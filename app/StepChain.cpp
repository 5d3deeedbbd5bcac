/*
 * Runs a command's steps in order and, at the first non-write step after a write, moves the rest
 * into an AfterWrites callback that resumes the chain under vcl::Guard; AddClear lets the clear
 * reach back to a mark taken right after the write before it.
 */
#include "app/StepChain.h"

#include "console/ConsoleView.h"
#include "session/DriveSession.h"
#include "windows/base/Vcl.h"

#include <iterator>
#include <memory>
#include <optional>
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

void AddClear(std::vector<ChainStep>& steps, console::ConsoleView& view) {
    auto mark = std::make_shared<std::optional<console::ConsoleView::Mark>>();
    if (!steps.empty() && steps.back().write) {
        // The mark is shared: the wrapped write records the view's end just after queuing, and
        // without a write before it the clear uses the end as it stands when it runs.
        steps.back().run = [write = std::move(steps.back().run), mark, &view] {
            write();
            *mark = view.EndMark();
        };
    }
    steps.push_back({false, [mark, &view] { view.ClearTo(mark->value_or(view.EndMark())); }});
}
