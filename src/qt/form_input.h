#pragma once

#include <cstdint>
#include <functional>

#include "core/form.h"
#include "core/host.h"
#include "core/windows.h"

class QKeyEvent;
class QObject;

namespace gt {

struct ControlView;
struct FormView;

// The operator's side of the program's windows: widget signals and events become the calls of
// form_events.h. Each is handed to `deliver` with the id of its window's view; the renderer
// runs it later on the event loop, on the window if it is still loaded, so that no handler
// (which may wait for minutes and unload windows) runs inside a widget's own signal.
class FormInput {
public:
    using FormAction = std::function<void(Form&)>;
    using Deliver = std::function<void(std::uint64_t viewId, FormAction action)>;

    // `receiver` owns the signal connections; `syncing` is true while the renderer itself
    // changes the widgets, whose signals then are not the operator's.
    FormInput(Host& host, Windows& windows, QObject& receiver, Deliver deliver, const bool& syncing);

    void connectWindow(FormView& view);
    void connectControl(FormView& view, ControlView& controlView, const Control& control);
    void connectMenu(FormView& view, ControlView& controlView);

private:
    using ControlAction = std::function<void(Form&, Control&)>;

    bool handleKey(std::uint64_t viewId, QKeyEvent& event);
    void closeRequested(std::uint64_t viewId);
    void post(std::uint64_t viewId, const Control* control, ControlAction action);

    Host& host_;
    Windows& windows_;
    QObject& receiver_;
    Deliver deliver_;
    const bool& syncing_;
};

}  // namespace gt
