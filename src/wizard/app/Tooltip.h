#pragma once
#include <QString>

class QWidget;

namespace ftpd {

// Gives `control` a tooltip with `text`, shown whether or not its window is active and
// with "&" shown as itself. Call it once the control sits in its dialog. The text is also
// the control's accessible description.
void AttachTooltip(QWidget* control, const QString& text);

// The plain text attached to `control` (empty when none), for tests.
QString TooltipText(const QWidget* control);

}  // namespace ftpd
