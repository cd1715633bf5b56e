#pragma once

#include <string>

#include <QPixmap>
#include <QString>

#include "core/form.h"

namespace gt {

class FormRenderer;

// Saves a picture of a window as the operator sees it inside its frame (menu bar included), as
// PNG or JPEG by the file's extension. Works on the offscreen platform too, where a maximised
// window is pictured at the size that shows all its controls. Returns false when the window has
// no widgets or the file cannot be written; the caller reports it.
bool saveScreenshot(FormRenderer& renderer, const Form& form, const std::string& path);

// Pictures are taken inside the window's frame, which on a display without a window manager
// (headless runs) does not exist at all: the caption is drawn above the picture as a title bar,
// so a picture always says which window it shows.
QPixmap withCaptionBar(const QPixmap& inside, const QString& caption);

}  // namespace gt
