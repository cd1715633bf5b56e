#include "qt/qt_window_output.h"

#include <algorithm>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <QWidget>

#include "qt/qt_units.h"

namespace gt {

namespace {

QString qtText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Makes the printer print to a PDF file when the port names one, else on the device (empty:
// the default printer).
std::string preparePrinter(QPrinter& printer, std::string_view device, std::string_view port, bool landscape) {
    if (port.ends_with(".pdf")) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(qtText(port));
    } else if (!device.empty()) {
        printer.setPrinterName(qtText(device));
    }
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!printer.isValid()) return "the printer cannot be used";
    return {};
}

QRect bandOf(QWidget& inside, int top, int height, double scale) {
    return QRect(0, twipsToPixelsY(inside, top, scale), inside.width(), twipsToPixelsY(inside, height, scale))
        .intersected(inside.rect());
}

// The heading's lines from the top left, the first in bold; answers the height they take with
// the gap below them. Drawing into a width of 0 only measures.
int drawHeading(QPainter& painter, const std::vector<std::string>& heading, int width) {
    if (heading.empty()) return 0;
    QFont font = qtFont(Font{});
    font.setPointSizeF(11);
    int y = 0;
    for (std::size_t line = 0; line < heading.size(); ++line) {
        font.setBold(line == 0);
        painter.setFont(font);
        const int lineHeight = painter.fontMetrics().lineSpacing();
        if (width > 0) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromStdString(heading[line]));
        }
        y += lineHeight;
    }
    return y + painter.fontMetrics().lineSpacing() / 2;
}

}  // namespace

std::string QtWindowOutput::defaultPrinter() { return QPrinterInfo::defaultPrinterName().toStdString(); }

std::string QtWindowOutput::printWindow(std::string_view window, std::string_view control, std::string_view device,
                                        std::string_view port) {
    QWidget* widget = control.empty() ? widgets_.window(window) : widgets_.control(window, control);
    if (!widget) return "the window is not open";
    QPrinter printer(QPrinter::HighResolution);
    if (const auto failure = preparePrinter(printer, device, port, widget->width() > widget->height());
        !failure.empty())
        return failure;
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

std::string QtWindowOutput::printWindowBand(std::string_view window, int top, int height,
                                            const std::vector<std::string>& heading, std::string_view device,
                                            std::string_view port) {
    QWidget* inside = widgets_.inside(window);
    if (!inside) return "the window is not open";
    const QRect band = bandOf(*inside, top, height, widgets_.scale(window));
    QPrinter printer(QPrinter::HighResolution);
    if (const auto failure = preparePrinter(printer, device, port, true); !failure.empty()) return failure;
    // At the screen's resolution the window's fonts, in points, keep their size beside its
    // pixels; the page stays vectors all the same.
    printer.setResolution(inside->logicalDpiY());
    QPainter painter;
    if (!painter.begin(&printer)) return "the printer cannot be opened";
    const QRect page = painter.viewport();
    const int headingHeight = drawHeading(painter, heading, page.width());
    const double fit =
        std::min(page.width() / double(band.width()), (page.height() - headingHeight) / double(band.height()));
    painter.translate(0, headingHeight);
    painter.scale(fit, fit);
    // Widgets rendered straight to a printer come out as one picture of pixels; recorded first,
    // their drawing reaches the page as it was made, texts as texts.
    QPicture drawing;
    QPainter recording(&drawing);
    inside->render(&recording, QPoint(), QRegion(band), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    recording.end();
    painter.drawPicture(0, 0, drawing);
    painter.end();
    return {};
}

std::string QtWindowOutput::saveWindowBand(std::string_view window, int top, int height,
                                           const std::vector<std::string>& heading, const std::filesystem::path& file) {
    QWidget* inside = widgets_.inside(window);
    if (!inside) return "the window is not open";
    const QPixmap shown = inside->grab(bandOf(*inside, top, height, widgets_.scale(window)));
    if (shown.isNull()) return "the window shows nothing to picture";
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter measuring(&measure);
    const int headingHeight = drawHeading(measuring, heading, 0);
    measuring.end();
    QImage picture(shown.width(), headingHeight + shown.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    drawHeading(painter, heading, picture.width());
    painter.drawPixmap(0, headingHeight, shown);
    painter.end();
    if (!picture.save(QString::fromStdString(file.string()), "JPEG", 90)) return "the file cannot be written";
    return {};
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
