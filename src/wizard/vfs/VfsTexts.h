#pragma once
#include <QCoreApplication>
#include <QString>

#include "texts/ModelTexts.h"  // the words of the models' results, shared with ftpdconf

namespace ftpd {

// The virtual file system module's texts: translation context VfsTr, the English text as
// source; the disambiguation tells apart the one English text that has two Chinese forms.
struct VfsTr {
    Q_DECLARE_TR_FUNCTIONS(VfsTr)
};

}  // namespace ftpd
