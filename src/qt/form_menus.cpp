#include "qt/form_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "qt/qt_units.h"

namespace gt {

namespace {

// Deeper than any window's menus; stops a menu named as its own parent from nesting forever.
constexpr int maxMenuDepth = 8;

void addEntries(QWidget& container, const Form& form, const std::string& parent,
                const std::function<ControlView&(const Control&)>& viewOf, int depth) {
    for (Control* entry : form.menusUnder(parent)) {
        ControlView& view = viewOf(*entry);
        const QString name = QString::fromStdString(entry->fullName());
        const bool hasEntries = depth < maxMenuDepth && !form.menusUnder(entry->fullName()).empty();
        if (hasEntries) {
            auto* menu = new QMenu(&container);
            menu->setObjectName(name);
            container.addAction(menu->menuAction());
            view.menu = menu;
            view.action = menu->menuAction();
            addEntries(*menu, form, entry->fullName(), viewOf, depth + 1);
        } else {
            view.action = new QAction(&container);
            container.addAction(view.action);
        }
        view.action->setObjectName(name);
    }
}

template <class T>
bool changed(std::optional<T>& shown, const T& value) {
    if (shown && *shown == value) return false;
    shown = value;
    return true;
}

}  // namespace

void buildMenus(QMenuBar& bar, const Form& form, const std::function<ControlView&(const Control&)>& viewOf) {
    addEntries(bar, form, {}, viewOf, 0);
}

void mirrorMenu(ControlView& view, const Control& control, bool recheckOperatorState) {
    if (!view.action) return;  // an entry under a menu the bar does not show
    QAction& action = *view.action;
    ShownControl& shown = view.shown;
    if (changed(shown.caption, control.caption)) {
        action.setSeparator(control.caption == "-");
        action.setText(displayText(control.caption));
    }
    if (changed(shown.enabled, control.enabled)) action.setEnabled(control.enabled);
    if (changed(shown.visible, control.visible)) action.setVisible(control.visible);
    if ((changed(shown.checked, control.checked) || recheckOperatorState) && action.isChecked() != control.checked) {
        action.setCheckable(true);
        action.setChecked(control.checked);
    }
}

}  // namespace gt
