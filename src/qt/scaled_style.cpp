/*
 * Builds proxy styles over a new instance of the application's current style. They enlarge check
 * and option indicators, their label gaps and scroll bars by a factor. One style is handed out per
 * scale, made on first request and parented to the application.
 */
#include "qt/scaled_style.h"

#include <cmath>
#include <map>

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace gt {

namespace {

class ScaledStyle : public QProxyStyle {
public:
    explicit ScaledStyle(double scale)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), scale_(scale) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int usual = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_CheckBoxLabelSpacing:
            case PM_RadioButtonLabelSpacing:
            case PM_ScrollBarExtent:
            // Rounded to the nearest pixel: a 13-pixel indicator at scale 1.5 becomes 20.
            case PM_ScrollBarSliderMin: return static_cast<int>(std::lround(usual * scale_));
            default: return usual;
        }
    }

private:
    double scale_;
};

}  // namespace

QStyle* scaledStyle(double scale) {
    if (scale == 1.0 || !qApp) return nullptr;
    static std::map<long, QStyle*> styles;
    // Scales are keyed in hundredths, so 1.5 and 1.501 both give key 150 and share the style built
    // with 1.5.
    const long key = std::lround(scale * 100);
    auto& style = styles[key];
    if (!style) {
        style = new ScaledStyle(key / 100.0);
        style->setParent(qApp);  // goes with the application
    }
    return style;
}

}  // namespace gt
