#pragma once
#include <QIcon>
#include <QPixmap>

namespace ftpd {

// The wizard's pictures, loaded from the resources once per run.
namespace Artwork {
const QIcon& ProgramIcon();       // icon 128
const QPixmap& WelcomePicture();  // bitmap 149, top left of the welcome screen
const QPixmap& PageStrip();       // bitmap 139, left strip of the design pages
}  // namespace Artwork

}  // namespace ftpd
