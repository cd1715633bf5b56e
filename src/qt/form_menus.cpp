#include "qt/form_menus.h"

#include <QAction>
#include <QApplication>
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
            if (!entry->shortcut.empty())
                view.action->setShortcuts(QKeySequence::listFromString(QString::fromStdString(entry->shortcut)));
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

void showMenuScale(QMenuBar& bar, double scale) {
    // Menus open as windows of their own, which take no font from the bar: each gets it.
    QList<QWidget*> menus{&bar};
    for (QMenu* menu : bar.findChildren<QMenu*>()) menus << menu;
    for (QWidget* menu : menus) {
        if (scale == 1.0) {
            menu->setFont(QFont());  // the style's own, as it was never set
            continue;
        }
        QFont font = QApplication::font(menu);
        font.setPointSizeF(font.pointSizeF() * scale);
        menu->setFont(font);
    }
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
