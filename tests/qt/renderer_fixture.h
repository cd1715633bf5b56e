#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "core/windows.h"
#include "qt/form_renderer.h"
#include "qt/qt_host.h"

// Failures show Qt texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace gt::testing {

// Windows drawn by a renderer on the wall-clock host, as the operator's program runs them.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() { host.setRenderer(&renderer); }

    Form& load(const std::string& name, Rect rect = {0, 0, 6000, 4000}) {
        Form& form = windows.load(std::make_unique<Form>(name, name + " caption", rect));
        form.visible = true;
        return form;
    }

    // Runs the queued operator events (and what they set off) and brings the widgets up to date.
    void settle() {
        for (int pass = 0; pass < 5; ++pass) host.processEvents();
    }

    template <class Widget>
    Widget* widget(Form& form, const std::string& name, int index = -1) {
        renderer.sync();
        return dynamic_cast<Widget*>(renderer.widgetFor(form, form(name, index)));
    }

    QtHost host;
    Windows windows;
    FormRenderer renderer{host, windows};
};

}  // namespace gt::testing
