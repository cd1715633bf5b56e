#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QPolygonF>

#include "core/picture.h"

class QPainter;

namespace gt {

// A picture box that keeps its drawing: the display list is painted into a canvas once, and
// only what was added since (new operations, new corners of a polyline) is drawn on the next
// update, so a plot of a long test stays cheap.
class PictureWidget : public QFrame {
public:
    explicit PictureWidget(QWidget* parent);

    // Brings the canvas up to date: new operations are added while the picture only grows; a
    // clear, a new scale, colour, font or size redraws it whole. Lines are drawn `lineScale`
    // times their width, as large as the window shows its controls.
    void mirror(const Picture& picture, const QFont& font, double lineScale);

    // A widget position in the picture's own scale.
    QPointF toPicture(const QPointF& position) const;

    // Mouse button (1 left, 2 right) and position in the picture's scale.
    std::function<void(int button, double x, double y)> onMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Scale {
        double left = 0, top = 0, right = 1, bottom = 1;
        bool operator==(const Scale&) const = default;
    };

    QSize canvasSize() const;
    QPointF toCanvas(double x, double y) const;
    void redraw(const Picture& picture);
    bool hasGrown(const Picture& picture) const;
    void draw(const Picture& picture, std::size_t from);
    void drawOp(QPainter& painter, const DrawOp& op) const;
    QPolygonF canvasCorners(const DrawOp& op, std::size_t fromCorner) const;
    double penWidth(const DrawOp& op) const;
    void drawPolyline(QPainter& painter, const DrawOp& op, std::size_t fromCorner) const;

    QPixmap canvas_;
    Scale scale_;
    Color backColor_ = colors::white;
    QFont font_;
    double lineScale_ = 1.0;
    std::uint64_t clearCount_ = 0;
    std::size_t drawnOps_ = 0;
    struct DrawnPolyline {
        std::size_t op;
        std::size_t corners;
    };
    std::vector<DrawnPolyline> polylines_;
    bool drawn_ = false;
    // The display list last mirrored, its control's: a printout draws it whole, sharp at the
    // page's size, in place of the canvas's pixels. Taking a window's widgets for a print syncs
    // them with the loaded windows first, so the control is there and this is its list.
    const Picture* picture_ = nullptr;
};

}  // namespace gt
