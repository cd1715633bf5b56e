#pragma once

class QStyle;

namespace gt {

// The application's style with its check marks, option dots, arrows and scroll bars `scale`
// times their usual size, for the controls of a window shown larger than designed; nullptr (the
// application's own) at 1. One style a scale, kept for the application's life.
QStyle* scaledStyle(double scale);

}  // namespace gt
