#include "qt/qt_window_output.h"

#include <algorithm>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <QWidget>

#include "qt/qt_units.h"

namespace gt {

namespace {

QString qtText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

std::string savedAsJpeg(const QPixmap& picture, const std::filesystem::path& file) {
    if (picture.isNull()) return "the window shows nothing to picture";
    if (!picture.save(QString::fromStdString(file.string()), "JPEG", 90)) return "the file cannot be written";
    return {};
}

}  // namespace

std::string QtWindowOutput::defaultPrinter() { return QPrinterInfo::defaultPrinterName().toStdString(); }

std::string QtWindowOutput::printWindow(std::string_view window, std::string_view control, std::string_view device,
                                        std::string_view port) {
    QWidget* widget = control.empty() ? widgets_.window(window) : widgets_.control(window, control);
    if (!widget) return "the window is not open";
    QPrinter printer(QPrinter::HighResolution);
    if (port.ends_with(".pdf")) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(qtText(port));
    } else if (!device.empty()) {
        printer.setPrinterName(qtText(device));
    }
    printer.setPageOrientation(widget->width() > widget->height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!printer.isValid()) return "the printer cannot be used";
    // The window as it looks on the screen, as large as the page takes it.
    const QPixmap shown = widget->grab();
    QPainter painter;
    if (!painter.begin(&printer)) return "the printer cannot be opened";
    const QRect page = painter.viewport();
    const QSize size = shown.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), shown);
    painter.end();
    return {};
}

std::string QtWindowOutput::saveWindowBand(std::string_view window, int top, int height,
                                           const std::filesystem::path& file) {
    QWidget* inside = widgets_.inside(window);
    if (!inside) return "the window is not open";
    const double scale = widgets_.scale(window);
    const QRect band(0, twipsToPixelsY(*inside, top, scale), inside->width(), twipsToPixelsY(*inside, height, scale));
    return savedAsJpeg(inside->grab(band.intersected(inside->rect())), file);
}

std::string QtWindowOutput::saveControlPicture(std::string_view window, std::string_view control,
                                               const std::filesystem::path& file) {
    QWidget* widget = widgets_.control(window, control);
    if (!widget) return "the window is not open";
    return savedAsJpeg(widget->grab(), file);
}

std::string QtWindowOutput::showDocument(const std::filesystem::path& file) {
    // A run without a screen (headless, offscreen) starts no viewer that nobody would see.
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return "this run of the program has no screen";
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string()))))
        return "the desktop has no viewer for it";
    return {};
}

}  // namespace gt
