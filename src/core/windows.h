#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/form.h"

namespace gt {

// The program's loaded windows, in the order they were loaded. A window exists from its load
// to its unload; the renderer shows the visible ones.
class Windows {
public:
    // Loads a window; one of the same name must not be loaded already.
    Form& load(std::unique_ptr<Form> form);
    // Unloads a window: it is hidden at once, its unload event runs, and it is destroyed later
    // (collectUnloaded) so that a handler of the window may unload it safely.
    void unload(std::string_view name);
    void collectUnloaded();

    Form* find(std::string_view name) const;
    // The loaded window of that name; throws std::out_of_range when it is not loaded.
    Form& operator[](std::string_view name) const;
    std::vector<Form*> all() const;

    // How large the operator wants every window, in percent of its design; kept within
    // minZoom..maxZoom.
    static constexpr int minZoom = 100;
    static constexpr int maxZoom = 200;
    int zoomPercent() const { return zoomPercent_; }
    void setZoomPercent(int percent);

private:
    std::vector<std::unique_ptr<Form>> loaded_;
    std::vector<std::unique_ptr<Form>> unloaded_;
    int zoomPercent_ = minZoom;
};

}  // namespace gt
