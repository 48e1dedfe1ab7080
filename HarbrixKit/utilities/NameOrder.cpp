/*
 * Returns a numeric, case-insensitive collator for the default locale, substituting US English
 * when that locale is C.
 */
#include "HarbrixKit/utilities/NameOrder.h"

#include <QCollator>
#include <QLocale>

namespace HarbrixKit {

QCollator nameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace HarbrixKit
