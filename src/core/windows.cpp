/*
 * Keeps the loaded windows as owned forms in load order and finds them by name with a linear
 * search. Unloading moves a form to a holding list that collectUnloaded empties, so the form
 * outlives its own unload handler.
 */
#include "core/windows.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace gt {

Form& Windows::load(std::unique_ptr<Form> form) {
    if (find(form->name)) throw std::logic_error("window " + form->name + " is already loaded");
    loaded_.push_back(std::move(form));
    return *loaded_.back();
}

void Windows::unload(std::string_view name) {
    auto at = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& form) { return form->name == name; });
    if (at == loaded_.end()) return;
    // The form is moved out before the erase so it stays alive while its onUnload handler runs. A
    // name that is not loaded is ignored.
    auto form = std::move(*at);
    loaded_.erase(at);
    form->visible = false;
    if (form->onUnload) form->onUnload();
    unloaded_.push_back(std::move(form));
}

void Windows::collectUnloaded() { unloaded_.clear(); }

// A request out of range is clamped: 250 becomes 200 and 50 becomes 100.
void Windows::setZoomPercent(int percent) { zoomPercent_ = std::clamp(percent, minZoom, maxZoom); }

Form* Windows::find(std::string_view name) const {
    for (auto& form : loaded_)
        if (form->name == name) return form.get();
    return nullptr;
}

Form& Windows::operator[](std::string_view name) const {
    if (auto* form = find(name)) return *form;
    throw std::out_of_range("window " + std::string(name) + " is not loaded");
}

std::vector<Form*> Windows::all() const {
    std::vector<Form*> forms;
    for (auto& form : loaded_) forms.push_back(form.get());
    return forms;
}

}  // namespace gt
