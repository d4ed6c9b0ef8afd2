#include "wizard/app/Tooltip.h"

#include <QWidget>

namespace ftpd {
namespace {
constexpr const char* kTextProperty = "ftpdTooltipText";
}

void AttachTooltip(QWidget* control, const QString& text) {
    // Rich text, so that long sentences wrap and every "&" or "<" stays literal.
    control->setToolTip(
        QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped()));
    control->setProperty(kTextProperty, text);
    control->setAccessibleDescription(text);
    control->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
}

QString TooltipText(const QWidget* control) { return control->property(kTextProperty).toString(); }

}  // namespace ftpd
