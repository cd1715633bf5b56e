#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <QLabel>
#include <QWidget>

#include "core/form_events.h"
#include "core/text_file.h"
#include "qt/caption_fit.h"
#include "qt/form_renderer.h"
#include "shell/window_looks.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"
#include "ui/window_zoom.h"

namespace gt::testing {
namespace {

// Every window of the program in each of its looks, rendered at this machine's fonts, once on
// an installation with no options and once on the demonstration one (every option: efficiency,
// second thermocouple input, client extras). Whatever window shows on the way (a start-up
// warning, the notice of efficiency and second thermocouple) is checked too, at the operator's
// zooms of 100, 150 and 200 %, as the installation folder keeps them. A caption fails when, in
// the font its widget shows it in, it needs more room than the control gives it, or when that
// font is below the legible floor at the window's scale.

enum class Installation { plain, demonstration };

std::string sentence(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\r' ? ' ' : c == '\n' ? '|' : c;
    return out;
}

std::string describe(QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); }

// What does not fit in one control, or nothing.
std::string misfitOf(const QWidget& widget, ControlKind kind, double scale) {
    if (widget.font().pointSizeF() < legibleFloorPoints * scale) return "is shown below the legible floor";
    const QRect room = captionRoom(widget, kind);
    const QSize needed = captionSize(widget, kind, widget.font());
    if (needed.width() > room.width() || needed.height() > room.height())
        return "needs " + describe(needed) + " px, has " + describe(room.size());
    // A label is also asked how Qt itself lays it out at its size.
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
            return "wraps to " + std::to_string(label->heightForWidth(label->width())) + " px high, has " +
                   std::to_string(label->height());
        if (!label->wordWrap() && label->sizeHint().width() > label->width())
            return "is " + std::to_string(label->sizeHint().width()) + " px wide, has " +
                   std::to_string(label->width());
    }
    return {};
}

using FitCase = std::tuple<Installation, int, int>;  // the installation, the look, the zoom

class WindowFitTest : public ::testing::TestWithParam<FitCase>, public TesterFixture {
protected:
    WindowFitTest() {
        const int zoom = std::get<2>(GetParam());
        rewriteTextFile(installDir / windowZoomFile, {std::to_string(zoom)});
        windows.setZoomPercent(zoom);  // for the windows that show without the start-up
        if (std::get<0>(GetParam()) == Installation::demonstration)
            for (const auto& marker : std::filesystem::directory_iterator(std::filesystem::path(GT_TEST_DATA_DIR) /
                                                                          "../scripts/demo-install"))
                std::filesystem::copy_file(marker.path(), installDir / marker.path().filename().string());
    }

    // Checks each window as it shows, then leaves it as an operator who wants out: its Cancel,
    // else the first button it shows.
    void watch() {
        std::erase_if(showing_, [&](const std::string& name) {
            const Form* form = windows.find(name);
            return !form || !form->visible;
        });
        for (Form* form : windows.all()) {
            if (!form->visible || showing_.contains(form->name)) continue;
            showing_.insert(form->name);
            check(*form);
            if (Control* way = wayOut(*form)) clickControl(host, *form, *way);
        }
        host.post([this] { watch(); });
    }

    void check(const Form& form) {
        renderer.sync();
        seen.insert(form.name);
        QWidget* window = renderer.widgetFor(form);
        ASSERT_NE(window, nullptr) << form.name;
        const double scale = renderer.scaleOf(form);
        if (scale < windows.zoomPercent() / 100.0) misfits.insert(form.name + " is shown below the zoom");
        for (const auto& control : form.controls()) {
            QWidget* widget = renderer.widgetFor(form, *control);
            if (!widget || !widget->isVisibleTo(window)) continue;
            if (const std::string misfit = misfitOf(*widget, control->kind, scale); !misfit.empty())
                misfits.insert(form.name + "." + control->fullName() + " \"" + sentence(control->caption) + "\" " +
                               misfit + " in " + widget->font().family().toStdString() + " " +
                               std::to_string(widget->font().pointSizeF()) + " pt");
        }
    }

    static Control* wayOut(Form& form) {
        Control* first = nullptr;
        for (const auto& control : form.controls()) {
            if (control->kind != ControlKind::Button || !control->visible || !control->enabled) continue;
            std::string name = control->name;
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            if (name == "cancel") return control.get();
            if (!first) first = control.get();
        }
        return first;
    }

    SimulatedRig rig{host, devices};
    FormRenderer renderer{host, windows};
    std::set<std::string> seen;
    std::set<std::string> misfits;  // a window checked twice reports once

private:
    std::set<std::string> showing_;
};

TEST_P(WindowFitTest, EveryCaptionShowsWhole) {
    const WindowLook look = windowLooks()[static_cast<std::size_t>(std::get<1>(GetParam()))];
    host.post([this] { watch(); });
    look.show(tester);
    // A window that stays is checked as the look leaves it.
    for (Form* form : windows.all())
        if (form->visible) check(*form);

    EXPECT_TRUE(seen.contains(look.window)) << look.window << " never showed";
    std::ostringstream report;
    for (const auto& misfit : misfits) report << "\n  " << misfit;
    EXPECT_TRUE(misfits.empty()) << look.window << " (" << look.look << "):" << report.str();
}

std::string lookName(const ::testing::TestParamInfo<FitCase>& info) {
    const auto [installation, index, zoom] = info.param;
    const WindowLook look = windowLooks()[static_cast<std::size_t>(index)];
    std::string name = (installation == Installation::plain ? "plain_" : "demonstration_") + look.window + "_" +
                       look.look + "_" + std::to_string(zoom);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowFitTest,
                         ::testing::Combine(::testing::Values(Installation::plain, Installation::demonstration),
                                            ::testing::Range(0, static_cast<int>(windowLooks().size())),
                                            ::testing::Values(100, 150, 200)),
                         lookName);

}  // namespace
}  // namespace gt::testing
