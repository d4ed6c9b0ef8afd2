#pragma once
#include <QCoreApplication>
#include <QString>

#include "texts/ModelTexts.h"  // the words of the models' results, shared with ftpdconf

namespace ftpd {

// The users module's texts: translation context UsersTr, English source texts exactly as
// shown.
struct UsersTr {
    Q_DECLARE_TR_FUNCTIONS(UsersTr)
};

}  // namespace ftpd
