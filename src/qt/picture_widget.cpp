/*
 * Keeps a pixmap canvas that mirror brings up to date with a Picture's list of draw ops. It
 * redraws everything when the scale, colour, font, line scale, clear count or canvas size changed,
 * or when the ops list shrank. Otherwise it draws only the ops added since the last pass and the
 * new corners of polylines already on the canvas. paintEvent copies the canvas to the screen, or
 * replays every op as vectors for a picture or PDF paint engine. Mouse presses are turned back
 * into picture coordinates by the inverse of the drawing's mapping, using the scale kept by the
 * last mirror.
 */
#include "qt/picture_widget.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

#include "qt/qt_units.h"

namespace gt {

PictureWidget::PictureWidget(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
}

void PictureWidget::mirror(const Picture& picture, const QFont& font, double lineScale) {
    const Scale scale{picture.scaleLeft, picture.scaleTop, picture.scaleRight, picture.scaleBottom};
    // A shorter ops list than was drawn means the canvas no longer matches the list's first ops,
    // so it is rebuilt too.
    const bool whole = !drawn_ || scale != scale_ || picture.backColor != backColor_ || font != font_ ||
                       lineScale != lineScale_ || picture.clearCount != clearCount_ || picture.ops.size() < drawnOps_ ||
                       canvas_.size() != canvasSize();
    scale_ = scale;
    backColor_ = picture.backColor;
    font_ = font;
    lineScale_ = lineScale;
    clearCount_ = picture.clearCount;
    picture_ = &picture;
    if (whole) {
        redraw(picture);
    } else if (hasGrown(picture)) {
        draw(picture, drawnOps_);
    } else {
        // Nothing new: no repaint is requested. drawn_ is already true here, since a first call
        // always draws whole.
        return;
    }
    drawn_ = true;
    update();
}

// The content area, at least 1x1, in device pixels: 200x100 at a ratio of 2 gives a 400x200
// pixmap.
QSize PictureWidget::canvasSize() const { return contentsRect().size().expandedTo(QSize(1, 1)) * devicePixelRatioF(); }

void PictureWidget::redraw(const Picture& picture) {
    canvas_ = QPixmap(canvasSize());
    canvas_.setDevicePixelRatio(devicePixelRatioF());
    canvas_.fill(qtColor(picture.backColor));
    // The fresh canvas holds no lines, so the polyline records restart; draw from op 0 adds them
    // again.
    polylines_.clear();
    draw(picture, 0);
}

bool PictureWidget::hasGrown(const Picture& picture) const {
    // A picture also grows when points are appended to a polyline op that is already drawn, which
    // each DrawnPolyline detects by its recorded corner count.
    if (picture.ops.size() > drawnOps_) return true;
    return std::any_of(polylines_.begin(), polylines_.end(),
                       [&](const DrawnPolyline& drawn) { return picture.ops[drawn.op].points.size() > drawn.corners; });
}

void PictureWidget::draw(const Picture& picture, std::size_t from) {
    QPainter painter(&canvas_);
    painter.setFont(font_);
    // Without antialiasing, as the windows drew: a red line is red pixels, not a blur of pinks.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Only polylines recorded before this call are extended here; ops from `from` on are drawn
    // whole below and recorded with their full point count.
    for (DrawnPolyline& drawn : polylines_) {
        const DrawOp& op = picture.ops[drawn.op];
        if (op.points.size() <= drawn.corners) continue;
        // From the last corner drawn, so the new segments join the line on the canvas.
        drawPolyline(painter, op, drawn.corners - 1);
        // With 5 corners drawn and 8 now, drawing starts at corner 4 and then 8 is recorded.
        drawn.corners = op.points.size();
    }
    for (std::size_t i = from; i < picture.ops.size(); ++i) {
        const DrawOp& op = picture.ops[i];
        drawOp(painter, op);
        if (op.kind == DrawOp::Kind::Polyline) polylines_.push_back({i, op.points.size()});
    }
    // The next mirror draws new ops from this index.
    drawnOps_ = picture.ops.size();
}

void PictureWidget::drawOp(QPainter& painter, const DrawOp& op) const {
    QPen pen(qtColor(op.color), penWidth(op), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QPointF start = toCanvas(op.x1, op.y1);
    switch (op.kind) {
        case DrawOp::Kind::Line: painter.drawLine(start, toCanvas(op.x2, op.y2)); break;
        case DrawOp::Kind::Point: painter.drawPoint(start); break;
        case DrawOp::Kind::Polyline: drawPolyline(painter, op, 0); break;
        case DrawOp::Kind::Text:
            // Printed text hangs from its position, as a picture box prints.
            painter.drawText(start + QPointF(0, painter.fontMetrics().ascent()), QString::fromStdString(op.text));
            break;
    }
}

// The corners that fall in one pixel column are drawn as the column's first, lowest, highest
// and last of them: the same pixels, but a curve of a long test then costs its width in pixels
// rather than its number of records.
QPolygonF PictureWidget::canvasCorners(const DrawOp& op, std::size_t fromCorner) const {
    QPolygonF corners;
    const double ratio = devicePixelRatioF();
    struct Column {
        long long number = 0;
        QPointF first, low, high, last;
        std::size_t lowAt = 0, highAt = 0;
    };
    std::optional<Column> column;
    auto add = [&](const QPointF& corner) {
        // Repeated corners are dropped, as a column whose first, low, high and last coincide would
        // add the same point up to four times.
        if (corners.isEmpty() || corners.back() != corner) corners << corner;
    };
    auto flush = [&] {
        // Canvas y grows downward; low and high are emitted in the order the curve reached them.
        // For ys 5, 9, 2, 7 in one column the high 9 came first, giving 5, 9, 2, 7.
        const bool lowFirst = column->lowAt < column->highAt;
        for (const QPointF& corner : {column->first, lowFirst ? column->low : column->high,
                                      lowFirst ? column->high : column->low, column->last})
            add(corner);
    };
    for (std::size_t i = fromCorner; i < op.points.size(); ++i) {
        const QPointF at = toCanvas(op.points[i].x, op.points[i].y);
        // The column is counted in device pixels: x 10.3 at a ratio of 2 falls in column 20.
        const auto number = static_cast<long long>(std::floor(at.x() * ratio));
        if (column && column->number == number) {
            if (at.y() < column->low.y()) column->low = at, column->lowAt = i;
            if (at.y() > column->high.y()) column->high = at, column->highAt = i;
            column->last = at;
            continue;
        }
        if (column) flush();
        column = Column{number, at, at, at, at, i, i};
    }
    if (column) flush();
    return corners;
}

void PictureWidget::drawPolyline(QPainter& painter, const DrawOp& op, std::size_t fromCorner) const {
    const QPolygonF corners = canvasCorners(op, fromCorner);
    // A curve of thousands of records is read after hours at the window's size: smoothed, its
    // slopes read as slopes rather than as stairs.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(qtColor(op.color), penWidth(op), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(corners);
    painter.restore();
}

double PictureWidget::penWidth(const DrawOp& op) const {
    // Whole pixels: a line of 1 drawn 1.5 wide would blur over two.
    return std::max(1.0, std::round(std::max(1, op.width) * lineScale_));
}

QPointF PictureWidget::toCanvas(double x, double y) const {
    const QSizeF size = contentsRect().size();
    const double width = scale_.right - scale_.left;
    const double height = scale_.bottom - scale_.top;
    // A zero-width or zero-height scale maps every point to 0 on that axis rather than dividing by
    // zero.
    return {width != 0 ? (x - scale_.left) / width * size.width() : 0.0,
            height != 0 ? (y - scale_.top) / height * size.height() : 0.0};
}

QPointF PictureWidget::toPicture(const QPointF& position) const {
    const QRectF area = contentsRect();
    const double width = area.width() > 0 ? area.width() : 1.0;
    const double height = area.height() > 0 ? area.height() : 1.0;
    // Mouse positions are widget-relative, so the content area's top-left is taken off before the
    // scale is applied; an empty area counts as 1 pixel to avoid dividing by zero.
    return {scale_.left + (position.x() - area.left()) / width * (scale_.right - scale_.left),
            scale_.top + (position.y() - area.top()) / height * (scale_.bottom - scale_.top)};
}

void PictureWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    // The background shows even before any canvas exists.
    painter.fillRect(area, qtColor(backColor_));
    const auto engine = painter.paintEngine()->type();
    if (picture_ && (engine == QPaintEngine::Picture || engine == QPaintEngine::Pdf)) {
        // Drawn for a printout: lines stay lines and texts texts.
        painter.save();
        // Op coordinates are relative to the content area; the clip keeps ops beyond the scale off
        // the frame.
        painter.translate(area.topLeft());
        painter.setClipRect(QRect(QPoint(), area.size()));
        painter.setFont(font_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const DrawOp& op : picture_->ops) drawOp(painter, op);
        painter.restore();
    } else if (!canvas_.isNull()) {
        painter.drawPixmap(area.topLeft(), canvas_);
    }
    // The frame is drawn last, over the content's edge.
    drawFrame(&painter);
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    // Left, right and middle buttons become 1, 2 and 4; any other button, or no handler, goes to
    // QFrame.
    const int button = event->button() == Qt::LeftButton     ? 1
                       : event->button() == Qt::RightButton  ? 2
                       : event->button() == Qt::MiddleButton ? 4
                                                             : 0;
    if (button == 0 || !onMouseDown) {
        QFrame::mousePressEvent(event);
        return;
    }
    const QPointF at = toPicture(event->position());
    onMouseDown(button, at.x(), at.y());
    event->accept();
}

}  // namespace gt
